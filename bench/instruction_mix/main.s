; A frame loop shaped like a game's: a table copied through a pointer with arithmetic, a subroutine per
; object that uses the stack, shifts and read-modify-write, then a compare-and-branch scan. Every data
; access goes through the bus handler.

.segment "HEADER"
    .byte "NES", $1A, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0

.segment "ZEROPAGE"
pointer:     .res 2
frame:       .res 1
index:       .res 1
accumulator: .res 1

.segment "BSS"
objects: .res 64
shadow:  .res 64

.segment "CODE"
reset:
    sei
    ldx #$FF
    txs
    lda #<table
    sta pointer
    lda #>table
    sta pointer+1
frame_loop:
    ldy #0
copy:
    lda (pointer),y
    clc
    adc frame
    sta objects,y
    jsr update
    iny
    cpy #64
    bne copy
    inc frame
    lda frame
    and #3
    bne frame_loop
    ldx #63
scan:
    lda objects,x
    cmp #$80
    bcc low
    sbc #$40
    sta shadow,x
low:
    dex
    bpl scan
    jmp frame_loop

update:
    pha
    ldx index
    lda shadow,x
    eor #$5A
    asl a
    rol accumulator
    sta shadow,x
    inx
    txa
    and #63
    sta index
    pla
    lsr a
    bcc done
    dec accumulator
done:
    rts

interrupt:
    rti

.segment "RODATA"
table:
    .repeat 64, step
    .byte step * 37 & $FF
    .endrepeat

.segment "VECTORS"
    .word interrupt, reset, interrupt

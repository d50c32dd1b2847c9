; Plays the sound channels one after another, each for one second of frames, then falls silent:
;   frames   0- 59  pulse 0 at timer 253 (about 440 Hz), half duty, constant volume 15
;   frames  60-119  triangle at timer 253 (about 220 Hz)
;   frames 120-179  noise, long sequence, period index 4, constant volume 15
;   frames 180-     silence
; The NMI counts frames; the main program waits on the count between the phases.

.segment "HEADER"
    .byte "NES", $1A
    .byte 2             ; 32 KB of program ROM
    .byte 1             ; 8 KB of character ROM
    .byte $00, $00      ; mapper 0, horizontal mirroring
    .res 8, 0

.segment "ZEROPAGE"
frame_count: .res 1

.segment "CODE"
reset:
    sei
    ldx #$FF
    txs
    lda #0
    sta $2000
    sta $2001
    sta frame_count
    lda #$80            ; NMI at every vertical blank
    sta $2000

    lda #$01            ; pulse 0
    sta $4015
    lda #$BF            ; half duty, length halted, constant volume 15
    sta $4000
    lda #$00            ; no sweep
    sta $4001
    lda #253
    sta $4002
    lda #$08
    sta $4003
    lda #60
    jsr wait_for_frame

    lda #$04            ; triangle only
    sta $4015
    lda #$FF            ; counters held at their reload
    sta $4008
    lda #253
    sta $400A
    lda #$08
    sta $400B
    lda #120
    jsr wait_for_frame

    lda #$08            ; noise only
    sta $4015
    lda #$3F            ; length halted, constant volume 15
    sta $400C
    lda #$04
    sta $400E
    lda #$08
    sta $400F
    lda #180
    jsr wait_for_frame

    lda #$00
    sta $4015
forever:
    jmp forever

; Returns once frame_count has reached A.
wait_for_frame:
    cmp frame_count
    beq done
    bcs wait_for_frame
done:
    rts

nmi:
    inc frame_count
    rti

irq:
    rti

.segment "VECTORS"
    .word nmi, reset, irq

.segment "CHARS"
    .res $2000, 0

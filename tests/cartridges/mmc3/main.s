; MMC3 registers at work: program and character banks in both modes, mirroring and work RAM control read
; back into `results` (see boards.inc); then a picture split by the line counter: the interrupt that
; comes after SPLIT_LATCH + 1 counted lines moves the background by one tile, and so does each one after.
.include "console.inc"
.include "boards.inc"

BANK_SELECT = $8000
BANK_DATA   = $8001
MIRRORING   = $A000
RAM_CONTROL = $A001
IRQ_LATCH   = $C000
IRQ_RELOAD  = $C001
IRQ_OFF     = $E000
IRQ_ON      = $E001

SPLIT_LATCH = 40

.segment "HEADER"
    .byte "NES", $1A, 8, 16, $40, 0     ; mapper 4, 128 KB program, 128 KB character ROM
    .res 8, 0

.segment "BANKS"
    numbered_banks 0, 15, $2000

.segment "FIXED"
    .byte 15

.segment "ZEROPAGE"
scroll_x: .res 1

.macro set_bank register, bank
    lda #register
    sta BANK_SELECT
    lda #bank
    sta BANK_DATA
.endmacro

.macro record_program_windows
    record_cpu $8000
    record_cpu $A000
    record_cpu $C000
    record_cpu $E000
.endmacro

.macro record_pattern_kilobytes
    .repeat 8, kilobyte
        record_ppu kilobyte * $400
    .endrepeat
.endmacro

.segment "CODE"
reset:
    console_start
    record_program_windows              ; power-on: banks 0 and 1, then the last two
    set_bank 6, 5
    set_bank 7, 9
    record_program_windows
    lda #$46                            ; program mode 1: bank 14 at $8000, register 6 at $C000
    sta BANK_SELECT
    record_program_windows

    set_bank 0, 8
    set_bank 1, 11                      ; a 2 KB bank: the low bit is not used
    set_bank 2, 20
    set_bank 3, 21
    set_bank 4, 22
    set_bank 5, 23
    record_pattern_kilobytes
    lda #$80                            ; character mode 1: the halves swap at once
    sta BANK_SELECT
    record_pattern_kilobytes

    lda #0
    sta MIRRORING                       ; vertical
    jsr mark_nametables
    lda #1
    sta MIRRORING
    jsr record_nametables
    lda #0
    sta MIRRORING
    jsr record_nametables

    lda #$80                            ; on
    sta RAM_CONTROL
    lda #$11
    sta $6000
    lda #$C0                            ; write-protected
    sta RAM_CONTROL
    lda #$22
    sta $6000
    record_cpu $6000
    lda #$80
    sta RAM_CONTROL
    lda #$33
    sta $6000
    record_cpu $6000
    lda #$00                            ; off
    sta RAM_CONTROL
    lda #$44
    sta $6000
    lda #$80
    sta RAM_CONTROL
    record_cpu $6000

    lda #$00
    sta BANK_SELECT
    set_bank 0, 0
    set_bank 1, 2
    set_bank 2, 4
    set_bank 3, 5
    set_bank 4, 6
    set_bank 5, 7
    jsr draw_columns
    load_palette palette
    lda #DONE_MARK
    sta results_done
    wait_vertical_blank
    lda #%10000000
    sta PPU_CONTROL
    lda #%00001010                      ; background on, its left column shown
    sta PPU_MASK
    cli
idle:
    jmp idle

; Alternate columns of tiles 1 and 2 over the whole first nametable.
draw_columns:
    ppu_address $2000
    ldy #30
row:
    ldx #16
pair:
    lda #1
    sta PPU_DATA
    lda #2
    sta PPU_DATA
    dex
    bne pair
    dey
    bne row
    fill_ppu 0, 64
    rts

nmi:
    pha
    lda #0
    sta scroll_x
    sta PPU_SCROLL
    sta PPU_SCROLL
    lda #SPLIT_LATCH
    sta IRQ_LATCH
    sta IRQ_RELOAD
    sta IRQ_ON
    pla
    rti

irq:
    pha
    sta IRQ_OFF                         ; acknowledge
    sta IRQ_ON
    lda scroll_x
    eor #8
    sta scroll_x
    bit PPU_STATUS
    sta PPU_SCROLL
    lda #0
    sta PPU_SCROLL
    pla
    rti

    board_test_routines

.segment "RODATA"
palette:
    .byte $0F, $16, $2A, $30
    .res 28, $0F

.segment "VECTORS"
    .word nmi, reset, irq

.segment "CHARS"
    .byte 0                             ; bank 0: its number, then tile 1 in colour 1 and tile 2 in colour 2
    .res 15, 0
    .res 8, $FF
    .res 8, 0
    .res 8, 0
    .res 8, $FF
    .res $400 - 48, 0
    numbered_banks 1, 127, $400

; The Namco 108 (mapper 206) at work: program banks 6 and 7, the six character registers and the
; nametables read back through the CPU and the PPU into `results` (see boards.inc). The boards that wire
; the chip differently (76, 88, 95, 154) run this image too, each with its own expectations.
.include "console.inc"
.include "boards.inc"

SELECT = $8000
DATA   = $8001

.segment "HEADER"
    .byte "NES", $1A, 8, 16, $E1, $C0   ; mapper 206, 128 KB program, 128 KB character ROM, vertical
    .res 8, 0

.segment "BANKS"
    numbered_banks 0, 15, $2000

.segment "FIXED"
    .byte 15

.macro bank register, value
    lda #register
    sta SELECT
    lda #value
    sta DATA
.endmacro

    board_checks_from_rom
    jsr mark_nametables
    jsr record_program                  ; power-on: banks 0 and 1, then the last two
    bank 6, 3
    bank 7, 5
    jsr record_program
    bank 0, $0A
    bank 1, $14
    bank 2, $21
    bank 3, $22
    bank 4, $23
    bank 5, $24
    .repeat 8, kilobyte
        record_ppu kilobyte * $400
    .endrepeat
    jsr record_nametables
    bank 1, $20                         ; bit 5 of the second register
    jsr record_nametables
    bank 0, $20                         ; and of the first
    jsr record_nametables
    lda #$40                            ; bit 6 of a write above the registers
    sta $C000
    jsr record_nametables
    finish_board_test

record_program:
    record_cpu $8000
    record_cpu $A000
    record_cpu $C000
    record_cpu $E000
    rts

    board_checks_end

.segment "CHARS"
    numbered_banks 0, 128, $400

; Irem's 74161 boards (mapper 78) at work: the one register's program bank at $8000, character bank and
; nametable bit, read back through the CPU and the PPU into `results` (see boards.inc). This image has
; Cosmo Carrier's single screens; with the four-screen bit set in its header it is Holy Diver's board.
.include "console.inc"
.include "boards.inc"

REGISTER = $8000

.segment "HEADER"
    .byte "NES", $1A, 8, 16, $E1, $40   ; mapper 78, 128 KB program, 128 KB character ROM, vertical
    .res 8, 0

.segment "BANKS"
    numbered_banks 0, 7, $4000

.segment "FIXED"
    .byte 7

.macro store value
    lda #value
    sta REGISTER
    record_program_halves
    record_ppu $0000
    jsr record_nametables
.endmacro

    board_checks_from_rom
    jsr mark_nametables
    record_program_halves               ; power-on: bank 0, the last bank at $C000
    store $5A                           ; program 2, pictures 5, bit 3 set
    store $93                           ; program 3, pictures 9, bit 3 clear
    finish_board_test

    board_checks_end

.segment "CHARS"
    numbered_banks 0, 16, $2000

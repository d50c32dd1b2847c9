; Action 53 (mapper 28) at work: the outer and inner program banks in each banking mode and game size,
; the four banks of character RAM, and the nametable modes with the single screen set by bit 4 of a bank
; write, recorded into `results` (see boards.inc). The checks run from RAM: 32 KB mode switches $C000 too.
.include "console.inc"
.include "boards.inc"

SELECT = $5000
DATA   = $8000

CHARACTER_BANK = $00
INNER_BANK     = $01
MODE           = $80
OUTER_BANK     = $81

.segment "HEADER"
    .byte "NES", $1A, 8, 0, $C1, $10    ; mapper 28, 128 KB program, character RAM, vertical
    .res 8, 0

.segment "BANKS"
    numbered_banks 0, 7, $4000

.segment "FIXED"
    .byte 7

.macro write_register register, value
    lda #register
    sta SELECT
    lda #value
    sta DATA
.endmacro

    board_checks_from_ram
    record_program_halves               ; power-on: the outer bank at its highest, the last 32 KB
    write_register MODE, %000010        ; 32 KB banks of a 32 KB game, vertical
    write_register OUTER_BANK, 1
    record_program_halves
    jsr mark_nametables
    write_register MODE, %011110        ; $C000 fixed, a 64 KB game
    write_register INNER_BANK, 1
    record_program_halves
    write_register MODE, %101010        ; $8000 fixed, a 128 KB game
    write_register OUTER_BANK, 3
    write_register INNER_BANK, 2
    record_program_halves
    write_register MODE, %010010        ; 32 KB banks of a 64 KB game
    write_register OUTER_BANK, 2
    write_register INNER_BANK, 0
    record_program_halves

    .repeat 4, character_bank           ; a mark of its own in each bank of character RAM
        write_register CHARACTER_BANK, character_bank
        ppu_address $0000
        lda #$C0 + character_bank
        sta PPU_DATA
    .endrepeat
    .repeat 4, step                     ; read back from the last bank to the first
        write_register CHARACTER_BANK, 3 - step
        record_ppu $0000
    .endrepeat

    write_register MODE, %000000        ; the lower single screen
    jsr record_nametables
    write_register CHARACTER_BANK, $10  ; bit 4: the upper one
    jsr record_nametables
    write_register INNER_BANK, $00      ; and back
    jsr record_nametables
    write_register MODE, %000011        ; horizontal
    jsr record_nametables
    finish_board_test

    board_checks_end

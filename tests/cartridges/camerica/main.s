; Camerica's BF9093/BF9097 (mapper 71) at work: the bank register at $C000-$FFFF, nothing at
; $8000-$8FFF, and Fire Hawk's single screen at $9000, read back into `results` (see boards.inc). UNROM
; (mapper 2), which takes the same stores its own way, runs this image too.
.include "console.inc"
.include "boards.inc"

.segment "HEADER"
    .byte "NES", $1A, 8, 0, $71, $40    ; mapper 71, 128 KB program, character RAM, vertical
    .res 8, 0

.segment "BANKS"
    numbered_banks 0, 7, $4000

.segment "FIXED"
    .byte 7

    board_checks_from_rom
    jsr mark_nametables
    record_program_halves               ; power-on: bank 0, the last bank at $C000
    store_then_record_halves $03, $C000
    store_then_record_halves $05, $8000
    store_then_record_halves $10, $9000
    jsr record_nametables
    store_then_record_halves $00, $9FFF
    jsr record_nametables
    finish_board_test

    board_checks_end

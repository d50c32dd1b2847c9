; Mapper 180 (UNROM with the switched bank at $C000) at work: stores anywhere in $8000-$FFFF choose the
; bank at $C000 while the first stays at $8000, read back into `results` (see boards.inc).
.include "console.inc"
.include "boards.inc"

.segment "HEADER"
    .byte "NES", $1A, 8, 0, $41, $B0    ; mapper 180, 128 KB program, character RAM, vertical
    .res 8, 0

.segment "FIRST"
    .byte 0
.segment "BANKS"
    numbered_banks 1, 7, $4000

    board_checks_from_rom
    record_program_halves               ; power-on: the first bank in both windows
    store_then_record_halves $05, $8000
    store_then_record_halves $03, $FFFF
    store_then_record_halves $0F, $A000                    ; bank 15 of a 128 KB image: its last
    finish_board_test

    board_checks_end

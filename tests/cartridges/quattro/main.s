; Camerica's BF9096 (mapper 232) at work: the 64 KB block chosen at $8000-$BFFF and the bank within it
; at $C000-$FFFF, with the block's last bank at $C000, read back into `results` (see boards.inc). The
; checks run from RAM: a new block moves $C000 too.
.include "console.inc"
.include "boards.inc"

.segment "HEADER"
    .byte "NES", $1A, 16, 0, $81, $E0   ; mapper 232, 256 KB program, character RAM, vertical
    .res 8, 0

.segment "LOW"
    numbered_banks 0, 3, $4000
.segment "HOME"
    .byte 3
.segment "BANKS"
    numbered_banks 4, 12, $4000

    board_checks_from_ram
    record_program_halves               ; power-on: block 0, its last bank fixed
    store_then_record_halves $02, $C000
    store_then_record_halves $18, $8000                    ; block 3
    store_then_record_halves $01, $FFFF
    store_then_record_halves $08, $BFFF                    ; block 1, its bank 1
    finish_board_test

    board_checks_end

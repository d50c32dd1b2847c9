; BNROM (mapper 34 with character RAM) at work: any store to $8000-$FFFF chooses the 32 KB program bank,
; read back into `results` (see boards.inc). The checks run from RAM, which no bank switch moves.
.include "console.inc"
.include "boards.inc"

.segment "HEADER"
    .byte "NES", $1A, 8, 0, $21, $20    ; mapper 34, 128 KB program, character RAM, vertical
    .res 8, 0

    first_32k_banks

    board_checks_from_ram
    record_program_halves               ; power-on: the first 32 KB
    store_then_record_halves $01, $8000
    store_then_record_halves $03, $FFFF
    store_then_record_halves $5A, $7FFD                    ; NINA-001's register address: work RAM here
    record_cpu $7FFD
    finish_board_test

    board_checks_end

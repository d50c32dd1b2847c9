; Mapper 87 at work: the character bank latch at $6000-$7FFF, its two bits wired crosswise, read back
; through the PPU into `results` (see boards.inc).
.include "console.inc"
.include "boards.inc"

.segment "HEADER"
    .byte "NES", $1A, 2, 4, $71, $50    ; mapper 87, 32 KB program, 32 KB character ROM, vertical
    .res 8, 0

.macro store value, address
    lda #value
    sta address
    record_ppu $0000
.endmacro

    board_checks_from_rom
    record_ppu $0000                    ; power-on: character bank 0
    store $01, $6000
    store $02, $7FFF
    store $03, $6ABC
    store $00, $8000                    ; nothing answers at $8000
    record_cpu $6ABC                    ; and there is no work RAM behind the latch
    finish_board_test

    board_checks_end

.segment "CHARS"
    numbered_banks 0, 4, $2000

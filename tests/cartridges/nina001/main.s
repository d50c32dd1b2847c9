; NINA-001 (mapper 34 with character ROM) at work: its registers at $7FFD-$7FFF, which are also work
; RAM, read back through the CPU and the PPU into `results` (see boards.inc). The NINA-03/06 multicart
; board (mapper 113), with its one register at $4100, runs this image too.
.include "console.inc"
.include "boards.inc"

.segment "HEADER"
    .byte "NES", $1A, 8, 4, $21, $20    ; mapper 34, 128 KB program, 32 KB character ROM, vertical
    .res 8, 0

    first_32k_banks

.macro store value, address
    lda #value
    sta address
.endmacro

    board_checks_from_ram
    jsr mark_nametables
    jsr record_windows                  ; power-on: the first 32 KB, the first 8 KB of pictures
    store $01, $7FFD
    jsr record_windows
    store $05, $7FFE
    store $02, $7FFF
    jsr record_windows
    record_cpu $7FFE                    ; the register's store is in the work RAM too
    store $0A, $4100
    jsr record_windows
    jsr record_nametables
    finish_board_test

record_windows:
    record_program_halves
    record_pattern_halves
    rts

    board_checks_end

.segment "CHARS"
    numbered_banks 0, 8, $1000

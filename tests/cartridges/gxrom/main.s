; GxROM (mapper 66) at work: 32 KB program banks and 8 KB character banks chosen by one register, read
; back through the CPU and the PPU into `results` (see boards.inc). Each value is also stored at $6000,
; where the Jaleco JF-11 (mapper 140) keeps the same register, so that its test runs this image too.
.include "console.inc"
.include "boards.inc"

.segment "HEADER"
    .byte "NES", $1A, 8, 4, $21, $40    ; mapper 66, 128 KB program, 32 KB character ROM, vertical
    .res 8, 0

    first_32k_banks

; One store of the register and what the four windows then show.
.macro select value, address
    lda #value
    sta address
    sta $6000 + (address & $1FFF)
    jsr record_windows
.endmacro

    board_checks_from_ram
    jsr mark_nametables
    jsr record_windows                  ; power-on: the first 32 KB, the first 8 KB of pictures
    select $21, $8000
    select $13, $FFFF
    select $30, $A5A5
    select $C5, $8000                   ; bits 6-7 and 2-3 are not wired
    jsr record_nametables
    finish_board_test

record_windows:
    record_program_halves
    record_pattern_halves
    rts

    board_checks_end

.segment "CHARS"
    numbered_banks 0, 8, $1000

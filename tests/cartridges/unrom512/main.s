; UNROM 512 (mapper 30) on its one-screen board at work: the program bank at $8000, the four banks of
; character RAM written and read back through the PPU, and the single screen of bit 7, recorded into
; `results` (see boards.inc). Then it reads the four marks back for ever, counting its rounds, so that a
; state loaded there shows whether the banks out of view came back with it.
.include "console.inc"
.include "boards.inc"

REGISTER = $8000

rereads       = $0380               ; the four marks, read back in every round after the checks
reread_rounds = $0384               ; 16 bits: the rounds so far

.segment "HEADER"
    .byte "NES", $1A, 8, 0, $E8, $10    ; mapper 30, 128 KB program, character RAM, one switchable screen
    .res 8, 0

.segment "BANKS"
    numbered_banks 0, 7, $4000

.segment "FIXED"
    .byte 7

.macro write_register value
    lda #value
    sta REGISTER
.endmacro

    board_checks_from_rom
    record_program_halves               ; power-on: bank 0, the last bank fixed at $C000
    write_register $05
    record_program_halves
    write_register $1F                  ; bank 31 of a 128 KB image: its last
    record_cpu $8000
    .repeat 4, character_bank           ; a mark of its own in each bank of character RAM
        write_register character_bank << 5
        ppu_address $0000
        lda #$C0 + character_bank
        sta PPU_DATA
    .endrepeat
    .repeat 4, step                     ; read back from the last bank to the first
        write_register (3 - step) << 5
        record_ppu $0000
    .endrepeat
    write_register $00                  ; a mark in each page of nametable memory
    ppu_address $2000
    lda #$AA
    sta PPU_DATA
    write_register $80
    ppu_address $2000
    lda #$BB
    sta PPU_DATA
    jsr record_nametables
    write_register $00
    jsr record_nametables
    lda #DONE_MARK
    sta results_done
reread:                                 ; then the marks again and again, for a test of save states
    .repeat 4, character_bank
        write_register character_bank << 5
        read_ppu $0000
        sta rereads + character_bank
    .endrepeat
    inc reread_rounds
    bne reread
    inc reread_rounds + 1
    jmp reread

    board_checks_end

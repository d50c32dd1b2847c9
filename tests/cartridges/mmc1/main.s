; MMC1 registers at work: program modes, the reset by INC of a ROM byte, character modes and mirroring,
; each read back through the CPU and the PPU into `results` (see boards.inc).
.include "console.inc"
.include "boards.inc"

CONTROL   = $8000
CHR0      = $A000
CHR1      = $C000
PRG       = $E000

.segment "HEADER"
    .byte "NES", $1A, 8, 4, $10, 0      ; mapper 1, 128 KB program, 32 KB character ROM
    .res 8, 0

.segment "BANKS"
    numbered_banks 0, 7, $4000          ; bank 0's second byte, $FF, is the one INC resets the board with

.segment "FIXED"
    .byte 7

; Five serial writes to the register at `address`, low bit first, one instruction each.
.macro write_register address, value
    .local next
    lda #value
    ldx #5
next:
    sta address
    lsr a
    dex
    bne next
.endmacro

.segment "CODE"
reset:
    console_start
    copy_ram_code
    jmp checks

nmi:
irq:
    rti

.segment "RAMCODE"
checks:
    record_program_halves               ; power-on: 16 KB mode with the last bank fixed at $C000
    write_register PRG, 5
    record_program_halves
    write_register CONTROL, $08         ; the first bank fixed at $8000, $C000 switched
    record_program_halves
    write_register PRG, 2
    record_program_halves
    write_register CONTROL, $00         ; 32 KB: the low bit of the bank number is not used
    record_program_halves
    write_register PRG, 3
    record_program_halves
    write_register CONTROL, $04         ; also 32 KB
    write_register PRG, 5
    record_program_halves
    write_register CONTROL, $08
    inc $8001                           ; $FF, then $00 a cycle later: only the reset counts
    write_register PRG, 3
    record_program_halves
    lda #1                              ; two bits, then a reset write drops them
    sta PRG
    sta PRG
    lda #$80
    sta PRG
    write_register PRG, 1
    record_program_halves

    write_register CONTROL, $1C         ; 4 KB character banks
    write_register CHR0, 5
    write_register CHR1, 2
    record_ppu $0000
    record_ppu $1000
    write_register CONTROL, $0C         ; one 8 KB bank: the low bit of chr0 is not used
    record_ppu $0000
    record_ppu $1000
    write_register CHR0, 6
    record_ppu $0000
    record_ppu $1000

    write_register CONTROL, $0E         ; vertical
    jsr mark_nametables
    .repeat 4, arrangement
        write_register CONTROL, $0C | arrangement
        jsr record_nametables
    .endrepeat
    finish_board_test

    board_test_routines

.segment "VECTORS"
    .word nmi, reset, irq

.segment "CHARS"
    numbered_banks 0, 8, $1000

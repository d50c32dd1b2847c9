; FME-7 registers at work: program windows, ROM and RAM at $6000, character banks and mirroring read back
; into `results` (see boards.inc); then a picture split twice by the cycle counter: the first interrupt
; moves the background by a tile and sets the counter for SECOND_SPLIT_CYCLES more, the second moves it
; back.
.include "console.inc"
.include "boards.inc"

COMMAND   = $8000
PARAMETER = $A000

FIRST_SPLIT_CYCLES  = 40 * 113 - 1
SECOND_SPLIT_CYCLES = 20 * 113 - 1

.segment "HEADER"
    .byte "NES", $1A, 8, 16, $50, $40   ; mapper 69, 128 KB program, 128 KB character ROM
    .res 8, 0

.segment "BANKS"
    numbered_banks 0, 15, $2000

.segment "FIXED"
    .byte 15

.segment "ZEROPAGE"
splits: .res 1

.macro command number, value
    lda #number
    sta COMMAND
    lda #value
    sta PARAMETER
.endmacro

.macro set_counter cycles
    command $0E, <cycles
    command $0F, >cycles
.endmacro

.segment "CODE"
reset:
    console_start
    record_cpu $8000                    ; power-on: banks 0 and 1, then the last two
    record_cpu $A000
    record_cpu $C000
    record_cpu $E000
    command $09, 3
    command $0A, 4
    command $0B, 5
    record_cpu $8000
    record_cpu $A000
    record_cpu $C000
    record_cpu $E000
    command $08, 7                      ; ROM bank 7 at $6000
    record_cpu $6000
    command $08, $C0                    ; RAM, enabled
    lda #$5A
    sta $6000
    record_cpu $6000
    command $08, $40                    ; RAM, not enabled: writes are dropped
    lda #$A5
    sta $6000
    command $08, $C0
    record_cpu $6000

    .repeat 8, window
        command window, 16 + window
    .endrepeat
    .repeat 8, kilobyte
        record_ppu kilobyte * $400
    .endrepeat

    command $0C, 0                      ; vertical
    jsr mark_nametables
    .repeat 4, arrangement
        command $0C, (arrangement + 1) & 3  ; horizontal, one screen lower, upper, vertical
        jsr record_nametables
    .endrepeat

    .repeat 8, window
        command window, window
    .endrepeat
    show_split_picture

nmi:
    pha
    reset_split_scroll
    sta splits
    command $0D, 0
    set_counter FIRST_SPLIT_CYCLES
    command $0D, $81                    ; counting, interrupt on
    pla
    rti

irq:
    pha
    command $0D, 0                      ; acknowledge, and stop
    inc splits
    lda splits
    cmp #1
    bne moved
    set_counter SECOND_SPLIT_CYCLES
    command $0D, $81
moved:
    toggle_split_scroll
    pla
    rti

    split_board_end

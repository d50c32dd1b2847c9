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

banks_of_8k_program 69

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
    record_program_windows              ; power-on: banks 0 and 1, then the last two
    command $09, 3
    command $0A, 4
    command $0B, 5
    record_program_windows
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
    record_pattern_kilobytes

    jsr record_arrangements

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

set_arrangement:
    pha
    lda #$0C
    sta COMMAND
    pla
    sta PARAMETER
    rts

    arrangement_routine 4
    split_board_end

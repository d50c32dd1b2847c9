; MMC2 registers at work: the program bank, the four character banks as the latches show them, and
; mirroring, read back into `results` (see boards.inc). Then a picture whose rows hold tile 1 with tile
; $FD in column 8 and $FE in column 20: bank 1 (for $FD) draws tile 1 in colour 1 and bank 2 (for $FE)
; in colour 2, so the columns between the two show colour 1 wherever a latch moved at column 8. The top
; of the picture is drawn from the table at $1000, whose latch moves on every row of the tiles; from
; sprite 0's line on from the table at $0000, whose latch moves on the tiles' first row only.
.include "console.inc"
.include "boards.inc"

PROGRAM     = $A000
FIRST_FD    = $B000
FIRST_FE    = $C000
SECOND_FD   = $D000
SECOND_FE   = $E000
MIRRORING   = $F000

SPLIT_SPRITE_Y = 119

banks_of_8k_program 9

.segment "CODE"
reset:
    console_start
    record_program_windows              ; power-on: bank 0, then the last three
    lda #3
    sta PROGRAM
    record_program_windows
    lda #5
    sta FIRST_FD
    lda #6
    sta FIRST_FE
    lda #7
    sta SECOND_FD
    lda #8
    sta SECOND_FE
    record_ppu $0000                    ; the latches start at $FE
    record_ppu $1000

    jsr record_arrangements

    lda #1
    sta FIRST_FD
    sta SECOND_FD
    lda #2
    sta FIRST_FE
    sta SECOND_FE
    jsr draw_rows
    load_palette split_palette
    hide_sprites
    lda #SPLIT_SPRITE_Y
    sta $0200
    lda #1
    sta $0201
    lda #0
    sta $0202
    lda #128
    sta $0203
    lda #DONE_MARK
    sta results_done
    wait_vertical_blank
    lda #%10010000                      ; NMI on, background from $1000
    sta PPU_CONTROL
    lda #%00011110
    sta PPU_MASK
main_loop:
    wait_sprite0_hit
    lda #%10000000                      ; the background from $0000 for the rest of the picture
    sta PPU_CONTROL
    jmp main_loop

; Tile 1 everywhere but $FD in column 8 and $FE in column 20 of the first nametable; the second (to its
; right in the vertical arrangement) all tile 1.
draw_rows:
    ppu_address $2000
    ldy #30
@row:
    ldx #0
@column:
    lda #1
    cpx #8
    bne @not_fd
    lda #$FD
@not_fd:
    cpx #20
    bne @put
    lda #$FE
@put:
    sta PPU_DATA
    inx
    cpx #32
    bne @column
    dey
    bne @row
    fill_ppu 0, 64
    ldy #4
second_table:
    fill_ppu 1, 240
    dey
    bne second_table
    fill_ppu 0, 64
    rts

nmi:
    pha
    lda #$02
    sta OAM_DMA
    lda #%10010000
    sta PPU_CONTROL
    lda #0
    sta PPU_SCROLL
    sta PPU_SCROLL
    pla
irq:
    rti

set_arrangement:
    sta MIRRORING
    rts

    arrangement_routine 2
    board_test_routines
    split_picture_routines

.segment "VECTORS"
    .word nmi, reset, irq

; 4 KB banks, each starting with its number: bank 1 has tile 1 in colour 1, bank 2 in colour 2.
.segment "CHARS"
    numbered_banks 0, 1, $1000
    .byte 1
    .res 15, 0
    .res 8, $FF
    .res 8, 0
    .res $1000 - 32, 0
    .byte 2
    .res 15, 0
    .res 8, 0
    .res 8, $FF
    .res $1000 - 32, 0
    numbered_banks 3, 29, $1000

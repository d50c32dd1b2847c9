; A split-scroll status bar: the top four tile rows stay put, and below the line of sprite 0's hit the
; playfield is scrolled 100 pixels to the right, into the second nametable (vertical arrangement).
.include "console.inc"
.include "tiles.inc"

nrom_header 1

PLAYFIELD_SCROLL_X = 100

.segment "ZEROPAGE"
row: .res 1
frame_ready: .res 1

.segment "CODE"
reset:
    console_start
    load_palette palette
    jsr fill_left_nametable
    jsr fill_right_nametable
    hide_sprites
    lda #30                 ; sprite 0: a solid block at the bottom of the status bar
    sta $0200
    lda #3
    sta $0201
    lda #0
    sta $0202
    lda #200
    sta $0203
    wait_vertical_blank
    lda #%10000000
    sta PPU_CONTROL
    lda #%00011110
    sta PPU_MASK
main_loop:
    lda frame_ready
    beq main_loop
    lda #0
    sta frame_ready
    wait_sprite0_hit
    lda #PLAYFIELD_SCROLL_X
    sta PPU_SCROLL
    lda #0
    sta PPU_SCROLL
    jmp main_loop

; Status bar in rows 0-3 (solid colour 2 with three "F" tiles), diagonal stripes below.
fill_left_nametable:
    ppu_address $2000
    lda #0
    sta row
left_row:
    ldx #0
left_column:
    lda row
    cmp #4
    bcs playfield
    lda #2
    cpx #2
    bcc left_put
    cpx #5
    bcs left_put
    lda #4
    jmp left_put
playfield:
    txa
    clc
    adc row
    lsr
    and #3
left_put:
    sta PPU_DATA
    inx
    cpx #32
    bne left_column
    inc row
    lda row
    cmp #30
    bne left_row
    ; attributes: palette 1 everywhere
    fill_ppu %01010101, 64
    rts

; Checkerboard with a solid first column, in palette 2.
fill_right_nametable:
    ppu_address $2400
    lda #30
    sta row
right_row:
    ldx #0
right_column:
    lda #5
    cpx #0
    bne right_put
    lda #3
right_put:
    sta PPU_DATA
    inx
    cpx #32
    bne right_column
    dec row
    bne right_row
    fill_ppu %10101010, 64
    rts

nmi:
    pha
    refresh_sprites_and_scroll
    lda #1
    sta frame_ready
    pla
irq:
    rti

.segment "RODATA"
palette:
    .byte $0F, $16, $27, $30,  $0F, $11, $2B, $30,  $0F, $14, $24, $34,  $0F, $19, $29, $39
    .byte $0F, $28, $18, $08,  $0F, $30, $10, $00,  $0F, $26, $16, $06,  $0F, $2C, $1C, $0C

.segment "VECTORS"
    .word nmi, reset, irq

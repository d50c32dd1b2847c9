; A still picture of tiles, attributes and sprites: vertical stripes of the four background palettes in the
; top half, checkerboards and "F" tiles in the bottom half, four "F" sprites in each flip, a sprite behind
; the background, two overlapping sprites and one cut by the right and bottom edges.
.include "console.inc"
.include "tiles.inc"

nrom_header 0

.segment "ZEROPAGE"
row: .res 1

.segment "CODE"
reset:
    console_start
    load_palette palette
    jsr fill_nametable
    jsr fill_attributes
    hide_sprites
    copy_sprites sprites, sprites_end - sprites
    wait_vertical_blank
    lda #%10000000          ; NMI on, both pattern tables at $0000
    sta PPU_CONTROL
    lda #%00011110          ; background and sprites on
    sta PPU_MASK
forever:
    jmp forever

; Rows 0-14: stripes of tiles 0-3, four columns each; rows 15-29: checkerboard left, "F" tiles right.
fill_nametable:
    ppu_address $2000
    lda #0
    sta row
next_row:
    ldx #0
next_column:
    lda row
    cmp #15
    bcs bottom_half
    txa
    lsr
    lsr
    and #3
    jmp put_tile
bottom_half:
    lda #5
    cpx #16
    bcc put_tile
    lda #4
put_tile:
    sta PPU_DATA
    inx
    cpx #32
    bne next_column
    inc row
    lda row
    cmp #30
    bne next_row
    rts

; Every 4 x 4-tile block has its four quarters in palettes 0 (top left), 1, 2 and 3 (bottom right).
fill_attributes:
    ppu_address $23C0
    fill_ppu %11100100, 64
    rts

nmi:
    pha
    refresh_sprites_and_scroll
    pla
irq:
    rti

.segment "RODATA"
palette:
    .byte $02, $16, $27, $30,  $02, $19, $29, $39,  $02, $11, $21, $31,  $02, $14, $24, $34
    .byte $02, $28, $18, $08,  $02, $30, $10, $00,  $02, $26, $16, $06,  $02, $2C, $1C, $0C
sprites:
    .byte 40, 4, $00, 40        ; as drawn
    .byte 40, 4, $41, 56        ; flipped left to right
    .byte 40, 4, $82, 72        ; flipped top to bottom
    .byte 40, 4, $C3, 88        ; both
    .byte 36, 3, $20, 12        ; behind the background: shows only where the background is value 0
    .byte 80, 1, $01, 100       ; on top of the next one
    .byte 84, 2, $02, 104
    .byte 236, 3, $03, 250      ; cut by the right and bottom edges
sprites_end:

.segment "VECTORS"
    .word nmi, reset, irq

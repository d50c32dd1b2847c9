; Shows joypad 1: eight boxes in a row for A, B, Select, Start, Up, Down, Left and Right, lit (tile 3)
; while the button is held and dim (tile 1) otherwise. The backdrop turns green while Start is held.
.include "console.inc"
.include "tiles.inc"

nrom_header 0

BOX_ROW_ADDRESS = $2000 + 14 * 32 + 8

.segment "ZEROPAGE"
buttons: .res 1

.segment "CODE"
reset:
    console_start
    load_palette palette
    hide_sprites
    wait_vertical_blank
    lda #%10000000
    sta PPU_CONTROL
    lda #%00001110
    sta PPU_MASK
forever:
    jmp forever

nmi:
    pha
    txa
    pha
    read_joypad buttons
    ppu_address BOX_ROW_ADDRESS
    lda buttons
    ldx #8
next_box:
    lsr
    pha
    lda #1
    bcc dim
    lda #3
dim:
    sta PPU_DATA
    lda #0
    sta PPU_DATA            ; a gap between the boxes
    pla
    dex
    bne next_box
    ppu_address $3F00
    lda buttons
    and #%00001000
    beq backdrop
    lda #$2A
    jmp set_backdrop
backdrop:
    lda #$0F
set_backdrop:
    sta PPU_DATA
    lda #%10000000          ; the address writes left another nametable in the scroll: back to $2000
    sta PPU_CONTROL
    lda #0
    sta PPU_SCROLL
    sta PPU_SCROLL
    pla
    tax
    pla
irq:
    rti

.segment "RODATA"
palette:
    .byte $0F, $00, $10, $30,  $0F, $00, $10, $30,  $0F, $00, $10, $30,  $0F, $00, $10, $30
    .byte $0F, $00, $10, $30,  $0F, $00, $10, $30,  $0F, $00, $10, $30,  $0F, $00, $10, $30

.segment "VECTORS"
    .word nmi, reset, irq

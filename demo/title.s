; The title screen: the logo, the controls and the high score kept in the battery RAM, with the
; hiker and a beetle on a strip of ground. Its layout lives in the title bank.

TITLE_GROUND_Y     = 192
TITLE_PLAYER_X     = 48
TITLE_BEETLE_LEFT  = 120
TITLE_BEETLE_RIGHT = 208
PUSH_START_ADDRESS = $2000 + 17 * 32 + 11
TITLE_SCORE_ADDRESS = $2000 + 21 * 32 + 18

.segment "CODE"

enter_title:
    jsr rendering_off
    jsr clear_nametables
    lda #<title_palette
    sta pointer
    lda #>title_palette
    sta pointer + 1
    jsr load_palette
    lda current_bank
    pha
    lda #BANK_TITLE
    jsr select_bank
    lda #<title_screen
    sta pointer
    lda #>title_screen
    sta pointer + 1
    jsr draw_blocks
    pla
    jsr select_bank

    lda #>TITLE_SCORE_ADDRESS
    sta PPU_ADDRESS
    lda #<TITLE_SCORE_ADDRESS
    sta PPU_ADDRESS
    ldx #0
:   lda high_score, x
    ora #'0'
    sta PPU_DATA
    inx
    cpx #6
    bne :-

    lda #0
    sta camera_x
    sta camera_x + 1
    sta player_safe_timer
    sta title_beetle_direction
    lda #TITLE_BEETLE_LEFT
    sta title_beetle_x
    lda #STATE_TITLE
    sta game_state
    jsr build_title_sprites
    jmp rendering_on

update_title:
    lda buttons_pressed
    and #BUTTON_START
    beq :+
    jmp enter_playing
:   lda frame_counter
    and #1
    beq @walked
    lda title_beetle_direction
    bne @left
    inc title_beetle_x
    lda title_beetle_x
    cmp #TITLE_BEETLE_RIGHT
    bcc @walked
    lda #1
    sta title_beetle_direction
    bne @walked
@left:
    dec title_beetle_x
    lda title_beetle_x
    cmp #TITLE_BEETLE_LEFT
    bcs @walked
    lda #0
    sta title_beetle_direction
@walked:
    jsr blink_push_start
    jmp build_title_sprites

; "PUSH START" shows for 32 frames and hides for 32.
blink_push_start:
    lda frame_counter
    and #31
    bne @done
    lda #>PUSH_START_ADDRESS
    ldx #<PUSH_START_ADDRESS
    ldy #10
    jsr vram_begin_block
    lda frame_counter
    and #32
    sta temp                ; not 0: the blank half
    ldy #0
@character:
    lda #' '
    bit temp
    bne :+
    lda push_start_text, y
:   sta vram_buffer, x
    inx
    iny
    cpy #10
    bne @character
    jmp vram_end_block
@done:
    rts

build_title_sprites:
    lda #$F0                ; sprite 0 is not needed here: no split on this screen
    sta oam
    lda #4
    sta oam_index
    lda #TITLE_PLAYER_X
    sta figure_x
    lda #0
    sta figure_x + 1
    sta figure_attributes
    lda #TITLE_GROUND_Y
    sta figure_y
    lda #SPRITE_STAND
    sta figure_tile
    jsr put_figure
    lda title_beetle_x
    sta figure_x
    lda #0
    sta figure_x + 1
    lda #TITLE_GROUND_Y
    sta figure_y
    beetle_step_tile title_beetle_x
    lda #1
    ldx title_beetle_direction
    beq :+
    ora #ATTRIBUTE_FLIP_X
:   sta figure_attributes
    jsr put_figure
    jmp hide_remaining_sprites

.segment "RODATA"

push_start_text:
    .byte "PUSH START"

; Backdrop dark blue; background palettes: text, ground, logo, clouds; sprite palettes: hiker,
; beetle, gem, pebble. Every fourth entry repeats the backdrop.
title_palette:
    .byte $01, $30, $10, $00,  $01, $2A, $17, $07,  $01, $27, $16, $06,  $01, $30, $3C, $11
    .byte $01, $0F, $16, $37,  $01, $0F, $1A, $3A,  $01, $11, $2C, $30,  $01, $00, $10, $30

.segment "TITLE"

.macro text_at row, column, text
    .byte >($2000 + (row) * 32 + (column)), <($2000 + (row) * 32 + (column)), .strlen(text), text
.endmacro

; A line of the logo: '#' is a logo block, '.' is empty.
.macro logo_at row, column, text
    .charmap '#', TILE_LOGO
    .charmap '.', 0
    text_at row, column, text
    .charmap '#', '#'
    .charmap '.', '.'
.endmacro

.macro tile_pair_row row, left, right
    .byte >($2000 + (row) * 32), <($2000 + (row) * 32), 32
    .repeat 16
        .byte left, right
    .endrepeat
.endmacro

title_screen:
    logo_at  3, 8, "###..#..##..#..#"
    logo_at  4, 8, ".#..#.#.#.#.##.#"
    logo_at  5, 8, ".#..###.##..#.##"
    logo_at  6, 8, ".#..#.#.#.#.#..#"
    logo_at  7, 8, ".#..#.#.#.#.#..#"

    logo_at  9, 6, "###.##...#..###.#.."
    logo_at 10, 6, ".#..#.#.#.#..#..#.."
    logo_at 11, 6, ".#..##..###..#..#.."
    logo_at 12, 6, ".#..#.#.#.#..#..#.."
    logo_at 13, 6, ".#..#.#.#.#.###.###"

    text_at 17, 11, "PUSH START"
    text_at 19, 6, "A - JUMP    B - THROW"
    text_at 21, 9, "HI SCORE"
    text_at 23, 7, "THE TARNWICK DEMO"

    ; a strip of grass and earth along the bottom (metatiles 1 and 2)
    tile_pair_row 26, 4, 5
    tile_pair_row 27, 6, 7
    tile_pair_row 28, 8, 9
    tile_pair_row 29, 10, 11

    ; attributes: logo rows in palette 2, text in palette 0, the ground in palette 1
    .byte $23, $C0, 64
    .res 32, %10101010
    .res 16, %00000000
    .res 8,  %01010000
    .res 8,  %01010101
    .byte 0

; The game itself: starting a run, each frame of play, losing a life and the end of a run.
; The status bar (score, lives, high score) is drawn into both nametables, because whichever of
; them the playfield scroll selects is also the one the bar above the split is taken from.

LIVES_AT_START  = 3
PLAYER_START_X  = 32
PLAYER_START_Y  = 13 * 16 - 16  ; standing on the grass of map row 13
CAMERA_LEAD     = 120           ; the camera keeps the player at most this far from the left
DYING_FRAMES    = 90
GAME_OVER_FRAMES = 240

; Addresses of the status bar's fields, low byte within either nametable.
SCORE_FIELD      = $40 + 2
LIVES_FIELD      = $40 + 15
HIGH_SCORE_FIELD = $40 + 22
MESSAGE_FIELD    = $20 + 12

.segment "CODE"

enter_playing:
    jsr rendering_off
    jsr clear_nametables
    lda #<play_palette
    sta pointer
    lda #>play_palette
    sta pointer + 1
    jsr load_palette
    lda #0
    ldx #127
:   sta attribute_shadow, x
    dex
    bpl :-
    sta camera_x
    sta camera_x + 1
    sta next_column
    sta next_column + 1
    sta player_safe_timer
    sta player_walk_timer
    sta player_facing
    sta player_y_fraction
    sta player_velocity_y
    sta player_velocity_y + 1
    sta vram_length
    sta vram_buffer
    jsr clear_objects
    jsr clear_score
    lda #LIVES_AT_START
    sta lives
    lda #<PLAYER_START_X
    sta player_x
    lda #>PLAYER_START_X
    sta player_x + 1
    lda #PLAYER_START_Y
    sta player_y
    lda #1
    sta player_on_ground
    jsr draw_status_bar
    ; the first screen and the column beyond its right edge
:   jsr stream_column
    jsr flush_vram_buffer
    lda next_column
    cmp #COLUMNS_AHEAD + 1
    bne :-
    lda #1
    sta score_changed
    sta high_score_changed
    sta lives_changed
    jsr queue_status_numbers
    jsr flush_vram_buffer
    lda #STATE_PLAYING
    sta game_state
    jsr build_play_sprites
    jsr set_split
    lda #1
    sta split_enabled
    jmp rendering_on

update_playing:
    jsr update_player
    jsr update_pebble
    jsr update_objects
    lda game_state
    cmp #STATE_PLAYING
    bne @shown              ; a beetle got the player
    lda player_y
    cmp #PIT_LINE
    bcc :+
    jsr start_dying
    jmp @shown
:   jsr move_camera
    jsr stream_ahead
    bcc :+
    lda #1                  ; ten points for every new column
    ldx #DIGIT_TENS
    jsr add_points
:   lda player_safe_timer
    beq @shown
    dec player_safe_timer
@shown:
    jsr queue_status_numbers
    jsr set_split
    jmp build_play_sprites

update_dying:
    inc state_timer
    lda player_y
    cmp #240
    bcs @gone
    jsr apply_gravity
    lda player_velocity_y + 1
    bmi @shown
    lda player_y
    cmp #240
    bcc @shown
@gone:
    lda #240                ; below the picture, where sprites are not drawn
    sta player_y
    lda state_timer
    cmp #DYING_FRAMES
    bcc @shown
    dec lives
    lda #1
    sta lives_changed
    lda lives
    bne :+
    jsr enter_game_over
    jmp @shown
:   jsr respawn_player
    lda #STATE_PLAYING
    sta game_state
@shown:
    jsr update_pebble
    jsr update_objects
    jsr queue_status_numbers
    jsr set_split
    jmp build_play_sprites

enter_game_over:
    lda #STATE_GAME_OVER
    sta game_state
    lda #0
    sta state_timer
    sta lives_changed       ; the message takes the place of the lives count
    lda #<game_over_text
    sta pointer
    lda #>game_over_text
    sta pointer + 1
    lda #MESSAGE_FIELD
    sta temp
    lda #GAME_OVER_TEXT_LENGTH
    sta temp + 2
    lda #BAR_TEXT
    sta temp + 3
    jsr queue_bar_field
    lda #<game_over_blank
    sta pointer
    lda #>game_over_blank
    sta pointer + 1
    lda #MESSAGE_FIELD + 32
    sta temp
    jmp queue_bar_field

update_game_over:
    inc state_timer
    lda state_timer
    cmp #60                 ; a moment before Start counts, so a held button does not skip it
    bcc @shown
    lda buttons_pressed
    and #BUTTON_START
    bne :+
    lda state_timer
    cmp #GAME_OVER_FRAMES
    bcc @shown
:   jmp enter_title
@shown:
    jsr update_objects
    jsr set_split
    jmp build_play_sprites

; Keeps the player no further right than CAMERA_LEAD on the screen; the camera never goes back.
move_camera:
    lda player_x
    sec
    sbc camera_x
    cmp #CAMERA_LEAD
    bcc @done
    sbc #CAMERA_LEAD
    clc
    adc camera_x
    sta camera_x
    bcc @done
    inc camera_x + 1
@done:
    rts

; What the main loop writes at the split: the camera's scroll and the nametable it starts in.
set_split:
    lda camera_x
    sta split_scroll_x
    lda camera_x + 1
    and #1
    ora #CONTROL_NMI | CONTROL_SPRITES_8X16
    sta split_control
    rts

; Rows 0-2 of the bar are black, row 3 is its border; the labels go on row 1. Picture off only.
draw_status_bar:
    lda #$20
    jsr draw_status_bar_in
    lda #$24
draw_status_bar_in:
    sta temp
    sta PPU_ADDRESS
    lda #0
    sta PPU_ADDRESS
    lda #BAR_TEXT | ' '
    ldx #96
:   sta PPU_DATA
    dex
    bne :-
    lda #TILE_BORDER
    ldx #32
:   sta PPU_DATA
    dex
    bne :-
    ldy #0
@label:
    lda status_labels, y
    beq @done
    ldx temp
    stx PPU_ADDRESS
    sta PPU_ADDRESS
    iny
    ldx status_labels, y
    iny
:   lda status_labels, y
    ora #BAR_TEXT
    sta PPU_DATA
    iny
    dex
    bne :-
    beq @label
@done:
    rts

; Queues the numbers of the bar that changed.
queue_status_numbers:
    lda #BAR_TEXT | '0'
    sta temp + 3
    lda score_changed
    beq :+
    lda #0
    sta score_changed
    lda #<score
    sta pointer
    lda #>score
    sta pointer + 1
    lda #SCORE_FIELD
    sta temp
    lda #6
    sta temp + 2
    jsr queue_bar_field
:   lda high_score_changed
    beq :+
    lda #0
    sta high_score_changed
    lda #<high_score
    sta pointer
    lda #>high_score
    sta pointer + 1
    lda #HIGH_SCORE_FIELD
    sta temp
    lda #6
    sta temp + 2
    jsr queue_bar_field
:   lda lives_changed
    beq :+
    lda #0
    sta lives_changed
    lda #<lives
    sta pointer
    lda #>lives
    sta pointer + 1
    lda #LIVES_FIELD
    sta temp
    lda #1
    sta temp + 2
    jsr queue_bar_field
:   rts

; Queues temp + 2 bytes from (pointer), each ORed with temp + 3, at low address temp of the bar
; in both nametables.
queue_bar_field:
    lda #$20
    sta temp + 1
@nametable:
    lda temp + 1
    ldx temp
    ldy temp + 2
    jsr vram_begin_block
    ldy #0
:   lda (pointer), y
    ora temp + 3
    sta vram_buffer, x
    inx
    iny
    cpy temp + 2
    bne :-
    jsr vram_end_block
    lda temp + 1
    cmp #$24
    beq @done
    lda #$24
    sta temp + 1
    bne @nametable
@done:
    rts

.segment "RODATA"

; Low address in the nametable, length, text.
status_labels:
    .byte $20 + 2,  5, "SCORE"
    .byte $20 + 13, 5, "LIVES"
    .byte $20 + 22, 8, "HI SCORE"
    .byte 0

game_over_text:
    .byte "GAME OVER"
GAME_OVER_TEXT_LENGTH = * - game_over_text
game_over_blank:
    .byte "         "

; As the title's, with a sky-blue backdrop and black for the status bar (colour 3 of palette 0).
play_palette:
    .byte $21, $30, $10, $0F,  $21, $2A, $17, $07,  $21, $27, $16, $06,  $21, $30, $3C, $11
    .byte $21, $0F, $16, $37,  $21, $0F, $1A, $3A,  $21, $11, $2C, $30,  $21, $00, $10, $30

; Filling the sprite page for the next frame. Figures are placed in world coordinates and
; left out (half by half) where they are off the screen. Sprite 0 is the status bar's marker.

ATTRIBUTE_BEHIND = %00100000
ATTRIBUTE_FLIP_X = %01000000
ATTRIBUTE_FLIP_Y = %10000000
MARKER_LINE      = 31       ; the last line of the status bar

.segment "BSS"
figure_right_tile:  .res 1

; The beetle's tile into figure_tile for its x position `position`: the step changes every 4 pixels
; walked. Used by play and by the title screen.
.macro beetle_step_tile position
    lda position
    and #4
    beq :+
    lda #SPRITE_BEETLE_2
    bne :++
:   lda #SPRITE_BEETLE_1
:   sta figure_tile
.endmacro

.segment "CODE"

; Sprite 0 on the status bar's last line, behind its opaque border, so it is never seen.
place_marker:
    lda #MARKER_LINE
    sta oam
    lda #SPRITE_MARKER
    sta oam + 1
    lda #ATTRIBUTE_BEHIND | 3
    sta oam + 2
    lda #128
    sta oam + 3
    lda #4
    sta oam_index
    rts

; Everything after the last sprite placed goes below the picture.
hide_remaining_sprites:
    ldx oam_index
    beq @done
    lda #$F0
:   sta oam, x
    inx
    inx
    inx
    inx
    bne :-
@done:
    rts

; One 8x16 sprite at figure_x (world), figure_y with figure_tile and figure_attributes.
put_sprite:
    ldx oam_index
    beq @done               ; the page is full
    lda figure_x
    sec
    sbc camera_x
    tay
    lda figure_x + 1
    sbc camera_x + 1
    bne @done
    tya
    sta oam + 3, x
    lda figure_y
    sta oam, x
    lda figure_tile
    sta oam + 1, x
    lda figure_attributes
    sta oam + 2, x
    txa
    clc
    adc #4
    sta oam_index
@done:
    rts

; A 16x16 figure from two 8x16 sprites, figure_tile being the left one facing right. Flipped
; horizontally, each half is mirrored and the halves change places.
put_figure:
    lda figure_tile
    clc
    adc #2
    sta figure_right_tile
    bit figure_attributes
    bvc :+
    ldx figure_tile
    sta figure_tile
    stx figure_right_tile
:   jsr put_sprite
    lda figure_x
    clc
    adc #8
    sta figure_x
    bcc :+
    inc figure_x + 1
:   lda figure_right_tile
    sta figure_tile
    jmp put_sprite

draw_player:
    ; blinking while safe after a respawn
    lda player_safe_timer
    and #4
    bne @done
    lda player_x
    sta figure_x
    lda player_x + 1
    sta figure_x + 1
    lda player_y
    sta figure_y
    lda #SPRITE_JUMP
    ldx player_on_ground
    beq @tile_chosen
    lda #SPRITE_STAND
    ldx player_walk_timer
    beq @tile_chosen
    txa
    and #8
    beq :+
    lda #SPRITE_WALK_2
    bne @tile_chosen
:   lda #SPRITE_WALK_1
@tile_chosen:
    sta figure_tile
    lda #0                  ; palette 0
    ldx player_facing
    beq :+
    lda #ATTRIBUTE_FLIP_X
:   ldx game_state
    cpx #STATE_DYING
    bne :+
    ora #ATTRIBUTE_FLIP_Y
:   sta figure_attributes
    jmp put_figure
@done:
    rts

draw_pebble:
    lda pebble_active
    beq @done
    lda pebble_x
    sta figure_x
    lda pebble_x + 1
    sta figure_x + 1
    lda pebble_y
    sta figure_y
    lda #SPRITE_PEBBLE
    sta figure_tile
    lda #3
    sta figure_attributes
    jmp put_sprite
@done:
    rts

draw_objects:
    ldx #0
@loop:
    stx object_slot
    lda object_type, x
    beq @next
    lda object_x_low, x
    sta figure_x
    lda object_x_high, x
    sta figure_x + 1
    lda object_y, x
    sta figure_y
    lda object_type, x
    cmp #OBJECT_GEM
    bne @beetle
    ; a gem: centred in its metatile, glinting by turning over every 16 frames
    lda figure_x
    clc
    adc #4
    sta figure_x
    bcc :+
    inc figure_x + 1
:   lda #SPRITE_GEM
    sta figure_tile
    lda frame_counter
    and #16
    asl a
    asl a                   ; ATTRIBUTE_FLIP_X every other 16 frames
    ora #2
    sta figure_attributes
    jsr put_sprite
    jmp @next
@beetle:
    beetle_step_tile {object_x_low, x}
    lda #1
    ldy object_direction, x
    beq :+                  ; the art faces right
    ora #ATTRIBUTE_FLIP_X
:   ldy object_type, x
    cpy #OBJECT_FALLING
    bne :+
    ora #ATTRIBUTE_FLIP_Y
:   sta figure_attributes
    jsr put_figure
@next:
    ldx object_slot
    inx
    cpx #MAX_OBJECTS
    bne @loop
    rts

; The whole sprite page for a frame of play.
build_play_sprites:
    jsr place_marker
    jsr draw_player
    jsr draw_pebble
    jsr draw_objects
    jmp hide_remaining_sprites

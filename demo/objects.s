; Gems and beetles, started from the map as their columns are drawn. Beetles walk half a pixel
; a frame and turn round at walls and at the edges of their ground; they wait while still off
; the right of the screen, where the collision ring does not yet hold their ground.

GEM_POINTS    = 5           ; tens
BEETLE_POINTS = 1           ; hundreds

.segment "BSS"
object_slot:        .res 1
object_screen_x:    .res 2
distance:           .res 2
distance_limit:     .res 1

.segment "CODE"

clear_objects:
    lda #OBJECT_NONE
    ldx #MAX_OBJECTS - 1
:   sta object_type, x
    dex
    bpl :-
    sta pebble_active
    rts

update_objects:
    ldx #MAX_OBJECTS - 1
@loop:
    stx object_slot
    lda object_type, x
    beq @next
    lda object_x_low, x
    sec
    sbc camera_x
    sta object_screen_x
    lda object_x_high, x
    sbc camera_x + 1
    sta object_screen_x + 1
    ; gone past the left edge
    cmp #$FF
    bne :+
    lda object_screen_x
    cmp #$F0
    bcs :+
    lda #OBJECT_NONE
    sta object_type, x
    beq @next
:   lda object_type, x
    cmp #OBJECT_GEM
    bne :+
    jsr update_gem
    jmp @next
:   cmp #OBJECT_BEETLE
    bne :+
    jsr update_beetle
    jmp @next
:   jsr update_falling
@next:
    ldx object_slot
    dex
    bpl @loop
    rts

update_gem:
    lda game_state
    cmp #STATE_PLAYING
    bne @done
    lda #12
    ldy #14
    jsr object_touches_player
    bcs @done
    ldx object_slot
    lda #OBJECT_NONE
    sta object_type, x
    lda #GEM_POINTS
    ldx #DIGIT_TENS
    jsr add_points
    jmp play_gem_sound
@done:
    rts

update_beetle:
    lda object_screen_x + 1
    cmp #1
    bcc :+
    cmp #$FF
    bne @touch              ; still to the right of the screen
:   lda frame_counter
    and #1
    beq @touch
    jsr beetle_step
@touch:
    lda game_state
    cmp #STATE_PLAYING
    bne @done
    lda player_safe_timer
    bne @pebble
    lda #12
    ldy #13
    jsr object_touches_player
    bcs @pebble
    ; coming down on its back beats it; anything else beats the player
    lda player_velocity_y + 1
    bmi @hurt
    ldx object_slot
    lda player_y
    clc
    adc #6
    cmp object_y, x
    bcs @hurt
    jsr beat_beetle
    lda #$FD                ; bounce off
    sta player_velocity_y + 1
    lda #0
    sta player_velocity_y
    rts
@hurt:
    jmp start_dying
@pebble:
    lda pebble_active
    beq @done
    ldx object_slot         ; between the beetle's middle and the pebble's
    lda object_x_low, x
    sec
    sbc pebble_x
    sta distance
    lda object_x_high, x
    sbc pebble_x + 1
    sta distance + 1
    lda distance
    clc
    adc #4
    sta distance
    bcc :+
    inc distance + 1
:
    lda #10
    jsr distance_within
    bcs @done
    ldx object_slot
    lda object_y, x
    clc
    adc #3
    sec
    sbc pebble_y
    jsr set_distance_8
    lda #10
    jsr distance_within
    bcs @done
    lda #0
    sta pebble_active
    jmp beat_beetle
@done:
    rts

; One pixel on, or a turn if a wall or a drop is ahead.
beetle_step:
    ldx object_slot
    lda object_direction, x
    bne :+
    lda #16                 ; the pixel just past its right side
    bne :++
:   lda #<-1
:   sta temp
    ldx #0
    cmp #$80
    bcc :+
    dex
:   stx temp + 1
    ldx object_slot
    lda object_x_low, x
    clc
    adc temp
    sta point_x
    lda object_x_high, x
    adc temp + 1
    sta point_x + 1
    lda object_y, x
    clc
    adc #8
    sta point_y
    jsr solid_at
    bcs @turn
    ldx object_slot
    lda object_y, x
    clc
    adc #17
    sta point_y
    jsr solid_at
    bcc @turn
    ldx object_slot
    lda object_direction, x
    bne @left
    inc object_x_low, x
    bne :+
    inc object_x_high, x
:   rts
@left:
    lda object_x_low, x
    bne :+
    dec object_x_high, x
:   dec object_x_low, x
    rts
@turn:
    ldx object_slot
    lda object_direction, x
    eor #1
    sta object_direction, x
    rts

beat_beetle:
    ldx object_slot
    lda #OBJECT_FALLING
    sta object_type, x
    lda #<-3
    sta object_velocity, x
    lda #BEETLE_POINTS
    ldx #DIGIT_HUNDREDS
    jsr add_points
    jmp play_hit_sound

; Upside down, up a little and then down, faster every other frame, until below the screen.
update_falling:
    ldx object_slot
    lda object_y, x
    clc
    adc object_velocity, x
    sta object_y, x
    lda object_velocity, x
    bmi :+
    lda object_y, x
    cmp #240
    bcc :+
    lda #OBJECT_NONE
    sta object_type, x
    rts
:   lda frame_counter
    and #1
    bne :+
    lda object_velocity, x
    cmp #6
    beq :+
    inc object_velocity, x
:   rts

; Carry clear when the object in object_slot is within A pixels across and Y lines up or down
; of the player (both measured between their top left corners, which line up for 16x16 figures).
object_touches_player:
    pha
    tya
    pha
    ldx object_slot
    lda object_x_low, x
    sec
    sbc player_x
    sta distance
    lda object_x_high, x
    sbc player_x + 1
    sta distance + 1
    pla
    tay
    pla
    jsr distance_within
    bcs @far
    ldx object_slot
    lda object_y, x
    sec
    sbc player_y
    jsr set_distance_8
    tya
    jmp distance_within
@far:
    rts

; distance = A as a signed 8-bit number.
set_distance_8:
    sta distance
    ldx #0
    cmp #$80
    bcc :+
    dex
:   stx distance + 1
    rts

; Carry clear when the signed 16-bit distance lies strictly between -A and A.
distance_within:
    sta distance_limit
    lda distance + 1
    beq @positive
    cmp #$FF
    bne @far
    lda distance
    beq @far
    eor #$FF
    clc
    adc #1
    cmp distance_limit
    rts
@positive:
    lda distance
    cmp distance_limit
    rts
@far:
    sec
    rts

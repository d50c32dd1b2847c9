; The hiker: walks with left and right, jumps with A (higher while A is held), throws a pebble
; with B. Positions: x in world pixels (16 bits), y in screen lines with an 8-bit fraction.

PLAYER_SPEED     = 2
JUMP_VELOCITY    = $FA80    ; -5.5 lines a frame, in 8.8
SHORT_HOP_LIMIT  = $FE      ; releasing A while rising faster than 2 lines a frame cuts the jump
GRAVITY          = $48      ; 0.28 lines a frame, per frame
MAX_FALL         = 6
PIT_LINE         = 228      ; a player whose top passes this line has fallen off the map
PEBBLE_SPEED     = 4
PEBBLE_FRAMES    = 36

.segment "BSS"
respawn_tries:      .res 1

; The player on top of the metatile that holds point_y, at rest; leaves A at 0. A macro rather than a
; routine, so that landing costs the cycles it always did and the frame's sound writes keep their place.
.macro stand_on_point_y
    lda point_y
    and #$F0
    sec
    sbc #16
    sta player_y
    lda #0
    sta player_y_fraction
    sta player_velocity_y
    sta player_velocity_y + 1
.endmacro

.segment "CODE"

update_player:
    jsr player_walk
    jsr player_jump
    jsr player_fall
    jmp player_throw

player_walk:
    lda buttons
    and #BUTTON_RIGHT
    beq :+
    lda #0
    sta player_facing
    lda #PLAYER_SPEED
    jmp move_player_x
:   lda buttons
    and #BUTTON_LEFT
    beq :+
    lda #1
    sta player_facing
    lda #<-PLAYER_SPEED
    jmp move_player_x
:   lda #0
    sta player_walk_timer
    rts

; Moves the player by A pixels (signed) unless a wall or the screen's left edge is in the way.
move_player_x:
    sta temp
    ldx #0
    cmp #$80
    bcc :+
    dex                     ; X = $FF: sign extension
:   stx temp + 1
    clc
    adc player_x
    sta temp + 2            ; the new x
    lda temp + 1
    adc player_x + 1
    sta temp + 3
    ; not past the left edge of the screen
    lda temp + 2
    sec
    sbc camera_x
    lda temp + 3
    sbc camera_x + 1
    bne @blocked
    ; the leading edge: 12 pixels in when going right, 3 when going left
    lda #12
    bit temp
    bpl :+
    lda #3
:   clc
    adc temp + 2
    sta point_x
    lda temp + 3
    adc #0
    sta point_x + 1
    lda player_y
    clc
    adc #2
    sta point_y
    jsr solid_at
    bcs @blocked
    lda player_y
    clc
    adc #14
    sta point_y
    jsr solid_at
    bcs @blocked
    lda temp + 2
    sta player_x
    lda temp + 3
    sta player_x + 1
    inc player_walk_timer
    bne :+
    inc player_walk_timer   ; 0 means standing
:   rts
@blocked:
    lda #0
    sta player_walk_timer
    rts

player_jump:
    lda player_on_ground
    beq @in_air
    lda buttons_pressed
    and #BUTTON_A
    beq @done
    lda #<JUMP_VELOCITY
    sta player_velocity_y
    lda #>JUMP_VELOCITY
    sta player_velocity_y + 1
    lda #0
    sta player_on_ground
    jmp play_jump_sound
@in_air:
    lda buttons
    and #BUTTON_A
    bne @done
    lda player_velocity_y + 1
    bpl @done
    cmp #SHORT_HOP_LIMIT
    bcs @done
    lda #SHORT_HOP_LIMIT
    sta player_velocity_y + 1
    lda #0
    sta player_velocity_y
@done:
    rts

; Gravity, then the move, then the metatiles at the feet (falling) or the head (rising).
player_fall:
    jsr apply_gravity
    lda player_velocity_y + 1
    bmi @rising
    lda player_y
    clc
    adc #16
    sta point_y
    jsr probe_player_width
    bcc @airborne
    stand_on_point_y
    lda #1
    sta player_on_ground
    rts
@rising:
    lda player_y
    sta point_y
    jsr probe_player_width
    bcc @airborne
    lda point_y             ; bumped a head: stop just below the metatile
    and #$F0
    clc
    adc #16
    sta player_y
    lda #0
    sta player_velocity_y
    sta player_velocity_y + 1
@airborne:
    lda #0
    sta player_on_ground
    rts

apply_gravity:
    lda player_velocity_y
    clc
    adc #GRAVITY
    sta player_velocity_y
    lda player_velocity_y + 1
    adc #0
    bmi :+
    cmp #MAX_FALL
    bcc :+
    lda #0
    sta player_velocity_y
    lda #MAX_FALL
:   sta player_velocity_y + 1
    lda player_y_fraction
    clc
    adc player_velocity_y
    sta player_y_fraction
    lda player_y
    adc player_velocity_y + 1
    sta player_y
    rts

; Carry set if x+4 or x+11 of the player, at line point_y, is solid.
probe_player_width:
    lda player_x
    clc
    adc #4
    sta point_x
    lda player_x + 1
    adc #0
    sta point_x + 1
    jsr solid_at
    bcs :+
    lda player_x
    clc
    adc #11
    sta point_x
    lda player_x + 1
    adc #0
    sta point_x + 1
    jsr solid_at
:   rts

player_throw:
    lda buttons_pressed
    and #BUTTON_B
    beq @done
    lda pebble_active
    bne @done
    lda #1
    sta pebble_active
    lda #PEBBLE_FRAMES
    sta pebble_timer
    lda player_facing
    sta pebble_direction
    lda player_y
    sta pebble_y
    ; from the hand on the side the player faces
    lda #8
    ldx player_facing
    beq :+
    lda #0
:   clc
    adc player_x
    sta pebble_x
    lda player_x + 1
    adc #0
    sta pebble_x + 1
    jmp play_throw_sample
@done:
    rts

update_pebble:
    lda pebble_active
    beq @done
    dec pebble_timer
    beq @gone
    lda pebble_direction
    bne @left
    lda pebble_x
    clc
    adc #PEBBLE_SPEED
    sta pebble_x
    bcc @moved
    inc pebble_x + 1
    bne @moved
@left:
    lda pebble_x
    sec
    sbc #PEBBLE_SPEED
    sta pebble_x
    bcs @moved
    dec pebble_x + 1
@moved:
    ; off the screen, or into a wall
    lda pebble_x
    sec
    sbc camera_x
    lda pebble_x + 1
    sbc camera_x + 1
    bne @gone
    lda pebble_x
    clc
    adc #4
    sta point_x
    lda pebble_x + 1
    adc #0
    sta point_x + 1
    lda pebble_y
    clc
    adc #8
    sta point_y
    jsr solid_at
    bcs @gone
@done:
    rts
@gone:
    lda #0
    sta pebble_active
    rts

; After a fall or a beetle: the hiker hops up, turns over and drops off the screen.
start_dying:
    lda #STATE_DYING
    sta game_state
    lda #0
    sta state_timer
    sta player_velocity_y
    lda #$FC
    sta player_velocity_y + 1
    jmp play_death_sound

; Puts the player back on the ground, on the first column ahead (from 48 pixels into the screen)
; that has ground under it and under the two columns after it, so the player does not land at
; the edge of a pit.
RESPAWN_TRIES = 10

respawn_player:
    lda camera_x
    clc
    adc #48
    and #$F0
    sta player_x
    lda camera_x + 1
    adc #0
    sta player_x + 1
    lda #RESPAWN_TRIES
    sta respawn_tries
@try:
    lda #0
    sta temp                ; columns with ground found so far
@ground:
    lda temp
    asl a
    asl a
    asl a
    asl a
    ora #8                  ; the middle of column temp after player_x
    clc
    adc player_x
    sta point_x
    lda player_x + 1
    adc #0
    sta point_x + 1
    lda #LAST_MAP_ROW * 16 + 8
    sta point_y
    jsr solid_at
    bcc @next_column
    inc temp
    lda temp
    cmp #3
    bne @ground
    jmp @found
@next_column:
    lda player_x
    clc
    adc #16
    sta player_x
    bcc :+
    inc player_x + 1
:   dec respawn_tries
    bne @try
@found:
    ; stand on the highest solid metatile of the column
    lda player_x
    clc
    adc #8
    sta point_x
    lda player_x + 1
    adc #0
    sta point_x + 1
    lda #FIRST_MAP_ROW * 16
    sta point_y
:   jsr solid_at
    bcs :+
    lda point_y
    clc
    adc #16
    sta point_y
    cmp #(LAST_MAP_ROW + 1) * 16
    bcc :-
:   stand_on_point_y
    sta player_facing
    lda #1
    sta player_on_ground
    lda #120
    sta player_safe_timer
    rts

; All of the game's memory: zero page, the sprite page, the work RAM and the battery RAM.
; They are declared together and first, so that every file sees the zero-page ones as such.

MAX_OBJECTS = 8

.segment "ZEROPAGE"
nmi_count:          .res 1      ; advanced by every NMI: the main loop waits for it to change
frame_ready:        .res 1      ; 1 when sprites and picture updates for the next frame are complete
temp:               .res 4      ; scratch for any routine that calls nothing else
pointer:            .res 2      ; scratch address for (pointer),y
current_bank:       .res 1      ; the 16 KB program bank now switched in at $8000

buttons:            .res 1      ; held this frame, BUTTON_* bits
buttons_pressed:    .res 1      ; went down this frame

game_state:         .res 1      ; STATE_* below
state_timer:        .res 1
frame_counter:      .res 1

ppu_control:        .res 1      ; $2000 value for the top of the frame (status bar)
ppu_mask:           .res 1      ; $2001 value the NMI writes
split_enabled:      .res 1      ; 1: hold the status bar still and scroll what is below it
split_scroll_x:     .res 1      ; scroll written after the sprite-0 hit
split_control:      .res 1      ; $2000 written after the sprite-0 hit (nametable of the playfield)

camera_x:           .res 2      ; world x of the left screen edge
next_column:        .res 2      ; world column (16 pixels) to be drawn next at the right

point_x:            .res 2      ; world point asked about by solid_at
point_y:            .res 1

player_x:           .res 2      ; world x of the player's left edge
player_y:           .res 1      ; screen line of the player's top
player_y_fraction:  .res 1
player_velocity_y:  .res 2      ; 8.8 signed: fraction byte, then whole pixels
player_facing:      .res 1      ; 0 right, 1 left
player_on_ground:   .res 1
player_walk_timer:  .res 1
player_safe_timer:  .res 1      ; frames of blinking after a respawn, when beetles do no harm
lives:              .res 1

figure_x:           .res 2      ; arguments of put_figure and put_sprite
figure_y:           .res 1
figure_tile:        .res 1
figure_attributes:  .res 1
oam_index:          .res 1
vram_block_low:     .res 1      ; scratch of vram_begin_block
vram_block_control: .res 1

music_timer:        .res 1
music_row:          .res 1      ; row * 4: the offset of the current row in the song
melody_volume:      .res 1
harmony_volume:     .res 1
effect_pointer:     .res 2      ; next frame of the pulse-2 sound effect; high byte 0 when none
pulse1_high_last:   .res 1      ; last $4003 value: rewriting it restarts the waveform (a click)
pulse2_high_last:   .res 1

.segment "OAM"
oam:                .res 256    ; copied to sprite memory by the NMI

.segment "BSS"
vram_buffer:        .res 192    ; picture updates for the next vertical blank (format: see video.s)
vram_length:        .res 1

column_map_left:    .res 256    ; metatiles of ring columns 0-15: index column * 16 + row
column_map_right:   .res 256    ; ring columns 16-31
attribute_shadow:   .res 128    ; the attribute tables of both nametables as last written
column_tiles:       .res 4      ; scratch for one metatile's four tiles

score:              .res 6      ; decimal digits, most significant first
high_score:         .res 6
score_changed:      .res 1
high_score_changed: .res 1
lives_changed:      .res 1

object_type:        .res MAX_OBJECTS    ; OBJECT_* below
object_x_low:       .res MAX_OBJECTS
object_x_high:      .res MAX_OBJECTS
object_y:           .res MAX_OBJECTS
object_direction:   .res MAX_OBJECTS    ; 0 right, 1 left
object_velocity:    .res MAX_OBJECTS    ; falling beetles: signed pixels per frame

pebble_active:      .res 1
pebble_x:           .res 2
pebble_y:           .res 1
pebble_direction:   .res 1
pebble_timer:       .res 1

title_beetle_x:     .res 1
title_beetle_direction: .res 1

; The battery-backed RAM keeps the high score between runs. The signature tells a cartridge that
; has been played before from a fresh one (whose RAM holds whatever the file or the chip held).
.segment "SAVE"
save_signature:     .res 4
save_high_score:    .res 6
save_check:         .res 1

STATE_TITLE     = 0
STATE_PLAYING   = 1
STATE_DYING     = 2
STATE_GAME_OVER = 3

OBJECT_NONE     = 0
OBJECT_GEM      = 1
OBJECT_BEETLE   = 2
OBJECT_FALLING  = 3     ; a beaten beetle, upside down, dropping off the screen

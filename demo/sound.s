; Music and sound effects. The song (music.s, in the music bank) is a list of rows, one every
; MUSIC_TEMPO frames, each with four bytes: melody (pulse 1), harmony (pulse 2), bass (triangle)
; and drum (noise). A note byte is 0 to let the channel go on, NOTE_OFF to silence it, or a note
; number. The pulses get a short volume decay in software; the triangle holds until the next
; note; the drums use the noise channel's own envelope or length counter.
; Effects: pulse 2 plays short frame-by-frame pitch lists and the music leaves it alone while one
; runs; the throw is a sample played through the delta-modulation channel.

MUSIC_TEMPO     = 7
HOLD            = 0
NOTE_OFF        = 1
FIRST_NOTE      = 2         ; note number of C2, the first entry of note_periods

MELODY_DUTY     = %10110000 ; 50% duty, length counter halted, constant volume
MELODY_ATTACK   = 13
MELODY_SUSTAIN  = 8
HARMONY_DUTY    = %01110000 ; 25% duty
HARMONY_ATTACK  = 6
HARMONY_SUSTAIN = 2

DRUM_KICK       = 1
DRUM_SNARE      = 2
DRUM_HAT        = 3

.segment "CODE"

sound_init:
    lda #%00001111          ; both pulses, triangle and noise on; the sample channel idle
    sta SOUND_CHANNELS
    lda #%00001000          ; sweep off; the negate bit keeps low notes from being cut off
    sta PULSE1_SWEEP
    sta PULSE2_SWEEP
    lda #%00110000
    sta PULSE1_CONTROL
    sta PULSE2_CONTROL
    sta NOISE_CONTROL
    lda #$80                ; triangle linear counter 0: silent
    sta TRIANGLE_LINEAR
    lda #$FF
    sta pulse1_high_last
    sta pulse2_high_last
    lda #1
    sta music_timer
    lda #0
    sta music_row
    sta melody_volume
    sta harmony_volume
    sta effect_pointer + 1
    rts

; Once per frame, from the main loop (bank switches are never made in the NMI).
sound_update:
    lda current_bank
    pha
    lda #BANK_MUSIC
    jsr select_bank
    dec music_timer
    bne :+
    lda #MUSIC_TEMPO
    sta music_timer
    jsr play_row
:   lda melody_volume
    cmp #MELODY_SUSTAIN + 1
    bcc :+
    dec melody_volume
:   lda melody_volume
    ora #MELODY_DUTY
    sta PULSE1_CONTROL
    lda effect_pointer + 1
    beq :+
    jsr play_effect_frame
    jmp @done
:   lda harmony_volume
    cmp #HARMONY_SUSTAIN + 1
    bcc :+
    dec harmony_volume
:   lda harmony_volume
    ora #HARMONY_DUTY
    sta PULSE2_CONTROL
@done:
    pla
    jmp select_bank

; X = offset in note_periods of note A.
.macro note_index
    sec
    sbc #FIRST_NOTE
    asl a
    tax
.endmacro

play_row:
    ldy music_row
    lda song, y                 ; melody
    beq @harmony
    cmp #NOTE_OFF
    bne :+
    lda #0
    sta melody_volume
    beq @harmony
:   note_index
    lda note_periods, x
    sta PULSE1_LOW
    lda note_periods + 1, x
    cmp pulse1_high_last
    beq :+
    sta PULSE1_HIGH
    sta pulse1_high_last
:   lda #MELODY_ATTACK
    sta melody_volume
@harmony:
    lda effect_pointer + 1      ; an effect has the channel
    bne @bass
    lda song + 1, y
    beq @bass
    cmp #NOTE_OFF
    bne :+
    lda #0
    sta harmony_volume
    beq @bass
:   note_index
    lda note_periods, x
    sta PULSE2_LOW
    lda note_periods + 1, x
    cmp pulse2_high_last
    beq :+
    sta PULSE2_HIGH
    sta pulse2_high_last
:   lda #HARMONY_ATTACK
    sta harmony_volume
@bass:
    lda song + 2, y
    beq @drum
    cmp #NOTE_OFF
    bne :+
    lda #$80
    sta TRIANGLE_LINEAR
    bne @drum
    ; The triangle sounds an octave below a pulse with the same period: take the entry 12 up.
:   clc
    adc #12
    note_index
    lda #$FF                    ; control flag and the longest linear count: hold the note
    sta TRIANGLE_LINEAR
    lda note_periods, x
    sta TRIANGLE_LOW
    lda note_periods + 1, x
    sta TRIANGLE_HIGH
@drum:
    ldx song + 3, y
    beq @next
    lda drum_control, x
    sta NOISE_CONTROL
    lda drum_period, x
    sta NOISE_PERIOD
    lda drum_length, x
    sta NOISE_LENGTH
@next:
    tya
    clc
    adc #4                      ; 64 rows of 4 bytes: the song loops when this wraps to 0
    sta music_row
    rts

; Starts the pulse-2 effect whose frames are at A (low), X (high).
start_effect:
    sta effect_pointer
    stx effect_pointer + 1
    rts

play_effect_frame:
    ldy #0
    lda (effect_pointer), y
    beq @end
    sta PULSE2_CONTROL
    iny
    lda (effect_pointer), y
    sta PULSE2_LOW
    iny
    lda (effect_pointer), y
    cmp pulse2_high_last
    beq :+
    sta PULSE2_HIGH
    sta pulse2_high_last
:   lda effect_pointer
    clc
    adc #3
    sta effect_pointer
    bcc :+
    inc effect_pointer + 1
:   rts
@end:
    lda #0
    sta effect_pointer + 1
    sta harmony_volume
    lda #HARMONY_DUTY
    sta PULSE2_CONTROL
    rts

.macro effect name
    lda #<name
    ldx #>name
    jsr start_effect
.endmacro

play_jump_sound:
    effect effect_jump
    rts

play_gem_sound:
    effect effect_gem
    rts

play_death_sound:
    effect effect_death
    rts

; A beaten beetle: a burst of low noise, over whatever drum was playing.
play_hit_sound:
    lda #%00000010
    sta NOISE_CONTROL
    lda #$0A
    sta NOISE_PERIOD
    lda #$08
    sta NOISE_LENGTH
    rts

; The throw: a falling "pew" from the sample in the fixed bank. Clearing bit 4 of $4015 before
; setting it restarts the sample even when the last one is still playing.
play_throw_sample:
    lda #$0C                    ; rate 12: 106 cycles a bit, about 16.9 kHz
    sta SAMPLE_RATE
    lda #$40
    sta SAMPLE_LEVEL
    lda #<((throw_sample - $C000) / 64)
    sta SAMPLE_ADDRESS
    lda #THROW_SAMPLE_LENGTH
    sta SAMPLE_LENGTH
    lda #%00001111
    sta SOUND_CHANNELS
    lda #%00011111
    sta SOUND_CHANNELS
    rts

.segment "RODATA"

; Noise settings per drum (index 0 unused): envelope or volume, period, length.
drum_control:   .byte 0, %00000000, %00000001, %00010100
drum_period:    .byte 0, $0D,       $06,       $02
drum_length:    .byte 0, $08,       $08,       $18      ; the hat: volume 4 for one frame

; Effect frames: $4004, $4006, $4007 for one frame each; 0 ends.
effect_jump:
    .repeat 8, frame
        .byte MELODY_DUTY | (9 - frame), <($F0 - frame * 18), >($F0 - frame * 18)
    .endrepeat
    .byte 0

effect_gem:
    .byte HARMONY_DUTY | 10, 84, 0      ; E6
    .byte HARMONY_DUTY | 10, 84, 0
    .byte HARMONY_DUTY | 9,  84, 0
    .repeat 8, frame
        .byte HARMONY_DUTY | (10 - frame), 56, 0   ; B6
    .endrepeat
    .byte 0

effect_death:
    .repeat 20, frame
        .byte MELODY_DUTY | (10 - frame / 2), <($80 + frame * 24), >($80 + frame * 24)
    .endrepeat
    .byte 0

; Tarnwick Trail: the demo cartridge that comes with Tarnwick.
;
; A small side-scrolling game that uses everything the machine offers: an MMC1 board with four
; 16 KB program banks (the title screen, the level and the music each live in a switched bank),
; battery RAM that keeps the high score, a status bar held still by a split at the sprite-0 hit
; while the playfield below it scrolls, 8x16 sprites (flipped when figures turn round or fall),
; a joypad-driven player, a tune on both pulses and the triangle with noise drums, and a sound
; effect played from a sample through the delta-modulation channel.
;
; Files: variables.s (memory), mmc1.s (bank switching), video.s (picture helpers and the update
; buffer), sound.s (music and effects), score.s (score, high score, battery RAM), level.s (the
; level and its streaming), player.s, objects.s, sprites.s (drawing into sprite memory),
; title.s, play.s (game states), tiles.s (the character ROM), music.s and samples.s (data).

.include "hardware.inc"
.include "tile_numbers.inc"

.segment "HEADER"
    .byte "NES", $1A
    .byte 4                 ; program ROM: 4 x 16 KB
    .byte 1                 ; character ROM: 1 x 8 KB
    .byte $12               ; mapper 1 (low nibble in bits 4-7), battery-backed RAM (bit 1)
    .byte $00               ; mapper high nibble 0
    .byte 0, 0, 0, 0, 0, 0, 0, 0

.include "variables.s"
.include "mmc1.s"
.include "video.s"
.include "sound.s"
.include "score.s"
.include "level.s"
.include "player.s"
.include "objects.s"
.include "sprites.s"
.include "title.s"
.include "play.s"
.include "samples.s"
.include "music.s"
.include "tiles.s"

.segment "CODE"

reset:
    sei
    cld
    ldx #$FF
    txs
    inx                     ; X = 0
    stx PPU_CONTROL         ; no NMI until the picture is set up
    stx PPU_MASK
    stx SAMPLE_RATE         ; no interrupt from the sample channel
    stx SOUND_CHANNELS
    bit PPU_STATUS

    ; The picture unit needs two vertical blanks after power-on before it takes writes.
:   bit PPU_STATUS
    bpl :-

    txa
:   sta $0000, x
    sta $0100, x
    sta $0300, x
    sta $0400, x
    sta $0500, x
    sta $0600, x
    sta $0700, x
    inx
    bne :-
    jsr hide_all_sprites

:   bit PPU_STATUS
    bpl :-

    jsr mmc1_init
    jsr sound_init
    jsr load_high_score
    lda #CONTROL_SPRITES_8X16
    sta ppu_control         ; the NMI stays off until the title screen is drawn
    jsr enter_title

main_loop:
    jsr wait_for_nmi
    lda split_enabled
    beq :+
    jsr split_at_status_bar
:   jsr read_joypad
    inc frame_counter
    jsr run_game_state
    jsr sound_update
    lda #1
    sta frame_ready
    jmp main_loop

run_game_state:
    lda game_state
    cmp #STATE_TITLE
    bne :+
    jmp update_title
:   cmp #STATE_PLAYING
    bne :+
    jmp update_playing
:   cmp #STATE_DYING
    bne :+
    jmp update_dying
:   jmp update_game_over

; Waits until the NMI of the next vertical blank has run.
wait_for_nmi:
    lda nmi_count
:   cmp nmi_count
    beq :-
    rts

read_joypad:
    lda buttons
    eor #$FF
    sta temp
    lda #1
    sta JOYPAD1
    lda #0
    sta JOYPAD1
    ldx #8
:   lda JOYPAD1
    lsr a
    rol buttons             ; A ends in bit 7, Right in bit 0
    dex
    bne :-
    lda buttons
    and temp
    sta buttons_pressed
    rts

; The status bar is the top 32 lines. Sprite 0 sits on its last line, so the hit flag rises at the
; end of that line; the scroll and nametable written then apply from the next line down. The NMI
; has already read $2002, so no hit left over from an earlier frame can be seen here. If sprite 0
; is not where it should be the wait gives up after about 18000 cycles rather than hang the game.
split_at_status_bar:
    ldx #0
    ldy #8
:   bit PPU_STATUS
    bvs @hit
    dex
    bne :-
    dey
    bne :-
    rts
@hit:
    lda split_scroll_x
    sta PPU_SCROLL
    lda #0
    sta PPU_SCROLL
    lda split_control
    sta PPU_CONTROL
    rts

nmi:
    pha
    txa
    pha
    tya
    pha
    bit PPU_STATUS          ; clears the vertical-blank flag and any old sprite-0 hit
    lda frame_ready
    beq @picture_done       ; the game is still working on this frame: show the last one again
    lda #0
    sta OAM_ADDRESS
    lda #>oam
    sta OAM_DMA
    jsr flush_vram_buffer
    lda #0
    sta frame_ready
@picture_done:
    ; The top of the frame: the status bar, unscrolled, from nametable 0.
    lda #0
    sta PPU_SCROLL
    sta PPU_SCROLL
    lda ppu_control
    sta PPU_CONTROL
    lda ppu_mask
    sta PPU_MASK
    inc nmi_count
    pla
    tay
    pla
    tax
    pla
irq:
    rti

; Every bank ends with the same few bytes, because an MMC1 may come up with any bank at $C000:
; the reset vector of whichever bank is there runs this, which brings the fixed bank in first.
.macro bank_end
    nop                     ; pads the stub to the ten bytes before the vectors
    sei
    lda #$80
    sta MMC1_CONTROL
    jmp reset
    .word nmi, $FFF0, irq
.endmacro

.segment "STUB0"
    bank_end
.segment "STUB1"
    bank_end
.segment "STUB2"
    bank_end
.segment "STUB3"
    bank_end

; Picture helpers: switching the picture off and on around large drawings, the palette, and the
; update buffer through which the game changes the nametables while the picture is on.
;
; The update buffer holds blocks: address high, address low, control, then the data bytes. The
; control byte is the number of data bytes (1-127), plus $80 for a vertical run (each byte one
; row, 32 bytes further on). A zero high byte ends the buffer. The NMI copies the buffer in the
; vertical blank after the game marks the frame ready, then empties it.

.segment "CODE"

; Turns the picture and the NMI off at the next vertical blank, for drawing whole screens.
rendering_off:
    bit ppu_control         ; at power-on the NMI is not running yet: nothing to wait for
    bpl :+
    jsr wait_for_nmi
:
    lda #CONTROL_SPRITES_8X16
    sta ppu_control
    sta PPU_CONTROL
    lda #0
    sta ppu_mask
    sta PPU_MASK
    sta split_enabled
    rts

; Turns NMI and picture back on; the NMI of the next vertical blank shows the prepared sprites.
rendering_on:
    lda #CONTROL_NMI | CONTROL_SPRITES_8X16
    sta ppu_control
    bit PPU_STATUS          ; so that enabling the NMI does not fire one at once
    sta PPU_CONTROL
    lda #MASK_SHOW_ALL
    sta ppu_mask
    lda #1
    sta frame_ready
    jmp wait_for_nmi

hide_all_sprites:
    lda #$F0                ; lines 240 and below are never drawn
    ldx #0
:   sta oam, x
    inx
    bne :-
    rts

; Fills both nametables ($2000 and $2400 with vertical mirroring) and their attributes with 0.
clear_nametables:
    lda #$20
    sta PPU_ADDRESS
    lda #$00
    sta PPU_ADDRESS
    ldy #8
    tax
:   sta PPU_DATA
    inx
    bne :-
    dey
    bne :-
    rts

; Loads the 32 palette entries from (pointer). The backdrop is entry 0; the entries at 16, 4, 8,
; ... of the table repeat it, because a write to $3F10 sets the shared backdrop too.
load_palette:
    lda #$3F
    sta PPU_ADDRESS
    lda #$00
    sta PPU_ADDRESS
    ldy #0
:   lda (pointer), y
    sta PPU_DATA
    iny
    cpy #32
    bne :-
    rts

; Draws a list of horizontal blocks from (pointer) straight into the nametables, in the update
; buffer's format without the vertical bit. Only while the picture is off.
draw_blocks:
    ldy #0
@block:
    lda (pointer), y
    beq @done
    sta PPU_ADDRESS
    iny
    lda (pointer), y
    sta PPU_ADDRESS
    iny
    lda (pointer), y
    tax
    iny
@byte:
    lda (pointer), y
    sta PPU_DATA
    iny
    dex
    bne @byte
    tya                     ; move the pointer on, so that no list is limited to 256 bytes
    clc
    adc pointer
    sta pointer
    bcc :+
    inc pointer + 1
:   ldy #0
    beq @block
@done:
    rts

; Starts a block in the update buffer: A = address high, X = address low, Y = control byte.
; Returns in X the buffer index of the first data byte; end the block with vram_end_block.
vram_begin_block:
    sty vram_block_control
    stx vram_block_low
    ldx vram_length
    sta vram_buffer, x
    lda vram_block_low
    sta vram_buffer + 1, x
    lda vram_block_control
    sta vram_buffer + 2, x
    inx
    inx
    inx
    rts

; X = buffer index after the block's last data byte.
vram_end_block:
    lda #0
    sta vram_buffer, x
    stx vram_length
    rts

flush_vram_buffer:
    ldx #0
@block:
    lda vram_buffer, x
    beq @done
    sta PPU_ADDRESS
    lda vram_buffer + 1, x
    sta PPU_ADDRESS
    lda vram_buffer + 2, x
    tay
    lda ppu_control
    cpy #$80
    bcc :+
    ora #CONTROL_STEP_32
:   sta PPU_CONTROL
    tya
    and #$7F
    tay
    inx
    inx
    inx
@byte:
    lda vram_buffer, x
    sta PPU_DATA
    inx
    dey
    bne @byte
    beq @block
@done:
    lda #0
    sta vram_length
    sta vram_buffer
    rts

; The level: a map of 128 columns of 16x16 metatiles, rows 2-14 of the screen (rows 0-1 are the
; status bar), kept in the level bank and drawn a column at a time into the two nametables as the
; camera moves right. It repeats without end: column 128 is column 0 again.
;
; Map characters: '.' sky, '#' grass, '=' earth, 'B' bricks, '(' ')' a cloud, 'b' a bush,
; '*' a gem and 'e' a beetle (both drawn on sky; they become objects when their column arrives).
; Grass, earth and bricks are solid.
;
; Each drawn column also goes into the collision ring: the metatiles of the last 32 columns,
; which covers the 17 on screen and those about to come.

LEVEL_COLUMNS    = 128
LEVEL_BLOCK_SIZE = 13 * 64  ; one block: 13 rows of 64 columns
FIRST_MAP_ROW    = 2
LAST_MAP_ROW     = 14
COLUMNS_AHEAD    = 17       ; columns drawn beyond the camera's first one (16 on screen + 1)

METATILE_SKY     = 0

.segment "BSS"
stream_ring:        .res 1      ; ring slot 0-31 of the column being drawn
stream_metatiles:   .res 16     ; its metatile per row
stream_row:         .res 1      ; map row being read, spawned into or sent
stream_shift:       .res 1
stream_value:       .res 1
stream_mask:        .res 1
stream_address_low: .res 1
stream_address_high:.res 1

.segment "RODATA"

; Metatile m is drawn with tiles 4m (top left), 4m+1 (top right), 4m+2 and 4m+3 (bottom).
metatile_characters: .byte ".#=B()b"
METATILE_COUNT = 7
metatile_palette:    .byte 0, 1, 1, 2, 3, 3, 1
metatile_solid:      .byte 0, 1, 1, 1, 0, 0, 0

.segment "CODE"

; Draws world column next_column (update buffer, collision ring, objects) and moves on to the next.
stream_column:
    lda next_column
    and #31
    sta stream_ring
    lda current_bank
    pha
    lda #BANK_LEVEL
    jsr select_bank
    lda next_column
    and #63
    clc
    adc #<level_map
    sta pointer
    lda #>level_map
    adc #0
    sta pointer + 1
    lda next_column
    and #64
    beq :+
    lda pointer
    clc
    adc #<LEVEL_BLOCK_SIZE
    sta pointer
    lda pointer + 1
    adc #>LEVEL_BLOCK_SIZE
    sta pointer + 1
:   ldx #FIRST_MAP_ROW
@read_row:
    ldy #0
    lda (pointer), y
    stx stream_row
    jsr metatile_of_character
    ldx stream_row
    sta stream_metatiles, x
    lda pointer
    clc
    adc #64
    sta pointer
    bcc :+
    inc pointer + 1
:   inx
    cpx #LAST_MAP_ROW + 1
    bne @read_row
    pla
    jsr select_bank

    jsr store_column_in_ring
    jsr queue_column_tiles
    jsr queue_column_attributes
    inc next_column
    bne :+
    inc next_column + 1
:   rts

; A = a map character -> A = its metatile. Gems and beetles are started as objects here, in
; row stream_row of the column, and leave sky behind.
metatile_of_character:
    ldy #METATILE_COUNT - 1
:   cmp metatile_characters, y
    beq @found
    dey
    bpl :-
    cmp #'*'
    bne :+
    lda #OBJECT_GEM
    jsr spawn_in_column
    lda #METATILE_SKY
    rts
:   cmp #'e'
    bne :+
    lda #OBJECT_BEETLE
    jsr spawn_in_column
:   lda #METATILE_SKY
    rts
@found:
    tya
    rts

; Starts an object of type A at row stream_row of column next_column, if a slot is free.
spawn_in_column:
    ldy #MAX_OBJECTS - 1
:   ldx object_type, y
    beq @free
    dey
    bpl :-
    rts
@free:
    sta object_type, y
    lda stream_row
    asl a
    asl a
    asl a
    asl a
    sta object_y, y
    ; x = column * 16
    lda next_column
    asl a
    asl a
    asl a
    asl a
    sta object_x_low, y
    lda next_column + 1
    asl a
    asl a
    asl a
    asl a
    sta temp
    lda next_column
    lsr a
    lsr a
    lsr a
    lsr a
    ora temp
    sta object_x_high, y
    lda #1
    sta object_direction, y     ; beetles set off towards the player
    lda #0
    sta object_velocity, y
    rts

store_column_in_ring:
    lda stream_ring
    and #15
    asl a
    asl a
    asl a
    asl a
    tax
    ldy #0
    lda stream_ring
    cmp #16
    bcs @right
:   lda stream_metatiles, y
    sta column_map_left, x
    inx
    iny
    cpy #16
    bne :-
    rts
@right:
:   lda stream_metatiles, y
    sta column_map_right, x
    inx
    iny
    cpy #16
    bne :-
    rts

; Sets stream_address_* to the nametable address of row 4 (the first map tile row) of the ring
; slot's left tile column: $2080 in nametable 0, $2480 in nametable 1.
stream_column_address:
    lda stream_ring
    and #15
    asl a
    ora #$80
    sta stream_address_low
    lda stream_ring
    and #16
    lsr a
    lsr a                   ; 4 for the second nametable
    ora #$20
    sta stream_address_high
    rts

queue_column_tiles:
    jsr stream_column_address
    lda #0                  ; 0: the left tiles of each metatile, 1: the right ones
    sta stream_value
@half:
    lda stream_address_low
    ora stream_value
    tax
    lda stream_address_high
    ldy #$80 | ((LAST_MAP_ROW - FIRST_MAP_ROW + 1) * 2)
    jsr vram_begin_block
    ldy #FIRST_MAP_ROW
:   lda stream_metatiles, y
    asl a
    asl a
    ora stream_value        ; top tile
    sta vram_buffer, x
    ora #2                  ; bottom tile
    sta vram_buffer + 1, x
    inx
    inx
    iny
    cpy #LAST_MAP_ROW + 1
    bne :-
    jsr vram_end_block
    inc stream_value
    lda stream_value
    cmp #2
    bne @half
    rts

; Each attribute byte colours 2x2 metatiles; the column's metatiles set the quarter of their
; own byte in the shadow copy, then the seven bytes of the column below the status bar are sent.
queue_column_attributes:
    ldy #FIRST_MAP_ROW
@row:
    ; shift of the metatile's two bits: 4 for odd rows, +2 for odd columns
    tya
    and #1
    asl a
    asl a
    sta stream_shift
    lda stream_ring
    and #1
    asl a
    ora stream_shift
    sta stream_shift
    ldx stream_metatiles, y
    lda metatile_palette, x
    sta stream_value
    lda #3
    sta stream_mask
    ldx stream_shift
    beq @shifted
:   asl stream_value
    asl stream_mask
    dex
    bne :-
@shifted:
    jsr attribute_index     ; X = shadow index for row Y of the ring slot
    lda stream_mask
    eor #$FF
    and attribute_shadow, x
    ora stream_value
    sta attribute_shadow, x
    iny
    cpy #LAST_MAP_ROW + 1
    bne @row

    lda #FIRST_MAP_ROW      ; attribute rows 1-7: map rows 2-3, 4-5, ... 14
    sta stream_row
@send:
    ldy stream_row
    jsr attribute_index
    stx stream_value
    txa
    and #63
    ora #$C0                ; $23C0 + row * 8 + column, or $27C0 + ... in nametable 1
    tax
    lda stream_address_high
    ora #$03
    ldy #1
    jsr vram_begin_block
    ldy stream_value
    lda attribute_shadow, y
    sta vram_buffer, x
    inx
    jsr vram_end_block
    lda stream_row
    clc
    adc #2
    sta stream_row
    cmp #LAST_MAP_ROW + 1
    bcc @send
    rts

; X = attribute_shadow index of map row Y in the current ring slot: nametable * 64 + (row / 2) * 8
; + (column in nametable / 2).
attribute_index:
    tya
    lsr a
    asl a
    asl a
    asl a
    sta temp
    lda stream_ring
    and #15
    lsr a
    ora temp
    sta temp
    lda stream_ring
    and #16
    asl a
    asl a                   ; 64 for the second nametable
    ora temp
    tax
    rts

.segment "LEVEL"

level_map:
; columns 0-63
    .byte "................................................................"  ; row 2
    .byte "......()....................().......................()........."  ; row 3
    .byte "..................().....................()....................("  ; row 4
    .byte "................................................................"  ; row 5
    .byte "................................................................"  ; row 6
    .byte "................................................................"  ; row 7
    .byte ".............................................*.*................"  ; row 8
    .byte "..........*.*.*............*.*..............BBBBB............*.."  ; row 9
    .byte ".........BBBBB............BBBB..............................BBBB"  ; row 10
    .byte ".....................*............e.....*.........###..........."  ; row 11
    .byte "...b............e............b..#####.b......e.###===......b...."  ; row 12
    .byte "####################...#########=====###..#####======###..######"  ; row 13
    .byte "====================...=================..==============..======"  ; row 14
; columns 64-127
    .byte "................................................................"  ; row 2
    .byte "......()...........................().....................()...."  ; row 3
    .byte ")...................()...........................()............."  ; row 4
    .byte "................................................................"  ; row 5
    .byte "................................................................"  ; row 6
    .byte "................................................................"  ; row 7
    .byte ".............*.*................................................"  ; row 8
    .byte "............BBBBB............................*.*.*.............."  ; row 9
    .byte "..............................##.*.##.......BBBBBB.............."  ; row 10
    .byte "............................##==...==##........................."  ; row 11
    .byte "..*.e.....######..e..b..e.##====...====##b.e....e.......*.*.e.b."  ; row 12
    .byte "#######...======##########======...======###########...#########"  ; row 13
    .byte "=======...======================...=================...========="  ; row 14

.segment "BSS"
point_row:          .res 1

.segment "CODE"

; Carry set when the metatile at world point (point_x, point_y) is solid. Points above the map
; (the status bar) or below the screen are open. The collision ring holds column c at ring slot
; c & 31, so the slot's index is (x & $F0) + row and bit 8 of x picks the half.
solid_at:
    lda point_y
    cmp #240
    bcs @open
    lsr a
    lsr a
    lsr a
    lsr a
    cmp #FIRST_MAP_ROW
    bcc @open
    sta point_row
    lda point_x
    and #$F0
    ora point_row
    tax
    lda point_x + 1
    lsr a
    bcs @right
    ldy column_map_left, x
    lda metatile_solid, y
    lsr a                   ; bit 0 into carry
    rts
@right:
    ldy column_map_right, x
    lda metatile_solid, y
    lsr a
    rts
@open:
    clc
    rts

; Streams the columns the camera is about to reach. Returns with carry set if one was drawn.
stream_ahead:
    lda camera_x + 1
    asl a
    asl a
    asl a
    asl a
    sta temp
    lda camera_x
    lsr a
    lsr a
    lsr a
    lsr a
    ora temp                ; low byte of the camera's column
    sta temp
    lda next_column
    sec
    sbc temp
    cmp #COLUMNS_AHEAD + 1
    bcs @done
    jsr stream_column
    sec
    rts
@done:
    clc
    rts

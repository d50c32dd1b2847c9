; The MMC1 takes its registers one bit at a time: five writes, bit 0 of each, lowest bit first.
; Any write with bit 7 set empties the shift register and puts the board back into its power-on
; program mode (16 KB banks, $8000 switched, $C000 fixed to the last bank).

BANK_TITLE = 0      ; title screen layout and texts
BANK_LEVEL = 1      ; the level map
BANK_MUSIC = 2      ; the song and its note periods

.macro mmc1_write register
    sta register
    lsr a
    sta register
    lsr a
    sta register
    lsr a
    sta register
    lsr a
    sta register
.endmacro

.segment "CODE"

mmc1_init:
    lda #$80
    sta MMC1_CONTROL
    ; Control %01110: vertical mirroring (the two nametables side by side, for horizontal
    ; scrolling), 16 KB program banks with $8000 switched, one 8 KB character bank.
    lda #%01110
    mmc1_write MMC1_CONTROL
    lda #0
    mmc1_write MMC1_CHR0
    lda #BANK_TITLE
    ; falls through

; Switches program bank A in at $8000. Bit 4 stays clear, which keeps the battery RAM enabled.
select_bank:
    sta current_bank
    mmc1_write MMC1_PRG
    rts

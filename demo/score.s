; Score and high score as six decimal digits, one byte each, most significant first (no decimal
; mode: the digits are carried by hand). The high score lives in the battery RAM as well, with
; a signature and a check byte, so that a new cartridge (or a damaged file) starts from zero.

DIGIT_TENS     = 4
DIGIT_HUNDREDS = 3

.segment "CODE"

save_signature_text:
    .byte "TARN"

; Takes the high score from the battery RAM, or starts one there on first use.
load_high_score:
    ldx #3
:   lda save_signature, x
    cmp save_signature_text, x
    bne @fresh
    dex
    bpl :-
    jsr high_score_check
    cmp save_check
    bne @fresh
    ldx #5
:   lda save_high_score, x
    cmp #10
    bcs @fresh
    sta high_score, x
    dex
    bpl :-
    rts
@fresh:
    lda #0
    ldx #5
:   sta high_score, x
    dex
    bpl :-
    jsr store_high_score
    ldx #3
:   lda save_signature_text, x
    sta save_signature, x
    dex
    bpl :-
    rts

; Copies high_score into the battery RAM with its check byte.
store_high_score:
    ldx #5
:   lda high_score, x
    sta save_high_score, x
    dex
    bpl :-
    jsr high_score_check
    sta save_check
    rts

; A = the check byte of the digits in save_high_score.
high_score_check:
    lda #$5A
    ldx #5
:   clc
    adc save_high_score, x
    dex
    bpl :-
    eor #$A5
    rts

clear_score:
    lda #0
    ldx #5
:   sta score, x
    dex
    bpl :-
    lda #1
    sta score_changed
    rts

; Adds A (0-9) to digit X of the score and carries; a new best score becomes the high score.
add_points:
    clc
    adc score, x
@carry:
    cmp #10
    bcc @store
    sbc #10                 ; carry is set here
    sta score, x
    dex
    bmi @top                ; past 999999: the score stays at its top
    lda score, x
    adc #0                  ; adds the carry
    jmp @carry
@top:
    lda #9
    ldx #5
:   sta score, x
    dex
    bpl :-
    bmi @changed
@store:
    sta score, x
@changed:
    lda #1
    sta score_changed
    ; compare with the high score, digit by digit from the top
    ldx #0
:   lda score, x
    cmp high_score, x
    bcc @done               ; lower at the first difference
    bne @new_best
    inx
    cpx #6
    bne :-
@done:
    rts
@new_best:
    ldx #5
:   lda score, x
    sta high_score, x
    dex
    bpl :-
    lda #1
    sta high_score_changed
    jmp store_high_score

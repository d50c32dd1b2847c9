; Sample data for the delta-modulation channel. It must lie at $C000 or above, on a 64-byte
; boundary, so it sits at the very start of the fixed bank.
;
; Each bit moves the output level by 2: up for a 1, down for a 0. A byte of $FF climbs 16 levels
; and a byte of $00 falls 16, so runs of whole bytes make a wave whatever order the bits of a
; byte are played in. Runs of 1, 2, 3, 4 and 5 bytes make a tone that falls over five steps.

.segment "SAMPLES"

throw_sample:
    .repeat 6
        .byte $FF, $00
    .endrepeat
    .repeat 5
        .byte $FF, $FF, $00, $00
    .endrepeat
    .repeat 4
        .byte $FF, $FF, $FF, $00, $00, $00
    .endrepeat
    .repeat 4
        .byte $FF, $FF, $FF, $FF, $00, $00, $00, $00
    .endrepeat
    .repeat 3
        .byte $FF, $FF, $FF, $FF, $FF, $00, $00, $00, $00, $00
    .endrepeat
throw_sample_end:
    ; $AA and $55 keep the level where it is, again in either bit order, up to the length the
    ; channel can be told (16 * n + 1 bytes).
    .repeat (16 - ((throw_sample_end - throw_sample - 1) .mod 16)) .mod 16
        .byte $AA
    .endrepeat

THROW_SAMPLE_LENGTH = (throw_sample_end - throw_sample + 14) / 16  ; the $4013 value

; The song: 64 rows, one every MUSIC_TEMPO frames (an eighth note at about 128 beats a minute),
; looping. Four bars of C, A minor, F and G, then the same chords with a second melody.
; Columns: melody (pulse 1), harmony (pulse 2, an arpeggio), bass (triangle), drum (noise).
; Bass notes are written at the pitch they sound.

; Note numbers C2 ... B6: FIRST_NOTE + 12 * (octave - 2) + semitone. "S" is a sharp.
.repeat 5, octave
    .ident(.sprintf("C%d",  octave + 2)) = FIRST_NOTE + octave * 12 + 0
    .ident(.sprintf("CS%d", octave + 2)) = FIRST_NOTE + octave * 12 + 1
    .ident(.sprintf("D%d",  octave + 2)) = FIRST_NOTE + octave * 12 + 2
    .ident(.sprintf("DS%d", octave + 2)) = FIRST_NOTE + octave * 12 + 3
    .ident(.sprintf("E%d",  octave + 2)) = FIRST_NOTE + octave * 12 + 4
    .ident(.sprintf("F%d",  octave + 2)) = FIRST_NOTE + octave * 12 + 5
    .ident(.sprintf("FS%d", octave + 2)) = FIRST_NOTE + octave * 12 + 6
    .ident(.sprintf("G%d",  octave + 2)) = FIRST_NOTE + octave * 12 + 7
    .ident(.sprintf("GS%d", octave + 2)) = FIRST_NOTE + octave * 12 + 8
    .ident(.sprintf("A%d",  octave + 2)) = FIRST_NOTE + octave * 12 + 9
    .ident(.sprintf("AS%d", octave + 2)) = FIRST_NOTE + octave * 12 + 10
    .ident(.sprintf("B%d",  octave + 2)) = FIRST_NOTE + octave * 12 + 11
.endrepeat

___   = HOLD
OFF   = NOTE_OFF
KICK  = DRUM_KICK
SNARE = DRUM_SNARE
HAT   = DRUM_HAT

.macro row melody, harmony, bass, drum
    .byte melody, harmony, bass, drum
.endmacro

; One bar: eight eighths of melody over a chord. Pulse 2 plays the chord as an arpeggio (root, third,
; fifth, third, twice); the triangle plays the bass root on the first beat and its fifth on the third,
; each let go an eighth before the next; the drums play kick, hat, snare, hat, with `fill_6` and
; `fill_8` on the sixth and eighth eighths when given (nothing and a hat otherwise).
.macro bar root, third, fifth, bass_root, bass_fifth, m1, m2, m3, m4, m5, m6, m7, m8, fill_6, fill_8
    row m1, root,  bass_root,  KICK
    row m2, third, ___,        ___
    row m3, fifth, ___,        HAT
    row m4, third, OFF,        ___
    row m5, root,  bass_fifth, SNARE
    .ifblank fill_6
        row m6, third, ___, ___
    .else
        row m6, third, ___, fill_6
    .endif
    row m7, fifth, ___, HAT
    .ifblank fill_8
        row m8, third, OFF, HAT
    .else
        row m8, third, OFF, fill_8
    .endif
.endmacro

.segment "MUSIC"

; Pulse timer values for C2 ... B6: 1789773 / (16 * frequency) - 1, equal temperament, A4 = 440.
note_periods:
    .word 1709, 1613, 1523, 1437, 1356, 1280, 1208, 1140, 1076, 1016,  959,  905  ; octave 2
    .word  854,  806,  761,  718,  678,  640,  604,  570,  538,  507,  479,  452  ; octave 3
    .word  427,  403,  380,  359,  338,  319,  301,  284,  268,  253,  239,  225  ; octave 4
    .word  213,  201,  189,  179,  169,  159,  150,  142,  134,  126,  119,  112  ; octave 5
    .word  106,  100,   94,   89,   84,   79,   75,   70,   66,   63,   59,   56  ; octave 6

song:
    ;    chord         bass     melody                                      drum fills
    bar  C4, E4, G4,   C3, G2,  E5, ___, G5, ___, C6, ___, G5,  E5           ; C
    bar  A3, C4, E4,   A2, E2,  A5, ___, G5, ___, E5, ___, C5,  ___          ; A minor
    bar  F3, A3, C4,   F2, C3,  F5, ___, A5, ___, C6, ___, A5,  F5           ; F
    bar  G3, B3, D4,   G2, D3,  G5, ___, B5, ___, D6, ___, B5,  ___, ___, KICK   ; G

    bar  C4, E4, G4,   C3, G2,  C6, ___, B5, ___, G5, ___, E5,  ___          ; C, second melody
    bar  A3, C4, E4,   A2, E2,  A5, ___, C6, ___, E6, ___, C6,  ___          ; A minor
    bar  F3, A3, C4,   F2, C3,  F5, ___, E5, ___, D5, ___, C5,  ___          ; F
    bar  G3, B3, D4,   G2, D3,  D5, ___, E5, F5,  G5, ___, OFF, ___, SNARE, SNARE   ; G, leading back
song_end:

.assert song_end - song = 256, error, "the song must be 64 rows: its row offset wraps at 256"

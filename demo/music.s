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

.segment "MUSIC"

; Pulse timer values for C2 ... B6: 1789773 / (16 * frequency) - 1, equal temperament, A4 = 440.
note_periods:
    .word 1709, 1613, 1523, 1437, 1356, 1280, 1208, 1140, 1076, 1016,  959,  905  ; octave 2
    .word  854,  806,  761,  718,  678,  640,  604,  570,  538,  507,  479,  452  ; octave 3
    .word  427,  403,  380,  359,  338,  319,  301,  284,  268,  253,  239,  225  ; octave 4
    .word  213,  201,  189,  179,  169,  159,  150,  142,  134,  126,  119,  112  ; octave 5
    .word  106,  100,   94,   89,   84,   79,   75,   70,   66,   63,   59,   56  ; octave 6

song:
    ;    melody harmony bass   drum
    row  E5,    C4,     C3,    KICK     ; C
    row  ___,   E4,     ___,   ___
    row  G5,    G4,     ___,   HAT
    row  ___,   E4,     OFF,   ___
    row  C6,    C4,     G2,    SNARE
    row  ___,   E4,     ___,   ___
    row  G5,    G4,     ___,   HAT
    row  E5,    E4,     OFF,   HAT

    row  A5,    A3,     A2,    KICK     ; A minor
    row  ___,   C4,     ___,   ___
    row  G5,    E4,     ___,   HAT
    row  ___,   C4,     OFF,   ___
    row  E5,    A3,     E2,    SNARE
    row  ___,   C4,     ___,   ___
    row  C5,    E4,     ___,   HAT
    row  ___,   C4,     OFF,   HAT

    row  F5,    F3,     F2,    KICK     ; F
    row  ___,   A3,     ___,   ___
    row  A5,    C4,     ___,   HAT
    row  ___,   A3,     OFF,   ___
    row  C6,    F3,     C3,    SNARE
    row  ___,   A3,     ___,   ___
    row  A5,    C4,     ___,   HAT
    row  F5,    A3,     OFF,   HAT

    row  G5,    G3,     G2,    KICK     ; G
    row  ___,   B3,     ___,   ___
    row  B5,    D4,     ___,   HAT
    row  ___,   B3,     OFF,   ___
    row  D6,    G3,     D3,    SNARE
    row  ___,   B3,     ___,   ___
    row  B5,    D4,     ___,   HAT
    row  ___,   B3,     OFF,   KICK

    row  C6,    C4,     C3,    KICK     ; C, second melody
    row  ___,   E4,     ___,   ___
    row  B5,    G4,     ___,   HAT
    row  ___,   E4,     OFF,   ___
    row  G5,    C4,     G2,    SNARE
    row  ___,   E4,     ___,   ___
    row  E5,    G4,     ___,   HAT
    row  ___,   E4,     OFF,   HAT

    row  A5,    A3,     A2,    KICK     ; A minor
    row  ___,   C4,     ___,   ___
    row  C6,    E4,     ___,   HAT
    row  ___,   C4,     OFF,   ___
    row  E6,    A3,     E2,    SNARE
    row  ___,   C4,     ___,   ___
    row  C6,    E4,     ___,   HAT
    row  ___,   C4,     OFF,   HAT

    row  F5,    F3,     F2,    KICK     ; F
    row  ___,   A3,     ___,   ___
    row  E5,    C4,     ___,   HAT
    row  ___,   A3,     OFF,   ___
    row  D5,    F3,     C3,    SNARE
    row  ___,   A3,     ___,   ___
    row  C5,    C4,     ___,   HAT
    row  ___,   A3,     OFF,   HAT

    row  D5,    G3,     G2,    KICK     ; G, leading back to the start
    row  ___,   B3,     ___,   ___
    row  E5,    D4,     ___,   HAT
    row  F5,    B3,     OFF,   ___
    row  G5,    G3,     D3,    SNARE
    row  ___,   B3,     ___,   SNARE
    row  OFF,   D4,     ___,   HAT
    row  ___,   B3,     OFF,   SNARE
song_end:

.assert song_end - song = 256, error, "the song must be 64 rows: its row offset wraps at 256"

; Counts its own starts in battery RAM: $6000 holds the number of starts, $6001-$6003 the letters "RUN"
; once it has started at least once, and $7FFF the last byte of the RAM, $5A.
.include "console.inc"

nrom_header %00000010   ; horizontal mirroring, battery-backed RAM at $6000-$7FFF

START_COUNT = $6000
SIGNATURE   = $6001
LAST_BYTE   = $7FFF

.segment "CODE"
reset:
    console_start
    inc START_COUNT
    ldx #2
copy_signature:
    lda signature, x
    sta SIGNATURE, x
    dex
    bpl copy_signature
    lda #$5A
    sta LAST_BYTE
forever:
    jmp forever

nothing:
    rti

.segment "RODATA"
signature: .byte "RUN"

.segment "VECTORS"
    .word nothing, reset, nothing

; Stops the CPU: writes the jamming opcode $F2 to RAM at $0300 and jumps there, with the NMI on, so that
; vertical blanks go on calling the NMI handler, whose RTI comes back to the stopped opcode every frame.
; The handler counts the frames in $10.
.include "console.inc"

nrom_header 0

STOPPED_AT = $0300
JAM        = $F2
FRAMES     = $10

.segment "CODE"
reset:
    console_start
    lda #JAM
    sta STOPPED_AT
    lda #%10000000      ; NMI on
    sta PPU_CONTROL
    jmp STOPPED_AT

nmi:
    inc FRAMES
irq:
    rti

.segment "VECTORS"
    .word nmi, reset, irq

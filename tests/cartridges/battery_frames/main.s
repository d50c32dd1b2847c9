; Changes its battery RAM every frame: each vertical blank adds one to the frame count at $6000-$6001
; (low byte first) and stores joypad 1's buttons at $6002 and joypad 2's at $6003, A in bit 0 up to Right
; in bit 7. Each start adds one to the start count at $0300, in RAM that power leaves cleared and the
; reset button keeps.
.include "console.inc"

nrom_header %00000010   ; horizontal mirroring, battery-backed RAM at $6000-$7FFF

FRAME_COUNT = $6000
BUTTONS     = $6002
BUTTONS2    = $6003
START_COUNT = $0300

.segment "CODE"
reset:
    console_start
    inc START_COUNT
    lda #%10000000
    sta PPU_CONTROL
forever:
    jmp forever

; The main loop keeps nothing in the registers, so the handler need not save them.
nmi:
    inc FRAME_COUNT
    bne counted
    inc FRAME_COUNT + 1
counted:
    read_joypad BUTTONS
    read_joypad BUTTONS2, JOYPAD2
    rti

nothing:
    rti

.segment "VECTORS"
    .word nmi, reset, nothing

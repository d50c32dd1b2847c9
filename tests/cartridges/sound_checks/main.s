; The sound unit seen by a program: first its registers and interrupts, measured with the CPU and
; written into `results`, then sounds for a recording, each in frames of its own.
;
; results (from $0300), four bytes per interrupt measurement: the count of a 13-cycle loop run until the
; interrupt handler has run (low, high; COUNT_LIMIT x 256 when none came), then the handler's two reads of
; $4015:
;   0  4-step sequence: the frame interrupt
;   4  5-step sequence: none
;   8  4-step with the interrupt inhibited: none
;  12  a 17-byte sample with its interrupt on, fetched at the fastest rate
;  16  two $4015 reads after a frame interrupt raised while interrupts were masked
;  18  the count of a 16-cycle loop reading $4015 until a length of 2 half frames has run out (low, high)
; results_done ($02FF) is DONE_MARK once they are written.
;
; Then, counting frames from the NMI (frame_count) with interrupts masked:
;   20- 39  the one-byte sample $0F started every fourth frame, the counter at 64 (low bit first: 4 up, 4 down)
;   40- 49  pulse 1 at timer 7: muted                50- 59  timer 8: sounds
;   60- 69  timer $3FF, shift 0: sounds              70- 79  timer $400, shift 0: muted
;   80- 89  timer $555, shift 1: sounds              90- 99  timer $556, shift 1: muted
;  100-119  pulse 1 at timer $100 after one negated sweep step of shift 1: timer $7F
;  120-139  pulse 2 the same: timer $80
;  140-     silence
.include "console.inc"

nrom_header 0

results      = $0300
results_done = $02FF
DONE_MARK    = $D0
COUNT_LIMIT  = 20           ; 20 x 256 iterations of 13 cycles: more than two frames
SOUND_STATUS = $4015
FRAME_COUNTER = $4017

.segment "ZEROPAGE"
frame_count:  .res 1
irq_count:    .res 1
result_count: .res 1
loops:        .res 2
first_read:   .res 1
second_read:  .res 1

.segment "SAMPLES"
one_byte_sample:
    .byte $0F
seventeen_bytes:
    .res 17, $55

.segment "CODE"
reset:
    console_start
    lda #$40                ; no frame interrupt while the checks are set up
    sta FRAME_COUNTER
    lda SOUND_STATUS        ; acknowledges one raised since power-on
    lda #64
    sta $4011               ; the delta counter mid-range, long before the recording needs it
    lda #%10000000
    sta PPU_CONTROL         ; frames counted from here

    lda #$00                ; 4 steps, interrupt allowed
    jsr measure_frame_interrupt
    lda #$80                ; 5 steps
    jsr measure_frame_interrupt
    lda #$40                ; interrupt inhibited
    jsr measure_frame_interrupt

    lda #$8F                ; interrupt on, 54 cycles a bit
    sta $4010
    lda #<(seventeen_bytes - $C000) / 64
    sta $4012
    lda #$01                ; 17 bytes
    sta $4013
    lda #$10
    sta SOUND_STATUS
    jsr count_until_interrupt

    lda #$00                ; the frame interrupt raised while masked, acknowledged by a read
    sta FRAME_COUNTER
    ldx #0
    ldy #40
wait_masked:                ; about 51000 cycles
    dex
    bne wait_masked
    dey
    bne wait_masked
    lda SOUND_STATUS
    jsr record
    lda SOUND_STATUS
    jsr record

    lda #$40                ; the sequence restarted: its half frames come 14913 and 29829 cycles on
    sta FRAME_COUNTER
    lda #$01
    sta SOUND_STATUS
    lda #$10                ; length counted, constant volume 0
    sta $4000
    lda #$18                ; length 2
    sta $4003
    jsr count_until_length_ends

    lda #DONE_MARK
    sta results_done
    lda #$40
    sta FRAME_COUNTER

    ; The sounds.
    lda #$0F                ; fastest rate, no interrupt, no loop
    sta $4010
    lda #<(one_byte_sample - $C000) / 64
    sta $4012
    lda #$00                ; one byte
    sta $4013
    ldx #20
play_sample:
    txa
    jsr wait_for_frame
    lda #$10
    sta SOUND_STATUS
    inx
    inx
    inx
    inx
    cpx #40
    bne play_sample

    lda #40
    jsr wait_for_frame
    ldx #0
next_pulse:
    lda #$01
    sta SOUND_STATUS
    lda #$BF                ; half duty, length halted, constant volume 15
    sta $4000
    lda pulse_sweeps, x
    sta $4001
    lda pulse_timers_low, x
    sta $4002
    lda pulse_timers_high, x
    sta $4003
    lda pulse_segment_ends, x
    jsr wait_for_frame
    inx
    cpx #6
    bne next_pulse

    ldx #0
negating_pulse:
    lda pulse_enables, x
    sta SOUND_STATUS
    ldy pulse_offsets, x
    lda #$BF
    sta $4000, y
    lda #$89                ; sweep on, period 0, negate, shift 1
    sta $4001, y
    lda #$00
    sta $4002, y
    lda #$09                ; timer $100, long length
    sta $4003, y
    lda #$C0                ; 5 steps and no interrupt: one half frame at once
    sta FRAME_COUNTER
    lda #$08                ; sweep off, so the timer stays where the step left it
    sta $4001, y
    lda pulse_ends, x
    jsr wait_for_frame
    inx
    cpx #2
    bne negating_pulse

    lda #$00
    sta SOUND_STATUS
forever:
    jmp forever

; Writes A to the frame counter and measures how long its interrupt takes.
measure_frame_interrupt:
    sta FRAME_COUNTER
    ; falls through

; Counts 13-cycle iterations with interrupts allowed until the handler has run, or up to COUNT_LIMIT x
; 256; records the count and the handler's two status reads.
count_until_interrupt:
    lda #0
    sta loops
    sta loops + 1
    sta irq_count
    sta first_read
    sta second_read
    cli
count_loop:
    lda irq_count           ; 3
    bne counted             ; 2
    inc loops               ; 5
    bne count_loop          ; 3
    inc loops + 1
    lda loops + 1
    cmp #COUNT_LIMIT
    bne count_loop
counted:
    sei
    lda loops
    jsr record
    lda loops + 1
    jsr record
    lda first_read
    jsr record
    lda second_read
    jmp record

; Counts 16-cycle iterations while status bit 0 (pulse 1's length) stays set; records the count.
count_until_length_ends:
    lda #0
    sta loops
    sta loops + 1
length_loop:
    lda SOUND_STATUS        ; 4
    and #$01                ; 2
    beq length_ended        ; 2
    inc loops               ; 5
    bne length_loop         ; 3
    inc loops + 1
    jmp length_loop
length_ended:
    lda loops
    jsr record
    lda loops + 1
    jmp record

record:
    ldy result_count
    sta results, y
    inc result_count
    rts

; Returns once frame_count has reached A. Keeps X.
wait_for_frame:
    cmp frame_count
    beq waited
    bcs wait_for_frame
waited:
    rts

nmi:
    inc frame_count
    rti

; Reads the status twice, then stops the DMC's interrupt (a read does not acknowledge it).
irq:
    pha
    lda SOUND_STATUS
    sta first_read
    lda SOUND_STATUS
    sta second_read
    lda #$0F
    sta $4010
    inc irq_count
    pla
    rti

.segment "RODATA"
pulse_sweeps:      .byte $00, $00, $00, $00, $01, $01
pulse_timers_low:  .byte $07, $08, $FF, $00, $55, $56
pulse_timers_high: .byte $08, $08, $0B, $0C, $0D, $0D     ; the timer's high bits, length index 1
pulse_segment_ends: .byte 50, 60, 70, 80, 90, 100
pulse_enables:     .byte $01, $02
pulse_offsets:     .byte 0, 4
pulse_ends:        .byte 120, 140

.segment "VECTORS"
    .word nmi, reset, irq

.segment "CHARS"
    .res $2000, 0

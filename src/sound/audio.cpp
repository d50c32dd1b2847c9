// The audio stream: each frame of samples goes to the host's stream, which takes one frame per 1/60 s
// and so sets the pace of the whole emulation.
#include "sound/audio.h"

#include "cart/cart.h"
#include "machine/machine.h"
#include "platform/platform.h"

namespace {
bool stream_open = false;
}  // namespace

int audio_open(const std::string&) {
    if (audio_stream_open(SAMPLE_RATE, SAMPLES_PER_FRAME, SAMPLE_BITS) != 1) {
        print_message("cannot open the audio device (44100 Hz, 16-bit mono)", "Error");
        return 0;
    }
    stream_open = true;
    return 1;
}

int audio_write_frame(const uint8_t* samples, int32_t count) {
    if (!stream_open) return 1;
    audio_stream_write(samples, count);
    return 1;
}

void audio_skip_frame() {
    if (stream_open) audio_stream_skip_frame();
}

void audio_close() {
    if (!stream_open) return;
    audio_stream_close();
    stream_open = false;
}

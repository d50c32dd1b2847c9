// Headless sound: every frame is taken at once and, when asked, appended to a WAV file.
#include <cstdio>

#include "platform/headless/headless_run.h"
#include "platform/host_common.h"

namespace {

constexpr int WAV_SAMPLE_RATE = 44100;
constexpr long WAV_HEADER_SIZE = 44;

struct SoundFile {
    FILE* stream = nullptr;
    int bytes_per_sample = 2;  // the format the stream was opened with; the file's header says it
    std::string path;
    uint32_t data_bytes = 0;
    bool failed = false;
};

SoundFile sound_file;
// Frames handed over while no stream is open still take their time, as the SDL stream paces them by the
// clock, but are not heard: the sound file gets only what an open stream would play.
bool stream_open = false;

void put_32(unsigned char* bytes, uint32_t value) {
    for (int index = 0; index < 4; ++index) bytes[index] = static_cast<unsigned char>(value >> (8 * index));
}

// A RIFF header for mono samples at WAV_SAMPLE_RATE: signed 16-bit, or unsigned 8-bit.
bool write_header(FILE* stream, uint32_t data_bytes, int bytes_per_sample) {
    unsigned char header[WAV_HEADER_SIZE] = {
        'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0,  // PCM
        1,   0,                                  // one channel
        0,   0,   0,   0,   0, 0, 0, 0, 0,   0,  // bytes per sample frame
        0,   0,                                  // bits per sample
        'd', 'a', 't', 'a', 0, 0, 0, 0};
    put_32(header + 4, 36 + data_bytes);
    put_32(header + 24, WAV_SAMPLE_RATE);
    put_32(header + 28, WAV_SAMPLE_RATE * static_cast<uint32_t>(bytes_per_sample));
    header[32] = static_cast<unsigned char>(bytes_per_sample);
    header[34] = static_cast<unsigned char>(8 * bytes_per_sample);
    put_32(header + 40, data_bytes);
    return std::fseek(stream, 0, SEEK_SET) == 0 &&
           std::fwrite(header, 1, sizeof header, stream) == sizeof header;
}

}  // namespace

int headless_sound_file_open(const std::string& path) {
    headless_sound_file_close();
    if (path.empty()) return 1;
    sound_file.stream = std::fopen(path.c_str(), "wb");
    if (sound_file.stream == nullptr || !write_header(sound_file.stream, 0, sound_file.bytes_per_sample)) {
        std::fprintf(stderr, "Error: cannot write sound file %s\n", path.c_str());
        headless_sound_file_close();
        return 0;
    }
    sound_file.path = path;
    return 1;
}

void headless_sound_file_close() {
    if (sound_file.stream != nullptr) {
        bool written = !sound_file.failed &&
                       write_header(sound_file.stream, sound_file.data_bytes, sound_file.bytes_per_sample);
        if (std::fclose(sound_file.stream) != 0 || !written)
            std::fprintf(stderr, "Error: cannot write sound file %s\n", sound_file.path.c_str());
    }
    sound_file = SoundFile();
}

int audio_stream_open(int sample_rate, int frame_samples, int sample_bits) {
    stream_open = false;
    if (sample_rate <= 0 || frame_samples <= 0 || (sample_bits != 8 && sample_bits != 16)) return 0;
    // The file is opened before the stream; its header, written again when it is closed, takes this format.
    sound_file.bytes_per_sample = sample_bits / 8;
    stream_open = true;
    return 1;
}

void audio_stream_write(const uint8_t* samples, int count) {
    if (stream_open && sound_file.stream != nullptr && !sound_file.failed && samples != nullptr &&
        count > 0) {
        const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(sound_file.bytes_per_sample);
        if (std::fwrite(samples, 1, bytes, sound_file.stream) == bytes)
            sound_file.data_bytes += static_cast<uint32_t>(bytes);
        else
            sound_file.failed = true;
    }
    headless_count_emulated_frame();
}

void audio_stream_skip_frame() { headless_count_emulated_frame(); }

void audio_stream_close() { stream_open = false; }

std::string audio_stream_failure() { return "the headless platform has none"; }

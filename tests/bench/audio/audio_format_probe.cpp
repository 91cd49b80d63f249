// Prints what the output device grants: driver, sample rate and buffer size, for the driver
// chosen by the product's rules (or by SDL_AUDIODRIVER).
#include "audio/device/audio_device.h"

#include <cstdio>
#include <string>

int main() {
    std::string error;
    auto device = tonikey::audio::AudioDevice::open({}, error);
    if (!device) {
        std::fprintf(stderr, "no audio device: %s\n", error.c_str());
        return 1;
    }
    const auto &format = device->format();
    std::printf("driver %s, %d Hz, %d frames asked 128 (%.2f ms), %d channels\n",
                format.driver.c_str(), format.sampleRate, format.bufferFrames,
                1000.0 * format.bufferFrames / format.sampleRate, format.channels);
    return 0;
}

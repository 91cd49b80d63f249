#pragma once

#include <cstdint>

// Plain types shared by the audio thread and the interface side. No Qt here: the engine runs on
// the audio thread and must not allocate.
namespace tonikey::audio {

struct KeyerConfig {
    double wpm = 20;
    char mode = 'B'; // 'A' or 'B' (iambic), 'S' (straight key: the dot key keys the tone)
    double charGapUnits = 2;
    double wordGapUnits = 5;
    double toneHz = 600;
    double volume = 0.5;
};

// Element, Char and Word come from the iambic modes. With the straight key the keyer only reports
// the key's edges (KeyDown on the first sounding sample, KeyUp on the first silent one); turning
// hand-sent timing into elements is left to the interface, which can adapt to the sender.
struct KeyerEvent {
    enum class Kind : std::uint8_t { Element, Char, Word, KeyDown, KeyUp };
    Kind kind = Kind::Element;
    char element = '.';       // '.' or '-' for Kind::Element
    std::uint64_t sample = 0; // keyer ticks since creation when the event happened
};

} // namespace tonikey::audio

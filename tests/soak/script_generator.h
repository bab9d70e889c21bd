#pragma once

#include <cstdint>
#include <string>

#include "tests/soak/pointer_gestures.h"

namespace tessaro::soak {

struct GeneratorOptions {
    // The chance in percent that the quit question, once asked by the
    // generator's own Esc, is answered Ok; 0 never ends a run early.
    int quitPercent = 2;
    // The chance in percent that a step of the script is a pointer gesture,
    // aimed at this screen; 0 sends no pointer steps.
    int pointerPercent = 6;
    PointerScreen screen = kLargestScreen;
};

struct GeneratedScript {
    std::string text;  // a key script as the headless front end reads it
    long keys = 0;     // the keys it holds, the drain included
};

// A key script of about `keys` keys from a seed: every key of the key tables
// (letters in both cases, extended keys with and without Shift), the keys of
// the dialogs, typed names and numbers with the questions answered, runs of
// one key and idle polls, and pointer gestures between them. The same seed
// gives the same script.
GeneratedScript generateScript(std::uint64_t seed, long keys, const GeneratorOptions& options = {});

// Keys that bring the editor back to editing from any dialog it may be in:
// it ends in the main loop or with the quit question open, never in a
// command and never having quit.
std::string drainTokens();

}  // namespace tessaro::soak

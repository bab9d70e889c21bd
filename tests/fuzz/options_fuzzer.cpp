// The command line over any words: the input split at line ends and NUL
// bytes into arguments after the program's name. It parses or is refused
// with OptionsError. A parsed mode has a screen profile or none, and unless
// a screen of text is asked for (which wins over everything else) the
// options that go together came together: --headless with its key script
// (which a program's --run may leave out), --keys and --screenshot with
// --headless.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "model/screen_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"tesro2"};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n' || c == '\0') {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    try {
        const tessaro::Options o = tessaro::parseOptions(static_cast<int>(words.size()), argv.data());
        const auto mode = tessaro::requestedModeOf(o.start.modeDigits);
        if (mode && (*mode < 1 || *mode > 13)) __builtin_trap();
        if (o.help || o.version || o.screen != tessaro::InfoScreen::None) return 0;
        // A headless run needs its key script, except a program's run, where
        // the keys only feed INKEY$.
        const bool scriptMissing = o.headless && o.keysFile.empty() && o.run.empty();
        if (scriptMissing || (!o.headless && !o.keysFile.empty()) || (!o.headless && !o.screenshot.empty()))
            __builtin_trap();
    } catch (const tessaro::OptionsError&) {
    }
    return 0;
}

// The key script parser over any text: it parses or refuses with
// KeyScriptError, and what it parses reads back step by step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "device/headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const tessaro::KeyScript script = tessaro::parseKeyScript(text);
        if (script.size() > text.size()) __builtin_trap();  // every step takes at least one character
        for (std::size_t i = 0; i < script.size(); ++i) {
            const tessaro::ScriptStep step = script[i];
            if (const auto* key = std::get_if<tessaro::ScriptKey>(&step);
                key && (key->key.empty() || key->key.size() > 2))
                __builtin_trap();
            if (const auto* pointer = std::get_if<tessaro::ScriptPointer>(&step);
                pointer && (std::abs(pointer->event.x) > tessaro::kMostPointerCoordinate ||
                            std::abs(pointer->event.y) > tessaro::kMostPointerCoordinate))
                __builtin_trap();
        }
    } catch (const tessaro::KeyScriptError& e) {
        if (e.line() < 1 || e.column() < 1) __builtin_trap();  // a fault in a text has a place
    }
    return 0;
}

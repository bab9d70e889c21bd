#pragma once

#include <span>

namespace tessaro {

struct EditorContext;

// One row of a key table. A command that is not part of the editor yet has
// no action; its key is consumed like a key with no meaning.
struct KeyBinding {
    int code;             // scan code (extended keys) or upper-cased character code
    const char* command;  // what the key does, in the editor's own terms
    void (*action)(EditorContext& ed, int moveStep);
};

std::span<const KeyBinding> extendedKeys();
std::span<const KeyBinding> ordinaryKeys();

}  // namespace tessaro

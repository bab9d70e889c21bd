#pragma once

#include <span>

namespace tessaro {

struct EditorContext;

// One row of a key table: one key of the editing screen. Its name is the
// key as the user reads it and as a key script types it ("Ctrl+Z", "F2",
// "S"); the README's table of keys lists the same names. A command that is
// not part of the editor yet has no action; its key is consumed like a key
// with no meaning.
struct KeyBinding {
    int code;          // scan code (extended keys) or upper-cased character code
    const char* name;  // "Ctrl+Z", "F2", "S", "Up"
    const char* does;  // what it does, in a few words: "undo the last change"
    void (*action)(EditorContext& ed, int moveStep);
};

std::span<const KeyBinding> extendedKeys();
std::span<const KeyBinding> ordinaryKeys();

}  // namespace tessaro

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "model/shape_buffers.h"

namespace tessaro {

// What a recovery copy keeps of an editor's work, enough to put it back as
// it was: the mode and grid size, the three buffers whole (cells outside
// the grid too) and the clipboard, and whether anything changed since the
// last save or load.
struct RecoveryCopy {
    int16_t requestedMode = 12;
    int16_t gridCols = 25;
    int16_t gridRows = 25;
    ShapeBuffers buffers;  // buffers 1 to 3; slot 0 is not kept
    Clipboard clipboard;
    bool unsaved = false;
    // When it was written, in seconds since 1970: the newest of several
    // copies is offered first.
    std::int64_t writtenAt = 0;

    // The same work, whenever and whether or not it was written: mode, grid,
    // buffers 1 to 3 (slot 0 is not kept) and clipboard.
    bool sameWork(const RecoveryCopy& other) const;
    // The same work written the same way.
    bool operator==(const RecoveryCopy& other) const;
};

// The copy's bytes: a mark, the format's number, the mode, grid size,
// flags and the time it was written, the three buffers and the clipboard as 81 x 81 cells of 16 bits
// each (little-endian, column by column), and a CRC-32 of all before it.
std::vector<std::uint8_t> encodeRecoveryCopy(const RecoveryCopy& copy);

// The copy the bytes hold, or why they are refused, in words: not a
// recovery copy, cut short or too long, damaged (the check sum), from a newer
// version of the editor, or holding a mode, grid size or colour the editor
// cannot have. Nothing of a refused copy is used.
std::variant<RecoveryCopy, std::string> decodeRecoveryCopy(std::span<const std::uint8_t> bytes);

// The length of every copy of this format.
std::size_t recoveryCopyBytes();

}  // namespace tessaro

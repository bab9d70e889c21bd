/*
 * Holds the fixed table of screen modes and finds one by its number; the pointer returned is into
 * static storage and stays valid for the whole run.
 */
#include "device/mode_table.h"

#include <array>

namespace tessaro {

namespace {

constexpr std::array<ModeFacts, 6> kModes{{
    {0, 0, 0, 16, kTextScreenCellHeight},
    {7, 320, 200, 16, 8},
    {8, 640, 200, 16, 8},
    {9, 640, 350, 16, 14},
    {12, 640, 480, 16, 16},
    {13, 320, 200, 256, 8},
}};

}  // namespace

const ModeFacts* modeFacts(int mode) {
    for (const ModeFacts& m : kModes) {
        if (m.mode == mode) return &m;
    }
    return nullptr;
}

}  // namespace tessaro

/*
 * Turns a requested mode number into a screen profile: a fixed table picks the modes and the
 * colour count, the mode facts give the size, and the scale factors follow from that size. The
 * digit parser accepts only numbers that yield a profile.
 */
#include "model/screen_profile.h"

#include "device/mode_table.h"
#include "device/nearest.h"

namespace tessaro {

namespace {

struct ProfileRow {
    int16_t becomes;
    int16_t screenMode;
    int16_t colourCount;  // 255, not 256, in the 256-colour mode
};

std::optional<ProfileRow> rowFor(int requestedMode) {
    switch (requestedMode) {
    case 1: return ProfileRow{1, 7, 4};
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 11: return ProfileRow{7, 7, 16};
    case 8: return ProfileRow{8, 8, 16};
    case 9: return ProfileRow{9, 9, 16};
    case 12: return ProfileRow{12, 12, 16};
    case 13: return ProfileRow{13, 13, 255};
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<ScreenProfile> profileFor(int requestedMode) {
    const auto row = rowFor(requestedMode);
    if (!row) return std::nullopt;
    // The dereference relies on modeFacts having an entry for each screen mode in rowFor: 7, 8, 9,
    // 12 and 13.
    const ModeFacts& facts = *modeFacts(row->screenMode);
    ScreenProfile p;
    p.requestedMode = row->becomes;
    p.screenMode = row->screenMode;
    p.screenWidth = static_cast<int16_t>(facts.width);
    p.screenHeight = static_cast<int16_t>(facts.height);
    p.colourCount = row->colourCount;
    p.scaleX = static_cast<int16_t>(nearest(p.screenWidth / 320.0));
    // Stays a fraction, 2.4 for 480 lines, whereas scaleX is rounded to a whole number.
    p.scaleY = p.screenHeight / 200.0;
    return p;
}

std::optional<int16_t> requestedModeOf(const std::string& digits) {
    long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // Leaving at the first value past 16 bits keeps long digit strings from overflowing: value
        // never exceeds 32767 * 10 + 9.
        if (value > INT16_MAX) return std::nullopt;
    }
    if (value == 0) value = 12;
    if (!profileFor(static_cast<int>(value))) return std::nullopt;
    return static_cast<int16_t>(value);
}

}  // namespace tessaro

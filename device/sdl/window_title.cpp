/*
 * Builds a title from a name and a folder path that may hold bytes of any kind. windowTitle trims
 * the path and shortens it against home while both are still raw bytes; appendShown then walks the
 * rest one UTF-8 sequence at a time. For each step sequenceLength says how far to go and isControl
 * whether the sequence may be shown.
 */
#include "device/sdl/window_title.h"

#include <cstddef>
#include <cstdint>

namespace tessaro {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the UTF-8 sequence at the start of text, or 0 when it is
// not one (a stray continuation byte, an overlong form, a surrogate, past
// U+10FFFF, cut short).
std::size_t sequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length;
    std::uint32_t point;
    if (lead < 0x80) return 1;
    // C0 and C1 could only begin overlong forms, so two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return 0;
        point = point << 6 | (byte(i) & 0x3Fu);
    }
    // These pass the byte checks and show only in the value: ED A0 80 adds up to 0xD800, a
    // surrogate, and F4 90 80 80 to 0x110000.
    if ((length == 3 && point < 0x800) || (length == 4 && point < 0x10000) || point > 0x10FFFF ||
        (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

bool isControl(std::string_view sequence) {
    const auto lead = static_cast<std::uint8_t>(sequence[0]);
    if (sequence.size() == 1) return lead < 0x20 || lead == 0x7F;
    // U+0080 to U+009F.
    return sequence.size() == 2 && lead == 0xC2 && static_cast<std::uint8_t>(sequence[1]) < 0xA0;
}

void appendShown(std::string& out, std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = sequenceLength(text);
        if (length == 0) {
            out += kReplacement;
            // Just one byte is dropped, so a good character right after a bad byte is still found.
            text.remove_prefix(1);
            continue;
        }
        const std::string_view sequence = text.substr(0, length);
        if (isControl(sequence)) {
            out += kReplacement;
        } else {
            out += sequence;
        }
        text.remove_prefix(length);
    }
}

std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

std::string windowTitle(std::string_view name, std::string_view folder, std::string_view home) {
    std::string title(name);
    if (folder.empty()) return title;
    title += " \xE2\x80\x94 ";
    folder = withoutTrailingSlashes(folder);
    home = withoutTrailingSlashes(home);
    // The root as home would make every path one under it.
    if (home.size() > 1 && home.front() == '/' && folder.substr(0, home.size()) == home &&
        (folder.size() == home.size() || folder[home.size()] == '/')) {
        // With home "/home/ann" nine bytes go and "/home/ann/Tessaro" becomes "~/Tessaro"; in
        // "/home/anna" the tenth byte is "a", not a slash, so it stays whole.
        title += '~';
        folder.remove_prefix(home.size());
    }
    appendShown(title, folder);
    return title;
}

}  // namespace tessaro

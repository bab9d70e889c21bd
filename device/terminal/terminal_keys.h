#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tessaro {

// One read of the keyboard's bytes: a byte, nothing within the time given,
// or the end of the input.
struct ByteRead {
    enum class Kind { Byte, Nothing, End } kind;
    unsigned char byte = 0;
};
using ByteSource = std::function<ByteRead(int timeoutMs)>;

// Turns what a terminal sends into the key strings of the old keyboard: the
// escape sequences of the arrows, Home, End, PgUp, PgDn, Ins, Del and F1 to
// F10 into extended keys, CR and LF into Enter, DEL into Backspace, and an
// Esc that no sequence follows within a short time into Esc.
class TerminalKeyDecoder {
public:
    // How long the rest of an escape sequence may take to arrive; a lone Esc
    // is known only when nothing follows it for this long.
    static constexpr int kSequenceTimeoutMs = 100;

    // The next key, waiting up to waitMs for its first byte: "" when none
    // came or the bytes were a sequence of no key the editor knows; nothing
    // at the end of the input.
    std::optional<std::string> next(const ByteSource& source, int waitMs);

private:
    std::string sequence(const ByteSource& source, unsigned char introducer);
    std::optional<unsigned char> pending_;
};

}  // namespace tessaro

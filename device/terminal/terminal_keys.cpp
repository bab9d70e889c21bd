#include "device/terminal/terminal_keys.h"

#include <string_view>

#include "device/keys.h"

namespace tessaro {

namespace {

// The final letter of ESC [ x or ESC O x.
int scanOfLetter(unsigned char letter) {
    switch (letter) {
    case 'A': return kScanUp;
    case 'B': return kScanDown;
    case 'C': return kScanRight;
    case 'D': return kScanLeft;
    case 'H': return kScanHome;
    case 'F': return kScanEnd;
    case 'P': return functionKeyScan(1);
    case 'Q': return functionKeyScan(2);
    case 'R': return functionKeyScan(3);
    case 'S': return functionKeyScan(4);
    default: return -1;
    }
}

// The number of ESC [ n ~ (a modifier after ";" is ignored).
int scanOfNumber(int n) {
    switch (n) {
    case 1:
    case 7: return kScanHome;
    case 2: return kScanIns;
    case 3: return kScanDel;
    case 4:
    case 8: return kScanEnd;
    case 5: return kScanPgUp;
    case 6: return kScanPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return functionKeyScan(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return functionKeyScan(n - 11);
    default: return -1;
    }
}

std::string keyOfScan(int scan) {
    return scan < 0 ? std::string() : extendedKey(scan);
}

}  // namespace

std::optional<std::string> TerminalKeyDecoder::next(const ByteSource& source, int waitMs) {
    unsigned char b = 0;
    if (pending_) {
        b = *pending_;
        pending_.reset();
    } else {
        const ByteRead r = source(waitMs);
        if (r.kind == ByteRead::Kind::End) return std::nullopt;
        if (r.kind == ByteRead::Kind::Nothing) return std::string();
        b = r.byte;
    }
    if (b == '\r' || b == '\n') return ordinaryKey(kKeyEnter);
    if (b == 0x7F) return ordinaryKey(kKeyBackspace);
    if (b != kKeyEsc) return ordinaryKey(b);

    const ByteRead after = source(kSequenceTimeoutMs);
    if (after.kind != ByteRead::Kind::Byte) return ordinaryKey(kKeyEsc);
    if (after.byte == '[' || after.byte == 'O') return sequence(source, after.byte);
    // Esc and then a key of its own (Alt held, or two keys typed quickly).
    pending_ = after.byte;
    return ordinaryKey(kKeyEsc);
}

// The rest of a sequence after ESC [ or ESC O: parameter bytes, then one
// final byte from '@' to '~'. A sequence cut short or too long is dropped.
std::string TerminalKeyDecoder::sequence(const ByteSource& source, unsigned char introducer) {
    constexpr size_t kLongest = 16;
    std::string params;
    for (;;) {
        const ByteRead r = source(kSequenceTimeoutMs);
        if (r.kind != ByteRead::Kind::Byte) return {};
        const unsigned char c = r.byte;
        if (c >= 0x40 && c <= 0x7E) {
            if (c != '~') return keyOfScan(scanOfLetter(c));
            if (introducer != '[') return {};
            const std::string_view number = std::string_view(params).substr(0, params.find(';'));
            if (number.empty() || number.size() > 2) return {};
            int n = 0;
            for (char d : number) {
                if (d < '0' || d > '9') return {};
                n = n * 10 + (d - '0');
            }
            return keyOfScan(scanOfNumber(n));
        }
        if (c < 0x20 || params.size() >= kLongest) return {};
        params += static_cast<char>(c);
    }
}

}  // namespace tessaro

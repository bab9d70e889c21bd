#include "gif/gif_lzw.h"

#include <algorithm>
#include <array>
#include <memory>

namespace tessaro {

namespace {

constexpr int kMostCodeBits = 12;
// The last code a dictionary entry takes before the dictionary is cleared.
constexpr int kLastCode = (1 << kMostCodeBits) - 1;

// Codes packed least significant bit first, as GIF reads them.
class CodeWriter {
public:
    void put(int code, int bits) {
        pending_ |= static_cast<uint32_t>(code) << pendingBits_;
        pendingBits_ += bits;
        while (pendingBits_ >= 8) {
            bytes.push_back(static_cast<uint8_t>(pending_ & 0xFF));
            pending_ >>= 8;
            pendingBits_ -= 8;
        }
    }
    void flush() {
        if (pendingBits_ > 0) bytes.push_back(static_cast<uint8_t>(pending_ & 0xFF));
        pending_ = 0;
        pendingBits_ = 0;
    }
    std::vector<uint8_t> bytes;

private:
    uint32_t pending_ = 0;
    int pendingBits_ = 0;
};

// The strings the coder has given codes, each a code's string and one pixel
// more: an open-addressed table twice as large as the codes it holds.
class Dictionary {
public:
    static constexpr int kNone = -1;
    int find(uint32_t key) const {
        for (std::size_t at = first(key);; at = (at + 1) % kSlots) {
            if (codes_[at] == kNone) return kNone;
            if (keys_[at] == key) return codes_[at];
        }
    }
    void add(uint32_t key, int code) {
        std::size_t at = first(key);
        while (codes_[at] != kNone) at = (at + 1) % kSlots;
        keys_[at] = key;
        codes_[at] = static_cast<int16_t>(code);
    }
    void clear() { codes_.fill(kNone); }

private:
    static constexpr std::size_t kSlots = 8191;
    static std::size_t first(uint32_t key) { return (key * 2654435761u) % kSlots; }
    std::array<uint32_t, kSlots> keys_{};
    std::array<int16_t, kSlots> codes_{};
};

class Compressor {
public:
    explicit Compressor(int minCodeSize)
        : clearCode_(1 << minCodeSize), endCode_(clearCode_ + 1), firstBits_(minCodeSize + 1) {
        reset();
    }

    // Writes a code at the current width; the width grows once the codes
    // given out need it, at the code after the one that filled it.
    void output(int code) {
        out.put(code, bits_);
        if (next_ >= (1 << bits_) && bits_ < kMostCodeBits) ++bits_;
    }

    void compress(std::span<const uint8_t> pixels) {
        output(clearCode_);
        if (pixels.empty()) {
            output(endCode_);
            out.flush();
            return;
        }
        int prefix = pixels[0];
        for (std::size_t i = 1; i < pixels.size(); ++i) {
            const uint8_t pixel = pixels[i];
            const uint32_t key = (static_cast<uint32_t>(prefix) << 8) | pixel;
            if (const int found = dictionary_.find(key); found != Dictionary::kNone) {
                prefix = found;
                continue;
            }
            output(prefix);
            if (next_ >= kLastCode) {
                output(clearCode_);
                reset();
            } else {
                dictionary_.add(key, next_++);
            }
            prefix = pixel;
        }
        output(prefix);
        output(endCode_);
        out.flush();
    }

    CodeWriter out;

private:
    void reset() {
        dictionary_.clear();
        next_ = endCode_ + 1;
        bits_ = firstBits_;
    }

    const int clearCode_, endCode_, firstBits_;
    Dictionary dictionary_;
    int next_ = 0;
    int bits_ = 0;
};

}  // namespace

std::vector<uint8_t> gifImageData(std::span<const uint8_t> pixels, int minCodeSize) {
    // On the heap: its table is too large for the page's stack.
    const auto compressor = std::make_unique<Compressor>(minCodeSize);
    compressor->compress(pixels);
    const std::vector<uint8_t>& codes = compressor->out.bytes;
    std::vector<uint8_t> data{static_cast<uint8_t>(minCodeSize)};
    data.reserve(codes.size() + codes.size() / 255 + 3);
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, codes.size() - at);
        data.push_back(static_cast<uint8_t>(length));
        data.insert(data.end(),
                    codes.begin() + static_cast<std::ptrdiff_t>(at),
                    codes.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    data.push_back(0);
    return data;
}

}  // namespace tessaro

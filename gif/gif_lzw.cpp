#include "gif/gif_lzw.h"

#include <unordered_map>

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

class Compressor {
public:
    explicit Compressor(int minCodeSize)
        : clearCode_(1 << minCodeSize), endCode_(clearCode_ + 1), firstBits_(minCodeSize + 1) {
        dictionary_.reserve(kLastCode + 1);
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
            if (const auto found = dictionary_.find(key); found != dictionary_.end()) {
                prefix = found->second;
                continue;
            }
            output(prefix);
            if (next_ >= kLastCode) {
                output(clearCode_);
                reset();
            } else {
                dictionary_.emplace(key, next_++);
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
    std::unordered_map<uint32_t, int> dictionary_;
    int next_ = 0;
    int bits_ = 0;
};

}  // namespace

std::vector<uint8_t> gifImageData(std::span<const uint8_t> pixels, int minCodeSize) {
    Compressor compressor(minCodeSize);
    compressor.compress(pixels);
    const std::vector<uint8_t>& codes = compressor.out.bytes;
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

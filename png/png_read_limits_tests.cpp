#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "png/png_image.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/device/png_writer.h"

namespace tessaro {
namespace {

using testing::PngChunk;
using testing::TempDir;

// Bits of a deflate stream, first bit lowest, as the format packs them.
class DeflateBits {
public:
    void put(unsigned value, int count) {
        for (int i = 0; i < count; ++i) bit((value >> i) & 1);
    }
    // A Huffman code goes in from its highest bit.
    void code(unsigned value, int length) {
        for (int i = length - 1; i >= 0; --i) bit((value >> i) & 1);
    }
    void align() {
        while (used_ != 0) bit(0);
    }
    void bytes(const std::vector<uint8_t>& b) {
        align();
        out.insert(out.end(), b.begin(), b.end());
    }
    std::vector<uint8_t> out;

private:
    void bit(unsigned b) {
        if (used_ == 0) out.push_back(0);
        out.back() = static_cast<uint8_t>(out.back() | b << used_);
        used_ = (used_ + 1) % 8;
    }
    int used_ = 0;
};

std::vector<uint8_t> bigEndian(uint32_t v) {
    return {static_cast<uint8_t>(v >> 24),
            static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}

PngChunk greyHeader(uint32_t width, uint32_t height) {
    PngChunk ihdr{"IHDR", bigEndian(width)};
    const std::vector<uint8_t> h = bigEndian(height);
    ihdr.data.insert(ihdr.data.end(), h.begin(), h.end());
    ihdr.data.insert(ihdr.data.end(), {8, PNG_COLOR_TYPE_GRAY, 0, 0, 0});
    return ihdr;
}

// A 10 x 10 grey picture whose compressed data go on after its last row with
// a run of zeros that unpacks to about 2000 times its size (matches of 258
// bytes at distance 1, 13 bits each), the file then ending inside that run.
// A reader that unpacks what follows the rows spends seconds on the run and
// then finds the file cut short.
std::vector<uint8_t> rowsThenHugeRun(std::size_t runBytes, std::vector<uint8_t>& rows) {
    rows.clear();
    for (int y = 0; y < 10; ++y) {
        rows.push_back(0);  // no filter
        for (int x = 0; x < 10; ++x) rows.push_back(static_cast<uint8_t>(x * 25 + y));
    }
    DeflateBits z;
    z.out = {0x78, 0x01};
    z.put(0, 1);  // not the last block
    z.put(0, 2);  // stored
    const auto n = static_cast<uint16_t>(rows.size());
    z.bytes({static_cast<uint8_t>(n),
             static_cast<uint8_t>(n >> 8),
             static_cast<uint8_t>(~n),
             static_cast<uint8_t>(~n >> 8)});
    z.bytes(rows);
    z.put(1, 1);  // the last block
    z.put(1, 2);  // fixed codes
    while (z.out.size() < runBytes) {
        z.code(0b11000101, 8);  // length 258
        z.code(0, 5);           // distance 1
    }
    const std::vector<uint8_t> idat = z.out;
    std::vector<uint8_t> png = testing::pngOf({greyHeader(10, 10), PngChunk{"IDAT", idat}, PngChunk{"IEND", {}}});
    png.resize(png.size() - idat.size() / 2);  // cut inside the run
    return png;
}

TEST(PngReadLimits, ReadingEndsWithTheLastRow) {
    std::vector<uint8_t> rows;
    const std::vector<uint8_t> png = rowsThenHugeRun(3 << 20, rows);
    ASSERT_LT(png.size(), kMaxPngFileBytes);
    TempDir dir;
    testing::writeBytes(dir.path() / "run.png", png);
    const DecodedPicture image = readPngFile(dir.path() / "run.png", 80, 80);
    ASSERT_EQ(image.width, 10);
    ASSERT_EQ(image.height, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const uint8_t grey = rows[static_cast<std::size_t>(y * 11 + 1 + x)];
            EXPECT_EQ(image.rgba[static_cast<std::size_t>(4 * (y * 10 + x))], grey) << x << "," << y;
        }
    }
}

// A file past the limit is refused by its size, before anything of it is
// read: a PNG padded to the limit is read, one byte more is refused.
TEST(PngReadLimits, AFileLargerThanTheLimitIsRefused) {
    const std::vector<uint8_t> small = testing::pngBytes(
        testing::PngRecipe{4, 4, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<unsigned>(16, 3), {}, {}, {}});
    TempDir dir;
    const auto path = dir.path() / "padded.png";
    testing::writeBytes(path, small);
    ::truncate(path.c_str(), static_cast<off_t>(kMaxPngFileBytes));
    EXPECT_EQ(readPngFile(path, 80, 80).width, 4);
    ::truncate(path.c_str(), static_cast<off_t>(kMaxPngFileBytes + 1));
    try {
        readPngFile(path, 80, 80);
        ADD_FAILURE() << "read";
    } catch (const PngReadError& e) {
        EXPECT_NE(std::string(e.what()).find("is larger than 4 MiB"), std::string::npos) << e.what();
    }
}

// From a pipe, whose size nothing tells, no more than the limit is taken: a
// header followed by an endless chunk is refused once the limit is reached.
TEST(PngReadLimits, APipeGivesNoMoreThanTheLimit) {
    TempDir dir;
    const auto fifo = dir.path() / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<uint8_t> head = testing::pngOf({greyHeader(4, 4)});
    const std::vector<uint8_t> length = bigEndian(0x7FFFFFFF);
    head.insert(head.end(), length.begin(), length.end());
    head.insert(head.end(), {'p', 'r', 'V', 't'});
    std::thread writer([&fifo, &head] {
        // The reader closes the pipe early: the write fails rather than
        // raising SIGPIPE in this thread.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        std::vector<uint8_t> block = head;
        for (std::size_t sent = 0; sent < 2 * kMaxPngFileBytes; sent += block.size()) {
            if (::write(fd, block.data(), block.size()) < 0) break;
            block.assign(1 << 16, 0);
        }
        ::close(fd);
    });
    try {
        readPngFile(fifo, 80, 80);
        ADD_FAILURE() << "read";
    } catch (const PngReadError& e) {
        EXPECT_NE(std::string(e.what()).find("is larger than 4 MiB"), std::string::npos) << e.what();
    }
    writer.join();
}

}  // namespace
}  // namespace tessaro

/*
 * Turns a RecoveryCopy into bytes of one fixed length and back. The bytes are a 26-byte header,
 * four whole grids of cells and a CRC-32 of everything before it, with numbers stored lowest byte
 * first whatever the machine. Decoding works from the outside in, checking mark, format, length
 * and checksum before the values, and hands back either a complete copy or the reason it was
 * refused, worded to end a sentence.
 */
#include "files/recovery/copy_format.h"

#include <array>
#include <cstring>
#include <optional>

#include "device/mode_table.h"
#include "model/grid_limits.h"
#include "model/screen_profile.h"

namespace tessaro {

namespace {

constexpr std::array<std::uint8_t, 8> kMark = {'T', 'S', 'R', 'C', 'O', 'P', 'Y', 0x1A};
// Decoding looks at this before the length, so a layout that changes needs a new number; a copy
// with a higher one is reported as newer, not as damaged.
constexpr std::uint16_t kFormat = 1;
// format, mode, columns, rows; flags, spare; the time written
constexpr std::size_t kHeaderBytes = kMark.size() + 2 * 4 + 2 + 8;
// The whole cell store goes in, two bytes a cell, however small gridCols and gridRows are. That
// keeps the length the same for every copy.
constexpr std::size_t kGridBytes = static_cast<std::size_t>(kCellStoreSize) * kCellStoreSize * 2;
constexpr std::size_t kGrids = 4;  // buffers 1 to 3 and the clipboard
constexpr std::size_t kTotalBytes = kHeaderBytes + kGrids * kGridBytes + 4;
constexpr std::uint8_t kClipboardHoldsImage = 1, kUnsaved = 2;

// The common reflected CRC-32, as zlib computes it: the digits 123456789 give 0xCBF43926. The
// table is built once, at the first call.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return table;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) c = kTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// No bounds check: the caller has to know that at + 1 is inside.
std::uint16_t get16(std::span<const std::uint8_t> in, std::size_t at) {
    return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

void putGrid(std::vector<std::uint8_t>& out, const CellGrid& grid) {
    const std::size_t at = out.size();
    out.resize(at + kGridBytes);
    // Taken after the resize, which may move the bytes.
    std::uint8_t* p = out.data() + at;
    for (const auto& column : grid) {
        for (const int16_t cell : column) {
            const auto v = static_cast<std::uint16_t>(cell);
            *p++ = static_cast<std::uint8_t>(v & 0xFF);
            *p++ = static_cast<std::uint8_t>(v >> 8);
        }
    }
}

// False when a cell holds a colour the screen does not have.
bool getGrid(std::span<const std::uint8_t> in, std::size_t at, int colours, CellGrid& grid) {
    for (auto& column : grid) {
        for (int16_t& cell : column) {
            // The cell is stored before it is judged, so a refusal leaves the grid partly filled
            // and the caller drops the whole copy. Bytes FF FF read as -1 and are refused.
            cell = static_cast<int16_t>(get16(in, at));
            at += 2;
            if (cell < 0 || cell >= colours) return false;
        }
    }
    return true;
}

}  // namespace

// Leaves out the time and the unsaved mark, so the same work kept twice compares equal. slots[0]
// is left out too; encoding writes buffers 1 to 3 alone.
bool RecoveryCopy::sameWork(const RecoveryCopy& o) const {
    return requestedMode == o.requestedMode && gridCols == o.gridCols && gridRows == o.gridRows &&
           buffers.slots[1] == o.buffers.slots[1] && buffers.slots[2] == o.buffers.slots[2] &&
           buffers.slots[3] == o.buffers.slots[3] && clipboard.cells == o.clipboard.cells &&
           clipboard.holdsImage == o.clipboard.holdsImage;
}

bool RecoveryCopy::operator==(const RecoveryCopy& o) const {
    return sameWork(o) && unsaved == o.unsaved && writtenAt == o.writtenAt;
}

std::size_t recoveryCopyBytes() {
    return kTotalBytes;
}

std::vector<std::uint8_t> encodeRecoveryCopy(const RecoveryCopy& copy) {
    std::vector<std::uint8_t> out(kMark.begin(), kMark.end());
    out.reserve(kTotalBytes);
    put16(out, kFormat);
    put16(out, static_cast<std::uint16_t>(copy.requestedMode));
    put16(out, static_cast<std::uint16_t>(copy.gridCols));
    put16(out, static_cast<std::uint16_t>(copy.gridRows));
    out.push_back(static_cast<std::uint8_t>((copy.clipboard.holdsImage ? kClipboardHoldsImage : 0) |
                                            (copy.unsaved ? kUnsaved : 0)));
    out.push_back(0);
    for (int shift = 0; shift < 64; shift += 8)
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(copy.writtenAt) >> shift));
    for (int buffer = 1; buffer <= 3; ++buffer) putGrid(out, copy.buffers.grid(buffer));
    putGrid(out, copy.clipboard.cells);
    // Taken before its own four bytes are added, since decoding sums the body without them.
    const std::uint32_t sum = crc32(out);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(sum >> shift));
    return out;
}

std::variant<RecoveryCopy, std::string> decodeRecoveryCopy(std::span<const std::uint8_t> in) {
    // The size test comes first: ten bytes cover the mark and the format number read next.
    if (in.size() < kMark.size() + 2 || std::memcmp(in.data(), kMark.data(), kMark.size()) != 0)
        return std::string("it is not a recovery copy");
    const std::uint16_t format = get16(in, kMark.size());
    if (format > kFormat) return std::string("it was written by a newer version of the editor");
    if (format != kFormat) return std::string("it is of a format this editor does not know");
    if (in.size() != kTotalBytes) return std::string(in.size() < kTotalBytes ? "it is cut short" : "it is too long");
    const std::span<const std::uint8_t> body = in.first(kTotalBytes - 4);
    std::uint32_t stored = 0;
    for (int k = 0; k < 4; ++k) stored |= static_cast<std::uint32_t>(in[kTotalBytes - 4 + k]) << (8 * k);
    if (crc32(body) != stored) return std::string("it is damaged");

    RecoveryCopy copy;
    // Offsets from here: mode 10, columns 12, rows 14, flags 16, spare 17, time 18 to 25, grids
    // from 26.
    std::size_t at = kMark.size() + 2;
    copy.requestedMode = static_cast<int16_t>(get16(in, at));
    copy.gridCols = static_cast<int16_t>(get16(in, at + 2));
    copy.gridRows = static_cast<int16_t>(get16(in, at + 4));
    const std::uint8_t flags = in[at + 6];
    const std::uint8_t spare = in[at + 7];
    std::uint64_t written = 0;
    for (int k = 0; k < 8; ++k) written |= static_cast<std::uint64_t>(in[at + 8 + k]) << (8 * k);
    copy.writtenAt = static_cast<std::int64_t>(written);
    at = kHeaderBytes;
    const std::optional<ScreenProfile> profile = profileFor(copy.requestedMode);
    // A profile for another mode than the one asked for is refused as well, not put in its place.
    if (!profile || profile->requestedMode != copy.requestedMode)
        return std::string("it holds a screen mode the editor does not have");
    if (!gridSizeFits(copy.gridCols) || !gridSizeFits(copy.gridRows))
        return std::string("it holds a grid size the editor does not have");
    if ((flags & ~(kClipboardHoldsImage | kUnsaved)) != 0 || spare != 0)
        return std::string("it holds settings this editor does not know");
    copy.clipboard.holdsImage = (flags & kClipboardHoldsImage) != 0;
    copy.unsaved = (flags & kUnsaved) != 0;
    const int colours = modeFacts(profile->screenMode)->colours;
    // getGrid has its own copy of at, so the loop moves it on; after buffer 3 it stands at 26 + 3
    // * kGridBytes, where the clipboard begins.
    for (int buffer = 1; buffer <= 3; ++buffer, at += kGridBytes)
        if (!getGrid(in, at, colours, copy.buffers.grid(buffer)))
            return std::string("it holds a colour the screen does not have");
    if (!getGrid(in, at, colours, copy.clipboard.cells))
        return std::string("it holds a colour the screen does not have");
    return copy;
}

}  // namespace tessaro

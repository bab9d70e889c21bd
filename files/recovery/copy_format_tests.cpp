/*
 * Checks that encodeRecoveryCopy and decodeRecoveryCopy undo each other, and that unusable bytes
 * are refused for the right reason. The first test sends copies filled by paintedCopy through both
 * functions and compares the results. The second feeds in foreign bytes, good bytes spoiled
 * afterwards and copies with impossible values, and compares the words refusal() returns with the
 * reason expected.
 */
#include "files/recovery/copy_format.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace tessaro {
namespace {

RecoveryCopy paintedCopy(int16_t mode, int16_t cols, int16_t rows, int colours) {
    RecoveryCopy copy;
    copy.requestedMode = mode;
    copy.gridCols = cols;
    copy.gridRows = rows;
    // Buffer, column and row all enter the colour, so buffers or axes mixed up change cells. The
    // remainder keeps it within 0 to colours - 1: buffer 1 at x 80, y 80 gives 801, which is 1
    // with 16 colours and 33 with 256.
    for (int b = 1; b <= 3; ++b)
        for (int x = 0; x < kCellStoreSize; ++x)
            for (int y = 0; y < kCellStoreSize; ++y)
                copy.buffers.cell(b, x, y) = static_cast<int16_t>((x * 7 + y * 3 + b) % colours);
    // The clipboard's far corner takes the highest colour, 15 or 255 in these tests, so a
    // clipboard cut short shows.
    copy.clipboard.cells[80][80] = static_cast<int16_t>(colours - 1);
    copy.clipboard.holdsImage = true;
    copy.unsaved = true;
    copy.writtenAt = 1798761600 + mode;  // 2027, a second per mode
    return copy;
}

// An accepted copy gives empty text, which matches none of the reasons below, so a copy wrongly
// let through fails its case.
std::string refusal(const std::vector<std::uint8_t>& bytes) {
    const auto decoded = decodeRecoveryCopy(bytes);
    return std::holds_alternative<std::string>(decoded) ? std::get<std::string>(decoded) : "";
}

TEST(RecoveryCopy, EveryModeComesBackWholeCellsOutsideTheGridToo) {
    struct Case {
        int16_t mode, cols, rows;
        int colours;
    };
    for (const Case& c : {Case{1, 10, 50, 16},
                          Case{7, 50, 50, 16},
                          Case{8, 80, 80, 16},
                          Case{9, 11, 10, 16},
                          Case{12, 25, 25, 16},
                          Case{13, 80, 50, 256}}) {
        const RecoveryCopy copy = paintedCopy(c.mode, c.cols, c.rows, c.colours);
        const std::vector<std::uint8_t> bytes = encodeRecoveryCopy(copy);
        ASSERT_EQ(bytes.size(), recoveryCopyBytes());
        const auto decoded = decodeRecoveryCopy(bytes);
        ASSERT_TRUE(std::holds_alternative<RecoveryCopy>(decoded)) << c.mode << ": " << refusal(bytes);
        EXPECT_EQ(std::get<RecoveryCopy>(decoded), copy) << "mode " << c.mode;
    }
    // paintedCopy sets both flags, so a default copy is needed to show that false comes back as
    // false.
    RecoveryCopy plain;
    const auto decoded = decodeRecoveryCopy(encodeRecoveryCopy(plain));
    ASSERT_TRUE(std::holds_alternative<RecoveryCopy>(decoded));
    EXPECT_FALSE(std::get<RecoveryCopy>(decoded).unsaved);
    EXPECT_FALSE(std::get<RecoveryCopy>(decoded).clipboard.holdsImage);
}

TEST(RecoveryCopy, DamagedForeignOrImpossibleCopiesAreRefusedWithTheReason) {
    const std::vector<std::uint8_t> good = encodeRecoveryCopy(paintedCopy(12, 25, 25, 16));
    // Spoils the bytes after encoding, so the check sum no longer fits. The reasons expected
    // therefore also fix the order of the checks: format number and length are judged before
    // damage.
    auto changed = [&](auto change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    // Spoils the copy before encoding, so the check sum fits and the refusal has to come from the
    // check of the values.
    auto encoded = [](auto change) {
        RecoveryCopy copy;
        change(copy);
        return encodeRecoveryCopy(copy);
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // Some values sit just past a limit: 9 columns and 81 rows against the 10 to 80 that the round
    // trip accepts, colour 16 against the 0 to 15 of mode 12, which a default copy has.
    const Case cases[] = {
        {"nothing", {}, "it is not a recovery copy"},
        {"a shape data file", {0x1b, 0x00, 0x1b, 0x00, 0x00, 0x00}, "it is not a recovery copy"},
        {"a newer format", changed([](auto& b) { b[8] = 2; }), "it was written by a newer version of the editor"},
        {"format 0", changed([](auto& b) { b[8] = 0; }), "it is of a format this editor does not know"},
        {"cut short", changed([](auto& b) { b.resize(b.size() - 1); }), "it is cut short"},
        {"too long", changed([](auto& b) { b.push_back(0); }), "it is too long"},
        {"one bit flipped", changed([](auto& b) { b[5000] ^= 0x10; }), "it is damaged"},
        {"a bit of the time flipped", changed([](auto& b) { b[20] ^= 0x01; }), "it is damaged"},
        {"the check sum changed", changed([](auto& b) { b.back() ^= 1; }), "it is damaged"},
        {"mode 5 (run as 7)",
         encoded([](auto& c) { c.requestedMode = 5; }),
         "it holds a screen mode the editor does not have"},
        {"mode 14", encoded([](auto& c) { c.requestedMode = 14; }), "it holds a screen mode the editor does not have"},
        {"9 columns", encoded([](auto& c) { c.gridCols = 9; }), "it holds a grid size the editor does not have"},
        {"81 rows", encoded([](auto& c) { c.gridRows = 81; }), "it holds a grid size the editor does not have"},
        {"colour 16 in mode 12",
         encoded([](auto& c) { c.buffers.cell(2, 0, 0) = 16; }),
         "it holds a colour the screen does not have"},
        {"a negative colour in the clipboard",
         encoded([](auto& c) { c.clipboard.cells[3][4] = -1; }),
         "it holds a colour the screen does not have"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.bytes), c.reason) << c.what;
}

}  // namespace
}  // namespace tessaro

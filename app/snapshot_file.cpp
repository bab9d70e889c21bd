/*
 * Makes the whole snapshot in memory, as text or PNG, before replaceNamedFile is called, so a
 * failed encoding never touches the old file. Failures of either step are thrown with the quoted
 * path in front of the reason.
 */
#include "app/snapshot_file.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "app/snapshot_png.h"
#include "device/ascii.h"
#include "device/screen_device.h"
#include "disk/replacing_file.h"

namespace tessaro {

namespace {

// Paths are quoted in full up to this; the file name is at their end.
constexpr std::size_t kShownPathChars = 200;

std::vector<uint8_t> textSnapshot(const TextScreen& text) {
    std::string lines;
    // Blank rows are written too, so the line count is the same for any screen.
    for (int row = 1; row <= TextScreen::kRows; ++row) lines += text.lineUtf8(row) + '\n';
    return {lines.begin(), lines.end()};
}

[[noreturn]] void cannotWrite(const std::string& path, const std::string& why) {
    throw std::runtime_error("cannot write " + quotedForMessage(path, kShownPathChars) + ": " + why);
}

}  // namespace

void writeSnapshot(const ScreenDevice& device, const std::string& path, FileSystem& fs) {
    std::vector<uint8_t> bytes;
    try {
        // Any ending other than .txt gives a PNG, even a path such as /dev/full.
        bytes = endsWithNoCase(path, ".txt") ? textSnapshot(device.textScreen()) : pngSnapshot(device);
    } catch (const std::runtime_error& e) {
        cannotWrite(path, e.what());
    }
    if (const std::optional<std::string> why = replaceNamedFile(fs, path, bytes)) cannotWrite(path, *why);
}

void writeSnapshot(const ScreenDevice& device, const std::string& path) {
    PosixFileSystem fs;
    writeSnapshot(device, path, fs);
}

}  // namespace tessaro

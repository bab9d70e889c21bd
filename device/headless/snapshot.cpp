#include <fstream>
#include <stdexcept>

#include "device/ascii.h"
#include "device/headless/headless_frontend.h"
#include "device/headless/snapshot_png.h"
#include "device/screen_device.h"

namespace tessaro {

namespace {

// Paths are quoted in full up to this; the file name is at their end.
constexpr std::size_t kShownPathChars = 200;

}  // namespace

std::string cannotWriteSnapshot(const std::string& path) {
    return "cannot write " + quotedForMessage(path, kShownPathChars);
}

namespace {

void writeText(const TextScreen& text, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int row = 1; row <= TextScreen::kRows; ++row) out << text.lineUtf8(row) << '\n';
    out.flush();
    if (!out) throw std::runtime_error(cannotWriteSnapshot(path));
}

}  // namespace

void writeSnapshot(const ScreenDevice& device, const std::string& path) {
    if (endsWithNoCase(path, ".txt")) {
        writeText(device.textScreen(), path);
    } else {
        writePngSnapshot(device, path);
    }
}

}  // namespace tessaro

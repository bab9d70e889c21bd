#include "app/web/page_files.h"

#include <string_view>

#include "device/ascii.h"
#include "device/device_error.h"
#include "disk/file_errors.h"
#include "disk/file_layer.h"
#include "disk/name_listing.h"
#include "disk/replacing_file.h"
#include "files/error_messages.h"
#include "files/exchange/png_exchange.h"

namespace tessaro {

namespace {

constexpr std::size_t kMostNameChars = 8;
constexpr std::size_t kShownNameChars = 40;

bool isLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string ChosenFile::storedName() const {
    return base + (kind == ChosenKind::ProgramFile ? ".BAS" : ".VGA");
}

ChosenFile chosenFile(const std::string& fileName) {
    const std::string shown = quotedForMessage(fileName, kShownNameChars);
    const std::size_t dot = fileName.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : asciiUpper(fileName.substr(dot + 1));
    ChosenFile file{ChosenKind::DataFile, {}};
    if (extension == "VGA") {
        file.kind = ChosenKind::DataFile;
    } else if (extension == "BAS") {
        file.kind = ChosenKind::ProgramFile;
    } else if (extension == "PNG") {
        file.kind = ChosenKind::Picture;
    } else {
        throw ExchangeRefused(shown + " is not a shape file (.VGA, .BAS) or a picture (.PNG)");
    }
    for (const char c : std::string_view(fileName).substr(0, dot)) {
        if (isLetterOrDigit(c) && file.base.size() < kMostNameChars) file.base += asciiUpper(std::string(1, c));
    }
    if (file.base.empty()) throw ExchangeRefused(shown + " has no letters or digits to name the shape by");
    return file;
}

bool isStored(FileLayer& files, const ChosenFile& file) {
    return files.holdsSomething(files.listNames(), file.storedName());
}

std::string storeChosenFile(FileLayer& files, FileSystem& fs, const std::filesystem::path& folder,
                            const ChosenFile& file, std::span<const std::uint8_t> bytes) {
    const std::string stored = file.storedName();
    std::string spelling;
    try {
        spelling = files.listNames().spellingOf(stored).value_or(stored);
    } catch (const DeviceError& e) {
        return stored + " was not stored: " + errorMessage(e.number());
    }
    const int err = replaceFile(fs, folder / spelling, bytes);
    if (err == 0) return {};
    return stored + " was not stored: " + errorMessage(deviceErrorFor(err, FileStep::Writing));
}

std::vector<std::string> loadKeys(const std::string& base) {
    std::vector<std::string> keys{"L", "\r"};
    for (const char c : base) keys.emplace_back(1, c);
    keys.emplace_back("\r");
    return keys;
}

std::string importPicture(FileLayer& files, const std::string& base, const DecodedPicture& picture, int requestedMode,
                          ProgramForm form) {
    try {
        writeShapeFiles(files, base, pictureCells(picture, requestedMode, "the picture"), form);
    } catch (const ExchangeRefused& e) {
        return e.what();
    } catch (const ExchangeWriteFailed& e) {
        return e.what();
    }
    return {};
}

IndexedImage storedShapePicture(FileLayer& files, const std::string& base, int scale) {
    try {
        return shapePicture(readShapeCells(files, base), scale);
    } catch (const DeviceError& e) {
        throw ExchangeRefused(base + ".VGA cannot be read: " + errorMessage(e.number()));
    }
}

}  // namespace tessaro

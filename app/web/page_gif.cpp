/*
 * Turns shapes, stored on disk or held in memory, into the bytes of an animated GIF. A typed name
 * is made a base, the base a list of files, and the cells of each file join a list of named
 * shapes; painted buffers join such a list directly. Both ways end in the same encoding step,
 * which sets one scale and one delay, and a failing encoder or device reaches the GIF's caller as
 * ExchangeRefused.
 */
#include "app/web/page_gif.h"

#include "device/device_error.h"
#include "disk/file_layer.h"
#include "disk/name_listing.h"
#include "files/error_messages.h"
#include "files/exchange/png_exchange.h"
#include "files/exchange/shape_frames.h"
#include "gif/gif_encoder.h"
#include "ui/buffer_shapes.h"

namespace tessaro {

namespace {

constexpr std::size_t kMostNameChars = 8;

std::vector<uint8_t> gifOf(const std::vector<NamedShape>& shapes) {
    const std::vector<IndexedImage> frames = animationFrames(shapes, kPageGifScale);
    try {
        return encodeAnimatedGif(frames, gifDelayOf(kFirstGifRate));
    } catch (const GifWriteError& e) {
        throw ExchangeRefused(e.what());
    }
}

}  // namespace

std::vector<std::string> storedAnimationNames(FileLayer& files, const std::string& base) {
    const NameListing listing = files.listNames();
    std::vector<std::string> names;
    if (!files.holdsSomething(listing, base + ".VGA")) return names;
    names.push_back(base + ".VGA");
    for (long k = 0;; ++k) {
        const std::string digits = std::to_string(k);
        // Eight digits would leave no room for a character of the base.
        if (digits.size() >= kMostNameChars) return names;
        std::string cut = base;
        // Base ABCDEFGH gives ABCDEFG7 for 7 and ABCDEF10 for 10.
        if (cut.size() + digits.size() > kMostNameChars) cut.resize(kMostNameChars - digits.size());
        const std::string name = cut + digits + ".VGA";
        if (!files.holdsSomething(listing, name)) return names;
        names.push_back(name);
    }
}

std::vector<uint8_t> storedAnimationGif(FileLayer& files, const std::string& typed) {
    const std::string base = shapeFileBase(typed);
    // Follows the file being worked on, so that the catch below can name it; it starts as the
    // first file because the lookup may throw before the loop sets it.
    std::string reading = base + ".VGA";
    try {
        std::vector<NamedShape> shapes;
        for (const std::string& name : storedAnimationNames(files, base)) {
            reading = name;
            shapes.push_back({name, readShapeCells(files, name.substr(0, name.size() - 4))});
        }
        if (shapes.empty()) throw ExchangeRefused(base + ".VGA is not stored");
        return gifOf(shapes);
    } catch (const DeviceError& e) {
        throw ExchangeRefused(reading + " cannot be read: " + errorMessage(e.number()));
    }
}

std::vector<uint8_t> buffersGif(const std::vector<ShapeCells>& frames) {
    if (frames.empty()) throw ExchangeRefused(kNoFramesText);
    std::vector<NamedShape> shapes;
    for (std::size_t i = 0; i < frames.size(); ++i) shapes.push_back({"buffer " + std::to_string(i + 1), frames[i]});
    return gifOf(shapes);
}

}  // namespace tessaro

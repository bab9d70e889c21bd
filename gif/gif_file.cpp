/*
 * Drives giflib's encoder to build an animated GIF in memory, then hands the finished bytes to
 * replaceNamedFile. giflib pushes its output through appendBytes into a vector, while Encoder owns
 * the handle and turns failed calls into GifWriteError. The calls follow the order of the file:
 * screen and colour table, loop block, then control block, descriptor and rows for each frame.
 */
#include "gif/gif_file.h"

#include <gif_lib.h>

#include <memory>
#include <optional>
#include <string>

#include "device/ascii.h"
#include "disk/replacing_file.h"
#include "gif/gif_encoder.h"

namespace tessaro {

namespace {

// Paths are quoted in full up to this, as the PNG export quotes them.
constexpr std::size_t kShownPathChars = 200;

int appendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

struct MapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// giflib's own words for an error number.
std::string failure(const char* step, int error) {
    const char* words = GifErrorString(error);
    return std::string("cannot encode the animation: ") + step + " (" + (words ? words : "unknown error") + ")";
}

// The vector given must outlive this object, since closing the handle still writes to it. The
// destructor closes the handle when an exception cuts the encoding short.
class Encoder {
public:
    explicit Encoder(std::vector<uint8_t>& out) {
        int error = 0;
        gif_ = EGifOpen(&out, appendBytes, &error);
        if (!gif_) throw GifWriteError(failure("open", error));
        // Must come before the screen descriptor, as that call writes the version into the header.
        EGifSetGifVersion(gif_, true);
    }
    ~Encoder() {
        if (gif_) EGifCloseFile(gif_, nullptr);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    void check(int result, const char* step) const {
        if (result != GIF_OK) throw GifWriteError(failure(step, gif_->Error));
    }
    GifFileType* gif() const { return gif_; }
    void close() {
        int error = 0;
        GifFileType* gif = gif_;
        // Emptied first, so that the destructor does not close the freed handle again if this
        // throws.
        gif_ = nullptr;
        if (EGifCloseFile(gif, &error) != GIF_OK) throw GifWriteError(failure("close", error));
    }

private:
    GifFileType* gif_ = nullptr;
};

}  // namespace

std::vector<uint8_t> encodeGifWithGiflib(const std::vector<IndexedImage>& frames, int delayCentiseconds) {
    // Comes first because it throws for an empty list, on which front() would be undefined.
    const int bits = gifColourBits(frames);
    const IndexedImage& first = frames.front();
    // Three colours take 2 bits and so 4 entries, the last one left black.
    std::vector<GifColorType> colours(std::size_t{1} << bits, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < first.palette.size(); ++i)
        colours[i] = GifColorType{first.palette[i].r, first.palette[i].g, first.palette[i].b};
    const std::unique_ptr<ColorMapObject, MapFree> map(GifMakeMapObject(1 << bits, colours.data()));
    if (!map) throw GifWriteError("out of memory");

    std::vector<uint8_t> out;
    Encoder encoder(out);
    GifFileType* gif = encoder.gif();
    encoder.check(EGifPutScreenDesc(gif, first.width, first.height, 8, 0, map.get()), "screen");
    unsigned char loop[] = {1, 0, 0};
    encoder.check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop");
    encoder.check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), "loop");
    encoder.check(EGifPutExtensionBlock(gif, sizeof loop, loop), "loop");
    encoder.check(EGifPutExtensionTrailer(gif), "loop");
    for (const IndexedImage& frame : frames) {
        GraphicsControlBlock control{};
        // Leaving the old frame in place is enough: the next one covers the whole canvas and has
        // no transparent colour.
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = delayCentiseconds;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        encoder.check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension), "frame");
        encoder.check(EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, false, nullptr), "frame");
        // A copy, because EGifPutLine takes a pointer it may write through.
        std::vector<GifPixelType> row(frame.pixels.begin(), frame.pixels.end());
        for (int y = 0; y < frame.height; ++y)
            encoder.check(EGifPutLine(gif, row.data() + static_cast<std::size_t>(y) * frame.width, frame.width),
                          "frame");
    }
    // Closed before the return, because the close writes the final byte: left to the destructor,
    // it could come after out was moved into the result, and its failure would go unreported.
    encoder.close();
    return out;
}

void writeGifFile(const std::vector<IndexedImage>& frames, int delayCentiseconds, const std::filesystem::path& path,
                  FileSystem& fs) {
    // Encoded in full before the file is touched, so a failed encoding leaves path as it was.
    const std::vector<uint8_t> bytes = encodeGifWithGiflib(frames, delayCentiseconds);
    if (const std::optional<std::string> why = replaceNamedFile(fs, path, bytes))
        throw GifWriteError("cannot write " + quotedForMessage(path.string(), kShownPathChars) + ": " + *why);
}

}  // namespace tessaro

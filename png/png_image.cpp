#include "png/png_image.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "device/ascii.h"
#include "disk/file_system.h"
#include "disk/replacing_file.h"

namespace tessaro {

namespace {

// Paths are quoted in full up to this; the file name is at their end.
constexpr std::size_t kShownPathChars = 200;
// The largest side a PNG header can state.
constexpr png_uint_32 kPngMaxSide = 0x7FFFFFFF;

std::string shown(const std::filesystem::path& path) {
    return quotedForMessage(path.string(), kShownPathChars);
}

std::string fileTooLarge(const std::filesystem::path& path) {
    return shown(path) + " is larger than " + std::to_string(kMaxPngFileBytes >> 20) +
           " MiB, the most a picture file may hold";
}

// libpng's message of its last error, kept where its error handler can write
// it without anything that has a destructor.
struct PngMessage {
    char text[160] = {};
};

// libpng must not return from its error handler: the message is kept and
// the handler jumps back to the setjmp of the running call.
void keepError(png_structp png, png_const_charp message) {
    auto* m = static_cast<PngMessage*>(png_get_error_ptr(png));
    std::snprintf(m->text, sizeof m->text, "%s", message ? message : "error");
    png_longjmp(png, 1);
}

// Warnings are about files libpng reads anyway; they are not printed.
void ignoreWarning(png_structp, png_const_charp) {}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

class ReadStructs {
public:
    explicit ReadStructs(PngMessage& message) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, keepError, ignoreWarning);
        info = png ? png_create_info_struct(png) : nullptr;
    }
    ~ReadStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    ReadStructs(const ReadStructs&) = delete;
    ReadStructs& operator=(const ReadStructs&) = delete;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

// Where libpng takes the file's bytes from. It is asked for nothing once the
// rows the header promises are read: what follows them, however much
// compressed data it holds, is never unpacked. The bytes taken are counted,
// so that a pipe gives no more than a file may hold.
struct Source {
    FILE* file = nullptr;
    std::size_t taken = 0;
    bool readingRows = false;
    bool rowsRead = false;
    bool tooLarge = false;
};

bool allRowsRead(png_structp png, png_infop info) {
    // libpng counts the passes of an interlaced picture to 7 when its last
    // row is read, and the rows of any other up to its height.
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) return png_get_current_pass_number(png) >= 7;
    return png_get_current_row_number(png) >= png_get_image_height(png, info);
}

struct ReadContext {
    Source* source;
    png_infop info;
};

void readFromSource(png_structp png, png_bytep data, png_size_t length) {
    auto* context = static_cast<ReadContext*>(png_get_io_ptr(png));
    Source& source = *context->source;
    if (source.readingRows && allRowsRead(png, context->info)) {
        source.rowsRead = true;
        png_longjmp(png, 1);
    }
    if (length > kMaxPngFileBytes - source.taken) {
        source.tooLarge = true;
        png_error(png, "too large");
    }
    if (std::fread(data, 1, length, source.file) != length)
        png_error(png, std::ferror(source.file) ? "read error" : "the file ends early");
    source.taken += length;
}

enum class Decoded { Done, Failed, TooLarge };

struct Header {
    png_uint_32 width = 0, height = 0;
};

// libpng reports an error by a longjmp back to the setjmp here, which skips
// destructors: everything that has one belongs to the caller, and this holds
// only plain locals.
Decoded decode(png_structp png, png_infop info, ReadContext& context, png_uint_32 maxWidth, png_uint_32 maxHeight,
               Header& header, DecodedPicture& out, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return context.source->rowsRead ? Decoded::Done : Decoded::Failed;
    png_set_read_fn(png, &context, readFromSource);
    png_set_sig_bytes(png, 8);
    // The size is checked here, with the number the header states, rather
    // than by libpng's own limit, which names no size.
    png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
    png_read_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    if (header.width > maxWidth || header.height > maxHeight) return Decoded::TooLarge;

    const int colourType = png_get_color_type(png, info);
    out.indexed = colourType == PNG_COLOR_TYPE_PALETTE;
    if (out.indexed) {
        png_set_packing(png);
    } else {
        png_set_expand(png);
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t pixelBytes = out.indexed ? 1 : 4;
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    if (png_get_bit_depth(png, info) != 8 || rowBytes != pixelBytes * header.width)
        png_error(png, "unexpected pixel layout");

    std::vector<uint8_t>& pixels = out.indexed ? out.indices : out.rgba;
    pixels.resize(rowBytes * header.height);
    rows.resize(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y) rows[y] = pixels.data() + rowBytes * y;
    // The palette comes before the pixels, so it is known before they are read.
    if (out.indexed) {
        png_colorp plte = nullptr;
        int entries = 0;
        if (png_get_PLTE(png, info, &plte, &entries) != PNG_INFO_PLTE) png_error(png, "no palette");
        for (int i = 0; i < entries; ++i) out.palette.push_back(Rgb{plte[i].red, plte[i].green, plte[i].blue});
        out.paletteAlpha.assign(out.palette.size(), 0xFF);
        png_bytep alpha = nullptr;
        int alphas = 0;
        if (png_get_tRNS(png, info, &alpha, &alphas, nullptr) == PNG_INFO_tRNS) {
            for (int i = 0; i < alphas && i < entries; ++i) out.paletteAlpha[i] = alpha[i];
        }
    }
    context.source->readingRows = true;
    png_read_image(png, rows.data());
    return Decoded::Done;
}

// The colours of an indexed picture; a colour number past the palette's end
// makes the file unreadable rather than black.
void expandIndices(DecodedPicture& image, const std::filesystem::path& path) {
    image.rgba.resize(image.indices.size() * 4);
    for (std::size_t i = 0; i < image.indices.size(); ++i) {
        const uint8_t n = image.indices[i];
        if (n >= image.palette.size())
            throw PngReadError(shown(path) + ": colour number " + std::to_string(n) + " past the palette's " +
                               std::to_string(image.palette.size()) + " entries");
        const Rgb c = image.palette[n];
        uint8_t* p = &image.rgba[i * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = image.paletteAlpha[n];
    }
}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bool full = false;
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        full = true;
    }
    if (full) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

// As decode: only plain locals below the setjmp.
bool encode(png_structp png, png_infop info, const IndexedImage& image, const png_color* plte, int entries,
            std::vector<uint8_t>& out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png,
                 info,
                 static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height),
                 8,
                 PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, plte, entries);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(image.pixels.data() + static_cast<std::size_t>(y) * image.width));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

DecodedPicture readPngFile(const std::filesystem::path& path, int maxWidth, int maxHeight) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw PngReadError("cannot open " + shown(path) + ": " + std::strerror(errno));
    png_byte signature[8];
    const std::size_t got = std::fread(signature, 1, sizeof signature, file.get());
    if (std::ferror(file.get())) throw PngReadError("cannot read " + shown(path) + ": " + std::strerror(errno));
    if (got != sizeof signature || png_sig_cmp(signature, 0, sizeof signature) != 0)
        throw PngReadError(shown(path) + " is not a PNG file");

    struct stat facts {};
    if (::fstat(::fileno(file.get()), &facts) == 0 && S_ISREG(facts.st_mode) &&
        static_cast<std::uintmax_t>(facts.st_size) > kMaxPngFileBytes)
        throw PngReadError(fileTooLarge(path));

    PngMessage message;
    ReadStructs structs(message);
    if (!structs.info) throw PngReadError("out of memory reading " + shown(path));
    DecodedPicture image;
    std::vector<png_bytep> rows;
    Header header;
    Source source{file.get(), sizeof signature};
    ReadContext context{&source, structs.info};
    const Decoded result = decode(structs.png,
                                  structs.info,
                                  context,
                                  static_cast<png_uint_32>(std::max(maxWidth, 0)),
                                  static_cast<png_uint_32>(std::max(maxHeight, 0)),
                                  header,
                                  image,
                                  rows);
    if (source.tooLarge) throw PngReadError(fileTooLarge(path));
    if (result == Decoded::TooLarge) throw PngTooLarge(header.width, header.height);
    if (result == Decoded::Failed) throw PngReadError(shown(path) + " is a damaged PNG file (" + message.text + ")");
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    if (image.indexed) expandIndices(image, path);
    return image;
}

std::vector<uint8_t> encodeIndexedPng(const IndexedImage& image) {
    const int entries = static_cast<int>(image.palette.size());
    std::vector<png_color> plte;
    for (const Rgb& c : image.palette) plte.push_back(png_color{c.r, c.g, c.b});
    std::vector<uint8_t> out;
    PngMessage message;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, keepError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw PngWriteError("out of memory");
    }
    const bool encoded = encode(png, info, image, plte.data(), entries, out);
    png_destroy_write_struct(&png, &info);
    if (!encoded) throw PngWriteError(std::string("cannot encode the picture (") + message.text + ")");
    return out;
}

void writeIndexedPngFile(const IndexedImage& image, const std::filesystem::path& path, FileSystem& fs) {
    const std::vector<uint8_t> bytes = encodeIndexedPng(image);
    if (const std::optional<std::string> why = replaceNamedFile(fs, path, bytes))
        throw PngWriteError("cannot write " + shown(path) + ": " + *why);
}

}  // namespace tessaro

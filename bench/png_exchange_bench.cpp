#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "disk/file_layer.h"
#include "disk/file_system.h"
#include "files/exchange/png_exchange.h"
#include "png/png_image.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/device/png_writer.h"

namespace tessaro {
namespace {

using Folder = testing::TempDir;

// An 80 x 80 RGB picture of noise, nearly every pixel a colour of its own
// and none of them the palette's: the nearest colour is searched for each.
std::vector<uint8_t> noisePicture() {
    testing::PngRecipe recipe{80, 80, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}, {}};
    uint32_t state = 12345;
    for (int i = 0; i < 80 * 80 * 3; ++i) {
        state = state * 1103515245u + 12345u;
        recipe.samples.push_back(state >> 24);
    }
    return testing::pngBytes(recipe);
}

// The whole import of --import: reading the PNG, the cells in the mode, and
// writing NAME.BAS and NAME.VGA (removed again outside the timing). Real
// time: the two files are synced to the disk, which the CPU time leaves out.
void BM_ImportRgbPicture80x80(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    Folder folder;
    const std::filesystem::path picture = folder.path() / "in.png";
    testing::writeBytes(picture, noisePicture());
    const std::filesystem::path shapes = folder.path() / "shapes";
    std::filesystem::create_directory(shapes);
    PosixFileSystem fs;
    FileLayer files(shapes, fs);
    for (auto _ : state) {
        const DecodedPicture image = readPngFile(picture, 80, 80);
        writeShapeFiles(files, "NOISE", pictureCells(image, mode, "in.png"));
        state.PauseTiming();
        std::filesystem::remove(shapes / "NOISE.BAS");
        std::filesystem::remove(shapes / "NOISE.VGA");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportRgbPicture80x80)->Arg(12)->Arg(9)->Unit(benchmark::kMillisecond)->UseRealTime();

// The conversion alone, without the files.
void BM_PictureCells80x80(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    Folder folder;
    testing::writeBytes(folder.path() / "in.png", noisePicture());
    const DecodedPicture image = readPngFile(folder.path() / "in.png", 80, 80);
    for (auto _ : state) benchmark::DoNotOptimize(pictureCells(image, mode, "in.png"));
}
BENCHMARK(BM_PictureCells80x80)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaro

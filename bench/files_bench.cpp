#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "context/editor_context.h"
#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "disk/file_system.h"
#include "files/load_image.h"
#include "files/save_image.h"
#include "filled_editor.h"
#include "tests/support/device/file_fixtures.h"
#include "ui/editing_view.h"

namespace tessaro {
namespace {

using Folder = testing::TempDir;

// An editor in the mode with a grid full of cells, its keys from a script,
// its shape files in the folder.
struct ShapeEditor : FilledEditor {
    ShapeEditor(const std::string& keys, int mode, int grid, const Folder& folder) : FilledEditor(mode, grid, keys) {
        ed.keepFilesIn(folder.path());
    }
};

// One whole save command of a new name: the question, the name, both files
// written and synced to the disk.
void saveBench(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0)), grid = static_cast<int>(state.range(1));
    Folder folder;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(folder.path() / "SHAPE.BAS");
        std::filesystem::remove(folder.path() / "SHAPE.VGA");
        auto e = std::make_unique<ShapeEditor>("Enter \"shape\" Enter", mode, grid, folder);
        state.ResumeTiming();
        saveImage(e->ed);
    }
}
BENCHMARK(saveBench)
    ->ArgNames({"mode", "grid"})
    ->Args({13, 80})
    ->Args({12, 80})
    ->Args({12, 25})
    ->Unit(benchmark::kMicrosecond);

// The real disk without its syncs: what a save costs besides waiting for
// the disk to confirm the files, which the atomic writes need.
struct UnsyncedFileSystem : PosixFileSystem {
    int sync(int) override { return 0; }
    int syncDirectory(const std::filesystem::path&) override { return 0; }
};

void saveWithoutSyncsBench(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0)), grid = static_cast<int>(state.range(1));
    Folder folder;
    UnsyncedFileSystem fs;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(folder.path() / "SHAPE.BAS");
        std::filesystem::remove(folder.path() / "SHAPE.VGA");
        auto e = std::make_unique<ShapeEditor>("Enter \"shape\" Enter", mode, grid, folder);
        e->ed.keepFilesIn(folder.path(), fs);
        state.ResumeTiming();
        saveImage(e->ed);
    }
}
BENCHMARK(saveWithoutSyncsBench)
    ->ArgNames({"mode", "grid"})
    ->Args({12, 80})
    ->Args({12, 25})
    ->Unit(benchmark::kMicrosecond);

// One whole load command: the file read and checked, the mode set, the
// shape decoded and the editing view drawn.
void loadBench(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0)), grid = static_cast<int>(state.range(1));
    Folder folder;
    {
        ShapeEditor saver("Enter \"shape\" Enter", mode, grid, folder);
        saveImage(saver.ed);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<ShapeEditor>("Enter \"shape\" Enter", 12, 25, folder);
        state.ResumeTiming();
        loadImage(e->ed);
    }
}
BENCHMARK(loadBench)
    ->ArgNames({"mode", "grid"})
    ->Args({13, 80})
    ->Args({12, 80})
    ->Args({12, 25})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaro

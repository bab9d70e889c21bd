#include <benchmark/benchmark.h>

#include <cstdint>

#include "disk/file_system.h"
#include "files/recovery/copy_folder.h"
#include "files/recovery/copy_format.h"
#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

// The work of a full editor: three 80 x 80 buffers and the clipboard painted.
RecoveryCopy fullWork() {
    RecoveryCopy work;
    work.gridCols = work.gridRows = 80;
    for (int b = 1; b <= 3; ++b)
        for (int x = 1; x <= 80; ++x)
            for (int y = 1; y <= 80; ++y) work.buffers.cell(b, x, y) = static_cast<int16_t>((x + y + b) % 16);
    work.clipboard.cells = work.buffers.grid(1);
    work.clipboard.holdsImage = true;
    work.unsaved = true;
    return work;
}

// The copy's bytes alone.
void encodeRecoveryBench(benchmark::State& state) {
    const RecoveryCopy work = fullWork();
    for (auto _ : state) benchmark::DoNotOptimize(encodeRecoveryCopy(work));
}
BENCHMARK(encodeRecoveryBench)->Unit(benchmark::kMicrosecond);

// One whole write of the copy, as the editor makes it after a change:
// the bytes, a temporary file synced to the disk and renamed over the last.
void keepRecoveryBench(benchmark::State& state) {
    testing::TempDir dir;
    PosixFileSystem fs;
    RecoveryFolder copies(dir.path(), dir.path(), fs);
    const RecoveryCopy work = fullWork();
    for (auto _ : state) benchmark::DoNotOptimize(copies.keep(work));
}
BENCHMARK(keepRecoveryBench)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaro

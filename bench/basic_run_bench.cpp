#include <benchmark/benchmark.h>

#include <string>

#include "basic/program_run.h"
#include "device/headless/headless_frontend.h"
#include "device/headless/key_script.h"
#include "device/screen_device.h"
#include "files/save_image.h"
#include "filled_editor.h"
#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

// The program file an M save of three filled buffers writes, with its play
// loop at the end.
std::string animationProgram() {
    testing::TempDir folder;
    FilledEditor e(12, 25, "Enter \"anim\" Enter Space Space Space Space");
    e.ed.keepFilesIn(folder.path());
    saveAnimation(e.ed);
    return testing::contentsOf(folder.path() / "ANIM.BAS");
}

// A run on a fresh headless device whose clock moves by the script's wait
// steps; a poll takes the passive steps up to the next key or idle step,
// so each wait is followed by an idle poll.
// A run that does not end with "Ok" measures something else: the
// benchmark stops with its end line.
void runOnce(benchmark::State& state, const std::string& program, const KeyScript& script) {
    HeadlessFrontend frontend(script, ScriptEnd::Close);
    ScreenDevice screen(frontend);
    const BasicEnd end = runBasic(program, screen);
    if (end.message != "Ok") state.SkipWithError(end.message.c_str());
}

// The whole program of an M save: the arrays read from DATA, the background,
// and the frames moved across the screen to its edge, each pause a wait step
// of the virtual clock (2000 of a twentieth of a second, more than it takes).
void playLoopBench(benchmark::State& state) {
    const std::string program = animationProgram();
    std::string waits;
    for (int i = 0; i < 2000; ++i) waits += "wait:0.05 idle:1 ";
    const KeyScript script = parseKeyScript(waits);
    for (auto _ : state) runOnce(state, program, script);
}
BENCHMARK(playLoopBench)->Unit(benchmark::kMillisecond);

// An arithmetic loop of the three number types, with no screen work.
constexpr const char* kArithmetic =
    "10 DEFINT I\n"
    "20 S# = 0: T! = 1\n"
    "30 FOR I = 1 TO 30000\n"
    "40 S# = S# + I * 2 / 3 - (I MOD 7)\n"
    "50 T! = T! * 1.0001 + SQR(I)\n"
    "60 NEXT I\n"
    "70 END\n";

void arithmeticLoopBench(benchmark::State& state) {
    // Polls that find no key, so that the run is never stopped by the end
    // of the script.
    const KeyScript script = parseKeyScript("idle:10000000");
    for (auto _ : state) runOnce(state, kArithmetic, script);
}
BENCHMARK(arithmeticLoopBench)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro

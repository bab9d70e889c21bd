#include "basic/program_run.h"

#include <gtest/gtest.h>

#include "device/headless/headless_frontend.h"

namespace tessaro {
namespace {

struct Outcome {
    std::string printed;
    std::string end;
};

Outcome run(const std::string& source) {
    HeadlessFrontend frontend{KeyScript{}, ScriptEnd::Close};
    ScreenDevice screen{frontend};
    Outcome r;
    r.end = runBasic(source, screen, {}, &r.printed).message;
    return r;
}

TEST(ProgramRun, PrintsVariablesLoopsAndJumps) {
    const Outcome r =
        run("10 A = 2: B% = 3\n20 FOR I = 1 TO 3: PRINT I * A; : NEXT\n30 PRINT\n40 GOTO 60\n50 PRINT \"no\"\n"
            "60 PRINT B% + 1, \"x\"\n70 END\n80 PRINT \"after\"\n");
    EXPECT_EQ(r.printed, " 2  4  6 \n 4            x\n");
    EXPECT_EQ(r.end, "Ok");
}

}  // namespace
}  // namespace tessaro

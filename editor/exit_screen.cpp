#include "editor/exit_screen.h"

#include "context/editor_context.h"
#include "device/day_clock.h"
#include "model/product.h"
#include "screens/header_block.h"

namespace tessaro {

namespace {

struct ExitTexts {
    const char* name;
    const char* usage;
};
constexpr ExitTexts kExit{kProductVersionLine, "This TESRO is used ##.# Minutes"};

}  // namespace

double minutesOfUse(double startSeconds, double nowSeconds) {
    double elapsed = nowSeconds - startSeconds;
    if (elapsed < 0) elapsed += kSecondsPerDay;
    return elapsed / 60;
}

void showExitScreen(EditorContext& ed) {
    ScreenDevice& s = ed.screen;
    s.setMode(0);
    s.printText(kExit.name);
    s.printText(creditWithContactLine());
    s.printText("");
    s.printFormatted(kExit.usage, minutesOfUse(ed.state.startSeconds, s.secondsToday()));
    s.printText("");
    // Below the old screen's text, and only when the user did not choose the
    // folder: where the shapes were saved.
    if (!ed.namedFolder.empty()) s.printText("Shapes are saved in " + ed.namedFolder);
}

}  // namespace tessaro

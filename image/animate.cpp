#include "image/animate.h"

#include <string>

#include "context/editor_context.h"
#include "device/graphics_array.h"
#include "device/keys.h"
#include "device/screen_device.h"
#include "image/animate_stage.h"
#include "ui/buffer_shapes.h"
#include "ui/editing_view.h"
#include "ui/key_wait.h"
#include "ui/shape_pictures.h"

namespace tessaro {

namespace {

struct AnimateTexts {
    const char* title;
    const char* hint;
};
constexpr AnimateTexts kTexts{"Animate", "Use arrow key to move image"};

}  // namespace

void animateImage(EditorContext& ed) {
    ScreenDevice& s = ed.screen;
    const GraphicsArray block = animateBlock(currentShape(ed));
    const StageBounds b = stageBounds(ed.profile);
    drawStage(ed, b, kTexts.title, kTexts.hint);
    StagePoint at = stageStart(b), previous = at;
    for (;;) {
        // A key already waiting is taken before the block is drawn, so a
        // held-down arrow moves it once per repeated key.
        std::string key = s.pollKey();
        // XOR takes away the copy drawn last (on the first pass it draws onto
        // the black stage); PSET draws the block where it is now.
        s.putImage(previous.x, previous.y, block, PutManner::Xor);
        s.putImage(at.x, at.y, block, PutManner::Pset);
        if (key.empty()) key = nextKey(s);
        previous = at;
        if (isExtendedKey(key)) at = movedOnStage(at, scanCodeOf(key), b, ed.state.gridCols, ed.state.gridRows);
        if (isOrdinaryKey(key, kKeyEnter) || isOrdinaryKey(key, kKeyEsc)) break;
    }
    redrawAll(ed);
}

}  // namespace tessaro

#include "files/name_prompt.h"

#include "model/editor.h"
#include "ui/prompt_panel.h"

namespace tessaro {

std::string askShapeName(Editor& ed) {
    PromptPanel panel(ed.target());
    panel.prompt("Input file name : ");
    return panel.field(15 * ed.profile.scaleX, kShapeNameLength);
}

}  // namespace tessaro

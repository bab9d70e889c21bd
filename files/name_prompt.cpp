/*
 * The panel lives for this one call, and its field starts at a column scaled by the profile.
 */
#include "files/name_prompt.h"

#include "context/editor_context.h"
#include "ui/prompt_panel.h"

namespace tessaro {

std::string askShapeName(EditorContext& ed) {
    PromptPanel panel(ed.target());
    panel.prompt("Input file name : ");
    return panel.field(15 * ed.profile.scaleX, kShapeNameLength);
}

}  // namespace tessaro

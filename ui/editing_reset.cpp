/*
 * Overwrites the shared editor state in place; grid size, cell buffers and shadowText are not
 * touched, so they outlive a reset.
 */
#include "ui/editing_reset.h"

#include "context/editor_context.h"

namespace tessaro {

void resetEditingState(EditorContext& ed) {
    EditorState& st = ed.state;
    st.cursorX = st.cursorY = 1;
    st.editStatus = EditStatus::Move;
    st.currentColour = 15;
    st.currentBuffer = 1;
    st.lastKey.clear();
    st.quitRequested = false;
    st.clearMark();
}

void markClipboardEmpty(EditorContext& ed) {
    ed.clipboard->holdsImage = false;
}

}  // namespace tessaro

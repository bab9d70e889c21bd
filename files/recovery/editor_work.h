#pragma once

#include "files/recovery/copy_format.h"

namespace tessaro {

struct EditorContext;

// The editor's work as a recovery copy keeps it (the time written and
// whether it is unsaved are the schedule's to set).
RecoveryCopy workOf(const EditorContext& ed);

// Puts the work of a copy back as it was: its mode and grid size, the three
// buffers and the clipboard, on a freshly drawn editing screen with the
// editing at its start values (as a load leaves it; the undo steps are gone).
void restoreWork(EditorContext& ed, const RecoveryCopy& copy);

}  // namespace tessaro

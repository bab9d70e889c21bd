#pragma once

namespace tessaro {

// How a new shape program file is written: without line numbers, as
// QBasic-style dialects read it, or with a number on every line, as GW-BASIC
// and PC-BASIC want. A file that exists keeps its own form when a block is
// added to it, whichever form was chosen.
enum class ProgramForm { Unnumbered, Numbered };

}  // namespace tessaro

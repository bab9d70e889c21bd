#pragma once

#include <string_view>

#include "basic/syntax_tree.h"

namespace tessaro {

// Parses a whole program text, numbered or not, into statements. It never
// fails: a statement it cannot read becomes one that raises "Syntax error"
// (or the error BASIC gives for it) when the run reaches it, as BASIC reads
// a line only when it runs it. Nesting of expressions and blocks is bounded,
// so that no text makes it recurse without end.
Program parseBasic(std::string_view source);

}  // namespace tessaro

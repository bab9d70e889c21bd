#include <ostream>

#include "app/exchange.h"
#include "model/product.h"

namespace tessaro {

// This build has no PNG library: no picture goes in or out.
int runExchange(const Options&, std::ostream& err) {
    err << kProgramName << ": --export and --import need a build with libpng\n";
    return 2;
}

}  // namespace tessaro

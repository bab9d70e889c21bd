#include "app/web/page_bridge.h"

// The page's script passes the address's hash as the one argument.
int main(int argc, char** argv) {
    return tessaro::runPage(argc > 1 ? argv[1] : "");
}

#include <iostream>

#include "app/options.h"
#include "app/run_program.h"

int main(int argc, char** argv) {
    tessaro::Options options;
    try {
        options = tessaro::parseOptions(argc, argv);
    } catch (const tessaro::OptionsError& e) {
        std::cerr << "tesro2: " << e.what() << '\n';
        return 2;
    }
    return tessaro::runProgram(options, std::cin, std::cout, std::cerr);
}

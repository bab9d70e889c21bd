#include <csignal>
#include <exception>
#include <iostream>

#include "app/options.h"
#include "app/run_program.h"
#include "model/product.h"

int main(int argc, char** argv) {
    // A file that reaches the size limit of the process is a full disk to the
    // editor (its write fails), not a reason to be killed.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        const tessaro::Options options = tessaro::parseOptions(argc, argv);
        return tessaro::runProgram(options, std::cin, std::cout, std::cerr);
    } catch (const tessaro::OptionsError& e) {
        std::cerr << tessaro::kProgramName << ": " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        // Whatever escaped the front ends ends the program with its message,
        // never with terminate.
        std::cerr << tessaro::kProgramName << ": " << e.what() << '\n';
        return 1;
    }
}

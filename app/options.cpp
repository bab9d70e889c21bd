#include "app/options.h"

#include <filesystem>
#include <string_view>

namespace tessaro {

namespace {

struct ArgReader {
    int argc;
    const char* const* argv;
    int i = 1;

    // The value of an option given as "--name VALUE" or "--name=VALUE".
    std::string value(std::string_view name, std::string_view arg) {
        if (arg.size() > name.size() && arg[name.size()] == '=') return std::string(arg.substr(name.size() + 1));
        if (i + 1 >= argc) throw OptionsError(std::string(name) + " needs a value");
        return argv[++i];
    }
};

bool is(std::string_view arg, std::string_view name) {
    return arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=');
}

int scaleOf(const std::string& text) {
    size_t used = 0;
    int n = 0;
    try {
        n = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || n < 1 || n > 16) throw OptionsError("--scale needs a whole number from 1 to 16");
    return n;
}

bool endsWithEither(const std::string& path) {
    const auto ext = std::filesystem::path(path).extension().string();
    std::string lower;
    for (char c : ext) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == ".png" || lower == ".txt";
}

}  // namespace

Options parseOptions(int argc, const char* const* argv) {
    Options o;
    ArgReader r{argc, argv};
    for (; r.i < argc; ++r.i) {
        const std::string_view arg = argv[r.i];
        if (arg.substr(0, 2) != "--") {
            if (!o.tail.empty()) o.tail += ' ';
            o.tail += arg;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (is(arg, "--keys")) {
            o.keysFile = r.value("--keys", arg);
        } else if (is(arg, "--screenshot")) {
            o.screenshot = r.value("--screenshot", arg);
        } else if (arg == "--no-title") {
            o.noTitle = true;
        } else if (is(arg, "--dir")) {
            o.dir = r.value("--dir", arg);
        } else if (is(arg, "--scale")) {
            o.scale = scaleOf(r.value("--scale", arg));
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--help") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else {
            throw OptionsError("unknown option " + std::string(arg) + " (see --help)");
        }
    }
    if (o.help || o.version) return o;
    if (o.headless && o.keysFile.empty()) throw OptionsError("--headless needs --keys FILE (or --keys - for standard input)");
    if (!o.headless && !o.keysFile.empty()) throw OptionsError("--keys goes with --headless");
    if (!o.headless && !o.screenshot.empty()) throw OptionsError("--screenshot goes with --headless");
    if (!o.screenshot.empty() && !endsWithEither(o.screenshot))
        throw OptionsError("--screenshot needs a path ending in .png or .txt");
    if (!o.dir.empty() && !std::filesystem::is_directory(o.dir)) throw OptionsError("--dir " + o.dir + " is not a directory");
    return o;
}

}  // namespace tessaro

/*
 * Turns the argument vector into one checked Options value or throws OptionsError with the message
 * to print. A single pass takes the long options as they come and gathers every other argument
 * into a text that parseCommandTail reads for mode digits and switches. The reader's index is
 * shared by the loop and the helpers that take values, so each helper must leave it on the last
 * argument it used. Rules about combinations wait until the pass is over, since options may stand
 * in any order. They work on the finished Options, where an empty string or a zero means that the
 * option was not given.
 */
#include "app/options.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "device/ascii.h"
#include "gif/gif_encoder.h"
#include "model/product.h"

namespace tessaro {

namespace {

// Index i stands on the argument being handled, and taking a value from the next argument moves it
// there. The loop's own ++r.i then steps past the value, so it is not read again as an option or a
// mode. It starts at 1 to pass over the program's name.
struct ArgReader {
    int argc;
    const char* const* argv;
    int i = 1;

    // The value of an option given as "--name VALUE" or "--name=VALUE".
    std::string value(std::string_view name, std::string_view arg) {
        // With "--scale=16" the name has 7 characters, so arg[7] is '=' and the value is "16". The
        // index stays put in this form. Nothing after the '=' gives an empty value, which is left
        // to the caller to judge.
        if (arg.size() > name.size() && arg[name.size()] == '=') return std::string(arg.substr(name.size() + 1));
        // The next argument is taken whatever it looks like, which lets "-" and "-2" through as
        // values.
        if (i + 1 >= argc) throw OptionsError(std::string(name) + " needs a value");
        return argv[++i];
    }
    // The argument after an option's first value.
    std::string secondValue(std::string_view name) {
        // There is no '=' form here: in "--import=in.png rocket" the first value comes from the
        // argument itself and the second is still the next one.
        if (i + 1 >= argc) throw OptionsError(std::string(name) + " needs two values");
        return argv[++i];
    }
};

// A longer word with the same beginning does not match: "--scaled" has 'd' where '=' would have to
// be. The size test comes first so that arg[name.size()] is never read past the end.
bool is(std::string_view arg, std::string_view name) {
    return arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=');
}

// The whole number an option is given, from low to high, or the option's
// refusal naming that range.
int wholeNumberOf(const std::string& text, std::string_view option, int low, int high) {
    // Receives how many characters stoi consumed, which is how trailing text is caught: "3x" and
    // "2.5" both stop at 1, short of their length.
    size_t used = 0;
    int n = 0;
    try {
        n = std::stoi(text, &used);
    } catch (const std::exception&) {
        // stoi throws for text without a number and for one too big for int. With used at 0, any
        // text that is not empty fails the length test below, so both get the same refusal as a
        // number out of range.
        used = 0;
    }
    // Empty text passes the length test, 0 against 0, and is refused only because n is still 0 and
    // below low. A caller's low must therefore be above 0.
    if (used != text.size() || n < low || n > high)
        throw OptionsError(std::string(option) + " needs a whole number from " + std::to_string(low) + " to " +
                           std::to_string(high));
    return n;
}

// As 0 is refused here, a window.scale of 0 can stand for "no --scale given", which checkExchange
// relies on.
int scaleOf(const std::string& text) {
    return wholeNumberOf(text, "--scale", 1, 16);
}

// Letter case does not count, so "out.PNG" is accepted.
bool endsWithEither(const std::string& path) {
    return endsWithNoCase(path, ".png") || endsWithNoCase(path, ".txt");
}

// --export and --import run on their own: no front end, one of them, and
// each with only what it uses.
void checkExchange(const Options& o) {
    if (o.headless || o.window.fullscreen)
        throw OptionsError("--export and --import open no window and take no --headless or --fullscreen");
    if (o.exchange->kind == ExchangeRequest::Kind::Import && o.window.scale != 0)
        throw OptionsError("--scale goes with --export, not --import");
    // Digits that belong to the shape's name are not meant here: "ship2" was consumed as a value
    // and never reached the tail. Only a separate argument such as "13" fills modeDigits.
    if (o.exchange->kind == ExchangeRequest::Kind::Export && !o.start.modeDigits.empty())
        throw OptionsError("--export takes the mode from the data file; give no mode");
    // A rate of 0 means that --fps was absent. Any other rate is refused for an import and for an
    // export whose picture does not end in .gif.
    if (o.exchange->perSecond != 0 && !(o.exchange->kind == ExchangeRequest::Kind::Export && o.exchange->toGif()))
        throw OptionsError("--fps goes with --export to OUT.gif");
}

bool endsInPicture(std::string_view arg) {
    return endsWithNoCase(std::string(arg), ".png") || endsWithNoCase(std::string(arg), ".gif");
}

// --export NAME OUT, or --export NAME NAME ... OUT when an argument before
// the next option ends in .png or .gif: that one is OUT.
ExchangeRequest exportOf(ArgReader& r, std::string_view arg) {
    // value() has to run first, because it leaves r.i on the name in either form and the search
    // for the picture starts right after it.
    ExchangeRequest x{ExchangeRequest::Kind::Export, r.value("--export", arg), {}, {}, 0};
    // For "--export a b c OUT.GIF" r.i is 2 after the name, so the search starts at 3 and stops at
    // 5. It stops at the first picture ending, so a "13" after the picture is left for the tail.
    int out = r.i + 1;
    while (out < r.argc && !endsInPicture(r.argv[out]) && std::string_view(r.argv[out]).substr(0, 2) != "--") ++out;
    // The search also ends at the next option or at the end of the arguments, so what it stopped
    // on is tested again before it is taken as the picture.
    if (out < r.argc && endsInPicture(r.argv[out])) {
        // The range leaves out the picture itself and is empty when the picture directly follows
        // the first name. It is measured from r.i, so it must be copied before r.i moves on to the
        // picture.
        x.further.assign(r.argv + r.i + 1, r.argv + out);
        r.i = out;
        x.picture = r.argv[out];
    } else {
        // In "--export a picture --scale 2" the search stops at "--scale", and the one argument
        // after the name becomes the picture, whatever its ending.
        x.picture = r.secondValue("--export");
    }
    return x;
}

ExchangeRequest exchangeOf(ArgReader& r, const Options& o, std::string_view name, std::string_view arg) {
    if (o.exchange) throw OptionsError("give one --export or --import at a time");
    if (name == "--export") return exportOf(r, arg);
    // Both calls move the shared index, so they stand in separate statements to fix their order.
    // An import names the picture first and the shape second, the reverse of an export, hence the
    // swapped places in the result.
    const std::string first = r.value(name, arg);
    const std::string second = r.secondValue(name);
    return {ExchangeRequest::Kind::Import, second, {}, first, 0};
}

int perSecondOf(const std::string& text) {
    return wholeNumberOf(text, "--fps", kFewestGifRate, kMostGifRate);
}

// --run takes the program by its path and runs it alone.
void checkRun(const Options& o) {
    if (o.exchange) throw OptionsError("give --run or --export / --import, not both");
    if (o.documents || !o.start.directory.empty())
        throw OptionsError("--run takes the program file's path; give no --dir or --documents");
}

// The folder of --dir must be there, be a folder, and let its files be
// listed and opened; each refusal says which it is.
void checkDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    const auto refused = [&](const std::string& why) { return OptionsError("--dir " + dir + " " + why); };
    std::error_code error;
    // The overload with an error code keeps a failed lookup from throwing filesystem_error, so
    // that every refusal is an OptionsError.
    const fs::file_status status = fs::status(dir, error);
    // not_a_directory means that an earlier part of the path is a file, as in "FILE/sub". For
    // "FILE" itself the lookup succeeds, and is_directory refuses it below.
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        throw refused("does not exist");
    if (error == std::errc::permission_denied) throw refused("cannot be read");
    // Takes the remaining failures, such as a name too long for the system, and passes on the
    // system's own message.
    if (error) throw refused("cannot be looked up (" + error.message() + ")");
    if (!fs::is_directory(status)) throw refused("is not a directory");
    // Opening the listing needs read permission, so a folder of mode 0300 fails here. One of mode
    // 0600 can be listed but not entered, and fails at the next step.
    const fs::directory_iterator listing(dir, error);
    // "DIR/." is reached only through the folder, so it is found only when
    // the folder's files can be opened.
    const bool entered = !error && fs::exists(fs::path(dir) / ".", error);
    if (!entered) throw refused("cannot be read");
}

// Only what this build does. The keys' lines name the keys as the key
// tables do.
constexpr const char* kLongOptionsHelp =
    "usage: tesro2 [options] [mode]\n"
    "  mode              screen mode: 1, 7, 8, 9, 12 (default) or 13; 0 runs as 12,\n"
    "                    2 to 6, 10 and 11 run as 7\n"
    "  --scale N         first window size, N times the picture (1 to 16)\n"
    "  --fullscreen      start full screen (Alt+Enter toggles)\n"
    "  --headless        no window: keys from a script, screens to files\n"
    "  --keys FILE       the key script for --headless (- reads standard input)\n"
    "  --screenshot OUT  with --headless, write the last screen to OUT (.png or .txt)\n"
    "  --no-title        start editing without the title screen\n"
    "  --dir DIR         keep the shape files in DIR\n"
    "  --gw-basic        write NAME.BAS with a number on every line, for GW-BASIC and\n"
    "                    PC-BASIC, and refuse a shape that would not fit their memory\n"
    "  --documents       keep them in a Tessaro folder in your documents folder,\n"
    "                    made at the first save (the desktop menu starts it so)\n"
    "  --export NAME OUT.png   write the shape of NAME.VGA as an indexed PNG,\n"
    "                          --scale N pixels a cell (1 to 16); OUT.png is a new\n"
    "                          or a regular file, or a link to one, whose file is\n"
    "                          replaced\n"
    "  --export NAME NAME ... OUT.png\n"
    "                          the shapes side by side in one PNG, a sprite sheet\n"
    "  --export NAME ... OUT.gif\n"
    "                          the shapes as the frames of an animated GIF, in the\n"
    "                          order given, each at the top left of the largest;\n"
    "                          all of one mode, --scale N as for a PNG\n"
    "  --fps N                 with OUT.gif: N frames a second (1 to 30, default 6)\n"
    "  --import PIC.png NAME   write NAME.BAS and NAME.VGA from a picture, one\n"
    "                          pixel a cell, or a square a cell when it is made of\n"
    "                          squares of one colour (as --export --scale N and the\n"
    "                          page draw), in the mode given (default 12)\n"
    "  Ctrl+Z, Ctrl+Y    while editing: undo / redo the last change to the buffer's cells\n"
    "  T                 while editing: save the shape as a transparent sprite, its\n"
    "                    colour 0 showing what is under it (a mask, PUT with AND,\n"
    "                    then the shape, PUT with OR)\n"
    "  M                 while editing: save the painted buffers as the frames of an\n"
    "                    animation, with a play loop at the end of NAME.BAS\n"
    "  P                 while editing: play the painted buffers as frames; PgUp or +\n"
    "                    faster, PgDn or - slower, arrows move, Enter or Esc ends\n"
    "  F                 while editing: fill the region under the cursor\n"
    "  K                 while editing: set or take away the mark (Esc also takes it)\n"
    "  I, B, D, O, Q     while editing: a line, rectangle, filled rectangle, ellipse or\n"
    "                    filled ellipse from the mark to the cursor\n"
    "  E                 while editing: take the colour under the cursor\n"
    "  U                 while editing: replace the colour under the cursor everywhere\n"
    "  W                 while editing: mirrored drawing on and off\n"
    "  J                 while editing: the onion skin (the previous buffer) on and off\n"
    "  --run PROG.BAS    run the BASIC program file PROG.BAS (a path), in a window\n"
    "                    of the mode given, then its end line (\"Ok\" or the error);\n"
    "                    with --headless: keys of --keys reach INKEY$, --screenshot\n"
    "                    is the screen it left, standard output what it printed\n"
    "  R                 while editing: run a BASIC program NAME.BAS of the shapes\n"
    "                    folder; Esc stops it, a key after its end line goes back\n"
    "  -h, --help        this text\n"
    "  --version         the version line\n";

}  // namespace

bool ExchangeRequest::toGif() const {
    return endsWithNoCase(picture, ".gif");
}

// Values are checked as they are read, combinations after the loop. A bad value is thus refused
// even beside --help, while most clashes between options are not.
Options parseOptions(int argc, const char* const* argv) {
    Options o;
    std::string tail;
    int perSecond = 0;
    ArgReader r{argc, argv};
    for (; r.i < argc; ++r.i) {
        const std::string_view arg = argv[r.i];
        if (arg == "-h") {
            o.help = true;
        } else if (arg.substr(0, 2) != "--") {
            // The pieces are joined with blanks, so "1 --fullscreen 3" leaves "1 3", from which
            // the mode digits "13" are read.
            if (!tail.empty()) tail += ' ';
            tail += arg;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (is(arg, "--keys")) {
            o.keysFile = r.value("--keys", arg);
        } else if (is(arg, "--screenshot")) {
            o.screenshot = r.value("--screenshot", arg);
        } else if (arg == "--no-title") {
            o.start.noTitle = true;
        } else if (is(arg, "--dir")) {
            o.start.directory = r.value("--dir", arg);
        } else if (arg == "--gw-basic") {
            o.start.programForm = ProgramForm::Numbered;
        } else if (arg == "--documents") {
            o.documents = true;
        } else if (is(arg, "--run")) {
            o.run = r.value("--run", arg);
            // "--run=" would leave the field empty, which the checks below take as no --run at
            // all.
            if (o.run.empty()) throw OptionsError("--run needs a program file");
        } else if (is(arg, "--recovery-dir")) {
            o.recoveryDir = r.value("--recovery-dir", arg);
        } else if (is(arg, "--scale")) {
            o.window.scale = scaleOf(r.value("--scale", arg));
        } else if (arg == "--fullscreen") {
            o.window.fullscreen = true;
        } else if (is(arg, "--fps")) {
            perSecond = perSecondOf(r.value("--fps", arg));
        } else if (is(arg, "--export") || is(arg, "--import")) {
            o.exchange = exchangeOf(r, o, is(arg, "--export") ? "--export" : "--import", arg);
        } else if (arg == "--help") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else {
            throw OptionsError("unknown option " + std::string(arg) + " (see --help)");
        }
    }
    if (perSecond != 0 && !o.exchange) throw OptionsError("--fps goes with --export to OUT.gif");
    // Copied only now because --fps may stand before --export, when there is no request yet to
    // hold it.
    if (o.exchange) o.exchange->perSecond = perSecond;
    const CommandTail old = parseCommandTail(tail);
    o.screen = old.screen;
    o.start.modeDigits = old.modeDigits;
    o.window.title = kProductName;
    // Help, version and the old switches need nothing else to be in order: "/a --keys k" shows its
    // screen although --keys without --headless is refused further down.
    if (o.help || o.version || o.screen != InfoScreen::None) return o;
    if (o.exchange) checkExchange(o);
    if (o.documents && !o.start.directory.empty()) throw OptionsError("give --dir or --documents, not both");
    if (o.documents && o.exchange)
        throw OptionsError("--documents goes with the editor; give --export and --import a --dir");
    if (!o.run.empty()) checkRun(o);
    // A headless --run may go without a key script; a headless editor may not.
    if (o.headless && o.keysFile.empty() && o.run.empty())
        throw OptionsError("--headless needs --keys FILE (or --keys - for standard input)");
    if (!o.headless && !o.keysFile.empty()) throw OptionsError("--keys goes with --headless");
    if (!o.headless && !o.screenshot.empty()) throw OptionsError("--screenshot goes with --headless");
    if (!o.screenshot.empty() && !endsWithEither(o.screenshot))
        throw OptionsError("--screenshot needs a path ending in .png or .txt");
    // Comes last, so the file system is looked at only once the options agree with each other.
    if (!o.start.directory.empty()) checkDirectory(o.start.directory);
    return o;
}

const char* longOptionsHelp() {
    return kLongOptionsHelp;
}

}  // namespace tessaro

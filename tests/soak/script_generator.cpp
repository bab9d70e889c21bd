#include "tests/soak/script_generator.h"

#include <cctype>
#include <vector>

#include "tests/soak/key_vocabulary.h"
#include "tests/soak/random.h"

namespace tessaro::soak {

namespace {

struct Generator {
    Random r;
    const GeneratorOptions& options;
    std::vector<TableKey> table = tableKeys();
    std::vector<std::string> others = otherKeys();
    PointerWriter pointer{options.screen};
    std::vector<std::string> tokens;
    long keys = 0;

    void press(const std::string& key, bool shift) {
        std::string token = tokenOf(key, shift);
        if (token.empty()) token = tokenOf(key, false);
        if (token.empty()) return;
        tokens.push_back(token);
        ++keys;
    }

    // A key of the tables, then most of the time what its command asks for.
    void tableKey() {
        const TableKey& k = r.pick(table);
        std::string key = k.key;
        if (k.letter && r.chance(40)) key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
        press(key, key.size() == 2 && r.chance(30));
        if (k.name == "Esc") {
            answerQuit();
        } else if (const AnswerWriter* answers = answersFor(k.name); answers && r.chance(85)) {
            keys += (*answers)(r, tokens);
        }
    }

    // Ok ends the run through the exit screen. Cancel is given with Right or
    // Left rather than Esc: when the Esc only closed a dialog, a second Esc
    // would open the question with nothing to answer it.
    void answerQuit() {
        if (options.quitPercent > 0 && r.chance(options.quitPercent)) {
            tokens.push_back("Enter");
            ++keys;
            return;
        }
        tokens.insert(tokens.end(), {r.chance(50) ? "Right" : "Left", "Enter"});
        keys += 2;
    }

    // One key pressed many times over: a held arrow, a stream of Enter.
    void run() {
        const bool fromTable = r.chance(60);
        std::string key = fromTable ? r.pick(table).key : r.pick(others);
        if (key == "\x1b") key = "\r";  // a run of Esc would quit at its second pair
        const bool shift = key.size() == 2 && r.chance(30);
        const long length = r.chance(80) ? r.between(2, 40) : r.between(41, 400);
        for (long i = 0; i < length; ++i) press(key, shift);
    }

    // Letters and digits typed where the editor may not expect them.
    void typedText() {
        std::string text = r.chance(50) ? r.pick(typedNames()) : std::to_string(r.between(0, 99));
        std::string token = "\"" + text + "\"";
        tokens.push_back(token);
        keys += static_cast<long>(text.size());
    }

    void idle() {
        if (r.chance(50)) tokens.push_back("idle:" + std::to_string(r.between(1, 40)));
        else tokens.push_back("wait:" + std::to_string(r.between(1, 900)));
    }

    void step() {
        pointer.step(tokens);
        if (options.pointerPercent > 0 && r.chance(options.pointerPercent)) {
            keys += pointer.gesture(r, tokens);
            return;
        }
        const long roll = r.below(100);
        if (roll < 55) tableKey();
        else if (roll < 75) press(r.pick(others), r.chance(20));
        else if (roll < 85) run();
        else if (roll < 95) typedText();
        else idle();
    }
};

}  // namespace

std::string drainTokens() {
    return "Esc Esc Esc Esc Esc Esc Esc Esc Esc Esc";
}

GeneratedScript generateScript(std::uint64_t seed, long keys, const GeneratorOptions& options) {
    Generator g{Random(seed), options, tableKeys(), otherKeys(), PointerWriter(options.screen), {}, 0};
    while (g.keys < keys) g.step();
    g.pointer.finish(g.tokens);
    GeneratedScript script;
    for (std::size_t i = 0; i < g.tokens.size(); ++i) {
        script.text += g.tokens[i];
        script.text += (i % 16 == 15) ? '\n' : ' ';
    }
    script.text += "\n# back to editing\n" + drainTokens() + "\n";
    script.keys = g.keys + 10;
    return script;
}

}  // namespace tessaro::soak

/*
 * Turns one line of BASIC text into its line number and the token bytes GW-BASIC stores for it,
 * and reads such bytes back. tokeniseLine runs a LineTokeniser, whose cursor moves over the text
 * while its methods append to one output string; flags carried from token to token decide whether
 * digits become a line number, a constant or plain characters. An error inside a numbered line is
 * noted and the line is still tokenised, so its size stays known. Floating-point constants get
 * their type and length, but zero bytes as value. The free functions at the end step through the
 * result.
 */
#include "files/gw_basic_tokens.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace tessaro::gwbasic {

namespace {

// GW-BASIC's keywords as PC-BASIC tokenises them; the operators are below.
const std::unordered_map<std::string_view, std::string_view>& keywords() {
    // Keys are in upper case, so a word must be raised to upper case before it is looked up. Some
    // include their "$" or opening bracket, which are then part of the token. A value is one byte,
    // or two when it starts with 0xfd, 0xfe or 0xff. Keys and values are views of string literals,
    // so they stay valid as long as the program runs.
    static const std::unordered_map<std::string_view, std::string_view> table{
        {"END", "\x81"},        {"FOR", "\x82"},         {"NEXT", "\x83"},       {"DATA", "\x84"},
        {"INPUT", "\x85"},      {"DIM", "\x86"},         {"READ", "\x87"},       {"LET", "\x88"},
        {"GOTO", "\x89"},       {"RUN", "\x8a"},         {"IF", "\x8b"},         {"RESTORE", "\x8c"},
        {"GOSUB", "\x8d"},      {"RETURN", "\x8e"},      {"REM", "\x8f"},        {"STOP", "\x90"},
        {"PRINT", "\x91"},      {"CLEAR", "\x92"},       {"LIST", "\x93"},       {"NEW", "\x94"},
        {"ON", "\x95"},         {"WAIT", "\x96"},        {"DEF", "\x97"},        {"POKE", "\x98"},
        {"CONT", "\x99"},       {"OUT", "\x9c"},         {"LPRINT", "\x9d"},     {"LLIST", "\x9e"},
        {"WIDTH", "\xa0"},      {"ELSE", "\xa1"},        {"TRON", "\xa2"},       {"TROFF", "\xa3"},
        {"SWAP", "\xa4"},       {"ERASE", "\xa5"},       {"EDIT", "\xa6"},       {"ERROR", "\xa7"},
        {"RESUME", "\xa8"},     {"DELETE", "\xa9"},      {"AUTO", "\xaa"},       {"RENUM", "\xab"},
        {"DEFSTR", "\xac"},     {"DEFINT", "\xad"},      {"DEFSNG", "\xae"},     {"DEFDBL", "\xaf"},
        {"LINE", "\xb0"},       {"WHILE", "\xb1"},       {"WEND", "\xb2"},       {"CALL", "\xb3"},
        {"WRITE", "\xb7"},      {"OPTION", "\xb8"},      {"RANDOMIZE", "\xb9"},  {"OPEN", "\xba"},
        {"CLOSE", "\xbb"},      {"LOAD", "\xbc"},        {"MERGE", "\xbd"},      {"SAVE", "\xbe"},
        {"COLOR", "\xbf"},      {"CLS", "\xc0"},         {"MOTOR", "\xc1"},      {"BSAVE", "\xc2"},
        {"BLOAD", "\xc3"},      {"SOUND", "\xc4"},       {"BEEP", "\xc5"},       {"PSET", "\xc6"},
        {"PRESET", "\xc7"},     {"SCREEN", "\xc8"},      {"KEY", "\xc9"},        {"LOCATE", "\xca"},
        {"TO", "\xcc"},         {"THEN", "\xcd"},        {"TAB(", "\xce"},       {"STEP", "\xcf"},
        {"USR", "\xd0"},        {"FN", "\xd1"},          {"SPC(", "\xd2"},       {"NOT", "\xd3"},
        {"ERL", "\xd4"},        {"ERR", "\xd5"},         {"STRING$", "\xd6"},    {"USING", "\xd7"},
        {"INSTR", "\xd8"},      {"VARPTR", "\xda"},      {"CSRLIN", "\xdb"},     {"POINT", "\xdc"},
        {"OFF", "\xdd"},        {"INKEY$", "\xde"},      {"AND", "\xee"},        {"OR", "\xef"},
        {"XOR", "\xf0"},        {"EQV", "\xf1"},         {"IMP", "\xf2"},        {"MOD", "\xf3"},
        {"CVI", "\xfd\x81"},    {"CVS", "\xfd\x82"},     {"CVD", "\xfd\x83"},    {"MKI$", "\xfd\x84"},
        {"MKS$", "\xfd\x85"},   {"MKD$", "\xfd\x86"},    {"EXTERR", "\xfd\x8b"}, {"FILES", "\xfe\x81"},
        {"FIELD", "\xfe\x82"},  {"SYSTEM", "\xfe\x83"},  {"NAME", "\xfe\x84"},   {"LSET", "\xfe\x85"},
        {"RSET", "\xfe\x86"},   {"KILL", "\xfe\x87"},    {"PUT", "\xfe\x88"},    {"GET", "\xfe\x89"},
        {"RESET", "\xfe\x8a"},  {"COMMON", "\xfe\x8b"},  {"CHAIN", "\xfe\x8c"},  {"DATE$", "\xfe\x8d"},
        {"TIME$", "\xfe\x8e"},  {"PAINT", "\xfe\x8f"},   {"COM", "\xfe\x90"},    {"CIRCLE", "\xfe\x91"},
        {"DRAW", "\xfe\x92"},   {"PLAY", "\xfe\x93"},    {"TIMER", "\xfe\x94"},  {"ERDEV", "\xfe\x95"},
        {"IOCTL", "\xfe\x96"},  {"CHDIR", "\xfe\x97"},   {"MKDIR", "\xfe\x98"},  {"RMDIR", "\xfe\x99"},
        {"SHELL", "\xfe\x9a"},  {"ENVIRON", "\xfe\x9b"}, {"VIEW", "\xfe\x9c"},   {"WINDOW", "\xfe\x9d"},
        {"PMAP", "\xfe\x9e"},   {"PALETTE", "\xfe\x9f"}, {"LCOPY", "\xfe\xa0"},  {"CALLS", "\xfe\xa1"},
        {"PCOPY", "\xfe\xa5"},  {"LOCK", "\xfe\xa7"},    {"UNLOCK", "\xfe\xa8"}, {"LEFT$", "\xff\x81"},
        {"RIGHT$", "\xff\x82"}, {"MID$", "\xff\x83"},    {"SGN", "\xff\x84"},    {"INT", "\xff\x85"},
        {"ABS", "\xff\x86"},    {"SQR", "\xff\x87"},     {"RND", "\xff\x88"},    {"SIN", "\xff\x89"},
        {"LOG", "\xff\x8a"},    {"EXP", "\xff\x8b"},     {"COS", "\xff\x8c"},    {"TAN", "\xff\x8d"},
        {"ATN", "\xff\x8e"},    {"FRE", "\xff\x8f"},     {"INP", "\xff\x90"},    {"POS", "\xff\x91"},
        {"LEN", "\xff\x92"},    {"STR$", "\xff\x93"},    {"VAL", "\xff\x94"},    {"ASC", "\xff\x95"},
        {"CHR$", "\xff\x96"},   {"PEEK", "\xff\x97"},    {"SPACE$", "\xff\x98"}, {"OCT$", "\xff\x99"},
        {"HEX$", "\xff\x9a"},   {"LPOS", "\xff\x9b"},    {"CINT", "\xff\x9c"},   {"CSNG", "\xff\x9d"},
        {"CDBL", "\xff\x9e"},   {"FIX", "\xff\x9f"},     {"PEN", "\xff\xa0"},    {"STICK", "\xff\xa1"},
        {"STRIG", "\xff\xa2"},  {"EOF", "\xff\xa3"},     {"LOC", "\xff\xa4"},    {"LOF", "\xff\xa5"},
    };
    return table;
}

// The operator characters and their one-byte tokens.
constexpr std::string_view kOperators = "><+-*/^\\=";
// Matched to kOperators by position, so both strings must keep the same order and length: "=" is
// at index 8 there and gives 0xe7, the byte at index 8 here.
constexpr std::string_view kOperatorTokens = "\xe6\xe8\xe9\xea\xeb\xec\xed\xf4\xe7";

// The keywords after which digits are a line number.
bool takesLineNumber(std::string_view word) {
    // ERL is here for comparisons: in "ERL=100" the operator leaves line number mode on, so 100 is
    // stored as a line number.
    static const std::unordered_set<std::string_view> words{"GOTO",
                                                            "THEN",
                                                            "ELSE",
                                                            "GOSUB",
                                                            "LIST",
                                                            "RENUM",
                                                            "EDIT",
                                                            "LLIST",
                                                            "DELETE",
                                                            "RUN",
                                                            "RESUME",
                                                            "AUTO",
                                                            "ERL",
                                                            "RESTORE",
                                                            "RETURN"};
    return words.contains(word);
}

// Works through one line once: run() moves the output away, so each line needs a new object. It
// holds only a view, and the text must outlive it.
class LineTokeniser {
public:
    explicit LineTokeniser(std::string_view line) : in_(line) {}

    // Yields one of three results: neither number nor error for a blank line, an error without a
    // number for a direct statement, or a number with its tokens and perhaps an error.
    TokenisedLine run() {
        TokenisedLine line;
        while (isBlank(peek())) ++at_;
        // A negative peek is the end of the text: an empty or blank line is not an error.
        if (peek() < 0) return line;
        line.number = readLineNumber();
        if (!line.number) {
            // PC-BASIC's LOAD refuses any line without a number that holds more than a NUL and what follows it.
            if (peek() != 0) line.error = kDirectStatement;
            return line;
        }
        // One blank after the line number is not kept, unless the number is 0.
        if (peek() == ' ' && *line.number != 0) ++at_;
        // From here the number is known, and an error no longer ends the work: tokens() goes on to
        // the end so that the whole line can be counted.
        tokens();
        line.tokens = std::move(out_);
        line.error = error_;
        return line;
    }

private:
    // Gives -1 past the end, so that a NUL in the text, 0, stays distinct from the end. The cast
    // to Byte keeps characters from 128 up positive, where a signed char would look like the end.
    int peek(size_t ahead = 0) const { return at_ + ahead < in_.size() ? static_cast<Byte>(in_[at_ + ahead]) : -1; }

    void put(int c) { out_ += static_cast<char>(c); }
    // Low byte first: 332, which is 0x014c, becomes 0x4c 0x01. integerValue reads it back in that
    // order.
    void putWord(unsigned value) {
        put(static_cast<int>(value & 0xff));
        put(static_cast<int>(value >> 8));
    }

    void tokens() {
        // allowNumber tells whether digits may start a number at all, allowLineNumber whether that
        // number is a line number. After a name both are off, so the 5 in "X 5" is kept as a
        // character. A line starts ready for a constant.
        bool allowLineNumber = false, allowNumber = true, spcOrTab = false;
        // Stops at the end and at a NUL alike. Each branch must move the cursor on, or the loop
        // would not end.
        for (int c = peek(); c > 0; c = peek()) {
            if (isBlank(c)) {
                put(c);
                ++at_;
            } else if (c == '"') {
                string();
            } else if (allowNumber && allowLineNumber && (isDigit(c) || c == '.')) {
                // Neither flag changes here, so a list goes on: in "GOTO 100, 200,300" each number
                // takes a marker and two bytes.
                lineNumber();
            } else if (c == '&' || (allowNumber && !allowLineNumber && (isDigit(c) || c == '.'))) {
                // An "&" starts a constant whatever the flags say; digits and a point do so only
                // where a number is allowed outside line number mode.
                number();
            } else if (const size_t op = kOperators.find(static_cast<char>(c)); op != std::string_view::npos) {
                ++at_;
                put(static_cast<Byte>(kOperatorTokens[op]));
                // Line number mode is left as it was, which is what carries it across the "="
                // after ERL.
                allowNumber = true;
            } else if (c == '\'') {
                ++at_;
                // An apostrophe is stored as a colon, the REM token and 0xd9, three bytes for one
                // character.
                out_ += ":\x8f\xd9";
                rest();
            } else if (c == '?') {
                ++at_;
                // The same token as PRINT, so "?" and the word take equal space.
                put(0x91);
                allowNumber = true;
            } else if (isLetter(c)) {
                // word() has already written the token or the name; the returned text only chooses
                // what follows.
                const std::string w = word();
                if (w == "REM") {
                    rest();
                } else if (w == "DATA") {
                    data();
                } else {
                    // A keyword allows a number after it, a plain name does not, and both flags
                    // are set afresh by each word other than REM and DATA.
                    allowLineNumber = takesLineNumber(w);
                    allowNumber = keywords().contains(w);
                    if (w == "SPC(" || w == "TAB(") spcOrTab = true;
                }
            } else {
                ++at_;
                // These leave line number mode alone, so a comma inside a GOTO list does not end
                // it.
                if (c == ',' || c == '#' || c == ';' || c == '(' || c == '[') {
                    allowNumber = true;
                } else if (c == ')') {
                    // After SPC( or TAB( the closing bracket ends line number mode.
                    if (spcOrTab) allowLineNumber = spcOrTab = false;
                    allowNumber = true;
                } else {
                    // Any other character, a colon among them, ends both modes; a digit that was
                    // not allowed to start a number comes here too.
                    allowLineNumber = allowNumber = false;
                }
                // Characters outside 32 to 127 become one blank each, so the length is kept. This
                // does not touch strings, remarks or DATA, which are copied by their own methods.
                put(c >= 32 && c <= 127 ? c : ' ');
            }
        }
    }

    // A remark's text, kept as it stands up to a NUL.
    void rest() {
        while (peek() > 0) put(in_[at_++]);
    }

    // Called with the cursor on the opening quote. Bytes are copied unchanged, so colons and
    // keywords inside have no effect; without a closing quote the string runs to the end or to a
    // NUL.
    void string() {
        put(in_[at_++]);
        while (peek() > 0 && peek() != '"') put(in_[at_++]);
        if (peek() == '"') put(in_[at_++]);
    }

    // DATA keeps its text to the end of the statement; a ':' in a string does not end it.
    void data() {
        // The colon itself is left for tokens(), which stores it and goes on with the next
        // statement.
        while (peek() > 0 && peek() != ':') {
            if (peek() == '"') {
                string();
            } else {
                put(in_[at_++]);
            }
        }
    }

    // Up to five digits, blanks between them passed over; a number past 6552
    // ends at its fourth digit, as no line number reaches 65530.
    std::optional<long> readLineNumber() {
        long n = 0;
        int digits = 0;
        size_t blanks = 0;
        while (digits < 5) {
            const int c = peek();
            if (isDigit(c)) {
                n = n * 10 + (c - '0');
                ++at_;
                ++digits;
                blanks = 0;
                // 6552 is the largest value that may take another digit, giving at most 65529.
                // "65535" stops at 6553; after GOTO, the 5 left over is then read as a second line
                // number, so "GOTO 65535" holds two of them.
                if (n > 6552) break;
            } else if (isBlank(c)) {
                ++at_;
                ++blanks;
            } else {
                break;
            }
        }
        // Blanks after the last digit are handed back: they belong to the text that follows, and
        // run() decides on the first one. Blanks between digits are gone, so "1 0" is 10.
        at_ -= blanks;
        return digits > 0 ? std::optional<long>(n) : std::nullopt;
    }

    // Writes three bytes however many digits there were. A "." gives no digits and leaves the
    // cursor in place.
    void lineNumber() {
        if (const std::optional<long> n = readLineNumber()) {
            put(kLineNumber);
            putWord(static_cast<unsigned>(*n));
        } else {
            put(in_[at_++]);  // the '.' that stands for the last line
        }
    }

    void number() {
        if (peek() != '&') return decimal();
        ++at_;
        // "&H" is hexadecimal; "&O" and a bare "&" are both octal, so &17 is 15.
        const bool hex = upper(peek()) == 'H';
        if (hex || upper(peek()) == 'O') ++at_;
        std::string digits;
        // Hex digits stand together; octal ones may have blanks among them.
        while (peek() >= 0 &&
               (hex ? std::isxdigit(peek()) != 0 : ((peek() >= '0' && peek() <= '7') || isBlank(peek()))))
            digits += static_cast<char>(peek()), ++at_;
        // Only the ends are trimmed, so a blank still found afterwards lies between octal digits.
        // With no digits at all, as in "&H", the constant is 0.
        const size_t first = digits.find_first_not_of(" \t\n"), last = digits.find_last_not_of(" \t\n");
        digits = first == std::string::npos ? "" : digits.substr(first, last - first + 1);
        // PC-BASIC fails on blanks inside an octal number (Python's int() refuses them).
        if (digits.find_first_of(" \t\n") != std::string::npos) error_ = error_.value_or(kInternalError);
        long long value = 0;
        for (const char d : digits) {
            if (isBlank(d)) continue;
            // The cap of 2 to the 20th keeps a long row of digits from overflowing, while anything
            // past 0xffff still ends up past it.
            value = std::min(value * (hex ? 16 : 8) + (isDigit(d) ? d - '0' : upper(d) - 'A' + 10), 1LL << 20);
        }
        // value_or keeps the first error of the line; a later one does not replace it.
        if (value > 0xffff) error_ = error_.value_or(kOverflow);
        put(hex ? kHex : kOctal);
        // Only the low 16 bits are stored, so &H10000 is written as 0 and takes the same three
        // bytes as a constant in range.
        putWord(static_cast<unsigned>(value & 0xffff));
    }

    // Gathers the constant's text in upper case, then picks the shortest form: integers up to
    // 32767 take one, two or three bytes, everything else five as a single or nine as a double.
    void decimal() {
        std::string word;
        bool point = false, exponent = false;
        for (int c = peek(); c >= 0; c = peek()) {
            c = upper(c);
            ++at_;
            if (c == '.' && !point && !exponent) {
                point = true;
            } else if ((c == 'E' || c == 'D') && !exponent) {
                // 1ELSE and 1EQV: the E belongs to the keyword.
                if (c == 'E' && (upper(peek()) == 'L' || upper(peek()) == 'Q')) {
                    // The cursor is already past the E, so it steps back one and leaves ELSE or
                    // EQV whole for word(). "1ELSE" thus yields the constant 1 and the keyword.
                    --at_;
                    break;
                }
                exponent = true;
            } else if ((c == '-' || c == '+') && (word.empty() || word.back() == 'E' || word.back() == 'D')) {
            } else if (isDigit(c) || isBlank(c) || c == 0x1c || c == 0x1d || c == 0x1f) {
            } else if ((c == '!' || c == '#') && !exponent) {
                // The type mark ends the number but stays in the text, where doublePrecision looks
                // for it and where it rules out an integer token.
                word += static_cast<char>(c);
                break;
            } else if (c == '%') {
                // In "5 %" the blank before the mark is handed back below, which puts the cursor
                // on the % again; it is then stored as a character of its own.
                break;  // taken, and not kept
            } else {
                --at_;
                break;
            }
            word += static_cast<char>(c);
        }
        // Blanks after the number are not part of it.
        while (!word.empty() && isBlank(word.back())) word.pop_back(), --at_;
        // A blank between digits fails this test, so "1 2" becomes a floating-point constant of
        // five bytes, not the integer 12.
        if (std::all_of(word.begin(), word.end(), isDigit)) {
            long value = 0;
            // Capped so that a long row of digits cannot overflow; the cap is above 32767, so the
            // choice below is unaffected.
            for (const char d : word) value = std::min(value * 10 + (d - '0'), 100000L);
            if (value <= 32767) {
                // 9 takes one byte, 10 and 255 take two, 256 and 32767 take three; 32768 falls
                // through to a single of five.
                if (value < 10) {
                    put(kZero + static_cast<int>(value));
                } else if (value < 256) {
                    put(kByte);
                    put(static_cast<int>(value));
                } else {
                    put(kInteger);
                    putWord(static_cast<unsigned>(value));
                }
                return;
            }
        }
        const bool isDouble = doublePrecision(word);
        put(isDouble ? kDouble : kSingle);
        // Zeros stand in the place of the value. The bytes give the right size and type, but must
        // not be read as the number.
        out_.append(isDouble ? 8 : 4, '\0');
    }

    // Whether PC-BASIC reads the decimal text as a double: a D exponent, a #,
    // or more than seven digits of mantissa (trailing zeros after the point
    // not counted) without a !; a separator character makes it a single zero.
    static bool doublePrecision(std::string_view word) {
        // Counting starts at the first digit that is not zero. "0.000000001" has one digit and is
        // a single; "1.0000000" has eight less seven trailing zeros, also a single; "12345678" has
        // eight and is a double, unless a "!" follows.
        int digits = 0, zeros = 0;
        bool nonzero = false, point = false, exponent = false, isDouble = false, isSingle = false;
        for (const char c : word) {
            if (isBlank(c)) continue;
            if (c == 0x1c || c == 0x1d || c == 0x1f) return false;
            // Digits of the exponent are not part of the mantissa's count.
            if (exponent) continue;
            if (isDigit(c)) {
                nonzero = nonzero || c != '0';
                if (nonzero) {
                    ++digits;
                    // Any other digit resets the count, so only zeros at the very end are taken
                    // off; before the point zeros count as digits.
                    zeros = point && c == '0' ? zeros + 1 : 0;
                }
            } else if (c == '.') {
                point = true;
            } else if (c == 'D' || c == 'E') {
                exponent = true;
                isDouble = c == 'D';
            } else {
                isSingle = c == '!';
                isDouble = c == '#';
                break;
            }
        }
        return isDouble || (digits - zeros > 7 && !isSingle);
    }

    // A keyword or a name. A keyword at the start of a longer name is part
    // of the name, but for FN, SPC(, TAB( and USR.
    std::string word() {
        // Grows the word by one character and looks it up each time. When a keyword is found but a
        // name character follows, it goes on, so PRINTX becomes a name and not PRINT and X.
        std::string w;
        while (true) {
            const int c = peek();
            if (c >= 0) ++at_, w += static_cast<char>(upper(c));
            bool nameCharsAfter = false;
            // "GO" is not in the table by itself; wideGoto looks ahead for TO or SUB and moves the
            // cursor only when it finds one. The second value is true where the keyword stands
            // even before a name character.
            if (w == "GO") std::tie(w, nameCharsAfter) = wideGoto();
            if (const auto k = keywords().find(w); k != keywords().end()) {
                if (w != "FN" && w != "SPC(" && w != "TAB(" && w != "USR" && !nameCharsAfter && isNameChar(peek()))
                    continue;
                // ELSE is stored with a colon before it and WHILE with 0xe9 after it, so each
                // takes two bytes.
                if (w == "ELSE") put(':');
                out_ += k->second;
                if (w == "WHILE") put(0xe9);
                return w;
            }
            if (c < 0) break;
            // This test comes after the lookup, so that "TAB(" can match before its bracket is
            // taken for the end of a name.
            if (!isNameChar(c)) {
                w.pop_back();
                --at_;
                break;
            }
        }
        out_ += w;
        return w;
    }

    // GO SUB with one blank, GO TO with one (not before a name character) or
    // with several.
    std::pair<std::string, bool> wideGoto() {
        // Holds fewer than four characters near the end of the line, so the size is checked before
        // the fourth is used.
        std::string next;
        for (size_t k = 0; k < 4 && peek(k) >= 0; ++k) next += static_cast<char>(upper(peek(k)));
        if (next == " SUB") {
            at_ += 4;
            return {"GOSUB", true};
        }
        if (next.size() == 4 && next.starts_with(" TO") && !isNameChar(static_cast<Byte>(next[3]))) {
            at_ += 3;
            return {"GOTO", false};
        }
        if (next.starts_with("  ")) {
            size_t k = 0;
            while (peek(k) == ' ') ++k;
            if (upper(peek(k)) == 'T' && upper(peek(k + 1)) == 'O') {
                // Skips the k blanks and the two letters of TO.
                at_ += k + 2;
                return {"GOTO", true};
            }
        }
        return {"GO", false};
    }

    std::string_view in_;
    size_t at_ = 0;
    std::string out_;
    // The first error found; the line is tokenised on after it.
    std::optional<LoadError> error_;
};

}  // namespace

TokenisedLine tokeniseLine(std::string_view line) {
    return LineTokeniser(line).run();
}

// i must be the first byte of a token. Stepping by this length keeps the value bytes of a constant
// from being taken for tokens or names, since they may hold any value.
size_t tokenLength(std::string_view t, size_t i) {
    switch (static_cast<Byte>(t[i])) {
    case kOctal:
    case kHex:
    case 0x0d:
    case kLineNumber:
    case kInteger: return 3;
    case kByte: return 2;
    case kSingle: return 5;
    case kDouble: return 9;
    default: return static_cast<Byte>(t[i]) >= kTwoByte ? 2 : 1;
    }
}

// Looks at the first byte only, so it is to be asked at the start of a token.
bool isNumberToken(Byte c) {
    return (c >= kOctal && c <= kByte) || (c >= kZero && c <= kDouble && c != 0x1e);
}

// Gives a value only for integer constants held whole in t; floating-point constants, line numbers
// and constants cut off at the end give none. The 16 bits are read as signed, so &HFFFF is -1
// while a one-byte constant runs from 0 to 255.
std::optional<long> integerValue(std::string_view t, size_t i) {
    const Byte c = static_cast<Byte>(t[i]);
    if (c >= kZero && c <= kZero + 10) return c - kZero;
    if (c == kByte && i + 1 < t.size()) return static_cast<Byte>(t[i + 1]);
    if ((c == kInteger || c == kHex || c == kOctal) && i + 2 < t.size())
        return static_cast<int16_t>(static_cast<Byte>(t[i + 1]) | static_cast<Byte>(t[i + 2]) << 8);
    return std::nullopt;
}

}  // namespace tessaro::gwbasic

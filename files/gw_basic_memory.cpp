#include "files/gw_basic_memory.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The tokeniser below follows PC-BASIC's (converter/tokeniser.py and the
// number readers of base/codestream.py) step for step, quirks included, so
// that each stored line has PC-BASIC's length byte for byte. Only the bytes
// of single and double constants are left zero: nothing here reads them.

namespace tessaro {

namespace {

using Byte = unsigned char;

constexpr Byte kRem = 0x8f, kData = 0x84, kElse = 0xa1, kThen = 0xcd, kFn = 0xd1, kMinus = 0xea;
constexpr Byte kDim = 0x86, kDef = 0x97, kErase = 0xa5, kOption = 0xb8, kLine = 0xb0, kInput = 0x85;
constexpr Byte kDefStr = 0xac, kDefDbl = 0xaf, kCall = 0xb3, kOpen = 0xba, kRun = 0x8a, kLoad = 0xbc;
constexpr Byte kSave = 0xbe, kTwoByte = 0xfd;
// The second byte of the 0xFE statements that matter here.
constexpr Byte kField = 0x82, kName = 0x84, kPut = 0x88, kGet = 0x89, kCommon = 0x8b, kChain = 0x8c, kCalls = 0xa1;
constexpr Byte kLineNumber = 0x0e, kOctal = 0x0b, kHex = 0x0c, kByte = 0x0f, kZero = 0x11, kInteger = 0x1c;
constexpr Byte kSingle = 0x1d, kDouble = 0x1f;
constexpr size_t kNameLength = 40;
constexpr size_t kLineLimit = 255;
constexpr long long kCap = 500'000'000;

bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool isDigit(int c) {
    return c >= '0' && c <= '9';
}
bool isLetter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isNameChar(int c) {
    return isLetter(c) || isDigit(c) || c == '.';
}
bool isSigil(int c) {
    return c == '%' || c == '!' || c == '#' || c == '$';
}
int upper(int c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

long long capped(long long n) {
    return std::min(n, kCap);
}

// GW-BASIC's keywords as PC-BASIC tokenises them; the operators are below.
const std::unordered_map<std::string_view, std::string_view>& keywords() {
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
constexpr std::string_view kOperatorTokens = "\xe6\xe8\xe9\xea\xeb\xec\xed\xf4\xe7";

// The keywords after which digits are a line number.
bool takesLineNumber(std::string_view word) {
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

struct LoadError {
    int number = 0;
    const char* message = "";
};
constexpr LoadError kOverflow{6, "Overflow"}, kUndefinedLine{8, "Undefined line number"};
constexpr LoadError kLineBufferOverflow{23, "Line buffer overflow"}, kInternalError{51, "Internal error"};
constexpr LoadError kDirectStatement{66, "Direct statement in file"};

struct TokenisedLine {
    std::optional<long> number;  // none: a blank line or one without a number
    std::string tokens;          // what follows the line number as stored
    std::optional<LoadError> error;
};

class LineTokeniser {
public:
    explicit LineTokeniser(std::string_view line) : in_(line) {}

    TokenisedLine run() {
        TokenisedLine line;
        while (isBlank(peek())) ++at_;
        if (peek() < 0) return line;
        line.number = readLineNumber();
        if (!line.number) {
            // PC-BASIC's LOAD refuses any line without a number that holds more than a NUL and what follows it.
            if (peek() != 0) line.error = kDirectStatement;
            return line;
        }
        // One blank after the line number is not kept, unless the number is 0.
        if (peek() == ' ' && *line.number != 0) ++at_;
        tokens();
        line.tokens = std::move(out_);
        line.error = error_;
        return line;
    }

private:
    int peek(size_t ahead = 0) const { return at_ + ahead < in_.size() ? static_cast<Byte>(in_[at_ + ahead]) : -1; }

    void put(int c) { out_ += static_cast<char>(c); }
    void putWord(unsigned value) {
        put(static_cast<int>(value & 0xff));
        put(static_cast<int>(value >> 8));
    }

    void tokens() {
        bool allowLineNumber = false, allowNumber = true, spcOrTab = false;
        for (int c = peek(); c > 0; c = peek()) {
            if (isBlank(c)) {
                put(c);
                ++at_;
            } else if (c == '"') {
                string();
            } else if (allowNumber && allowLineNumber && (isDigit(c) || c == '.')) {
                lineNumber();
            } else if (c == '&' || (allowNumber && !allowLineNumber && (isDigit(c) || c == '.'))) {
                number();
            } else if (const size_t op = kOperators.find(static_cast<char>(c)); op != std::string_view::npos) {
                ++at_;
                put(static_cast<Byte>(kOperatorTokens[op]));
                allowNumber = true;
            } else if (c == '\'') {
                ++at_;
                out_ += ":\x8f\xd9";
                rest();
            } else if (c == '?') {
                ++at_;
                put(0x91);
                allowNumber = true;
            } else if (isLetter(c)) {
                const std::string w = word();
                if (w == "REM") {
                    rest();
                } else if (w == "DATA") {
                    data();
                } else {
                    allowLineNumber = takesLineNumber(w);
                    allowNumber = keywords().contains(w);
                    if (w == "SPC(" || w == "TAB(") spcOrTab = true;
                }
            } else {
                ++at_;
                if (c == ',' || c == '#' || c == ';' || c == '(' || c == '[') {
                    allowNumber = true;
                } else if (c == ')') {
                    // After SPC( or TAB( the closing bracket ends line number mode.
                    if (spcOrTab) allowLineNumber = spcOrTab = false;
                    allowNumber = true;
                } else {
                    allowLineNumber = allowNumber = false;
                }
                put(c >= 32 && c <= 127 ? c : ' ');
            }
        }
    }

    // A remark's text, kept as it stands up to a NUL.
    void rest() {
        while (peek() > 0) put(in_[at_++]);
    }

    void string() {
        put(in_[at_++]);
        while (peek() > 0 && peek() != '"') put(in_[at_++]);
        if (peek() == '"') put(in_[at_++]);
    }

    // DATA keeps its text to the end of the statement; a ':' in a string does not end it.
    void data() {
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
                if (n > 6552) break;
            } else if (isBlank(c)) {
                ++at_;
                ++blanks;
            } else {
                break;
            }
        }
        at_ -= blanks;
        return digits > 0 ? std::optional<long>(n) : std::nullopt;
    }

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
        const bool hex = upper(peek()) == 'H';
        if (hex || upper(peek()) == 'O') ++at_;
        std::string digits;
        // Hex digits stand together; octal ones may have blanks among them.
        while (peek() >= 0 &&
               (hex ? std::isxdigit(peek()) != 0 : ((peek() >= '0' && peek() <= '7') || isBlank(peek()))))
            digits += static_cast<char>(peek()), ++at_;
        const size_t first = digits.find_first_not_of(" \t\n"), last = digits.find_last_not_of(" \t\n");
        digits = first == std::string::npos ? "" : digits.substr(first, last - first + 1);
        // PC-BASIC fails on blanks inside an octal number (Python's int() refuses them).
        if (digits.find_first_of(" \t\n") != std::string::npos) error_ = error_.value_or(kInternalError);
        long long value = 0;
        for (const char d : digits) {
            if (isBlank(d)) continue;
            value = std::min(value * (hex ? 16 : 8) + (isDigit(d) ? d - '0' : upper(d) - 'A' + 10), 1LL << 20);
        }
        if (value > 0xffff) error_ = error_.value_or(kOverflow);
        put(hex ? kHex : kOctal);
        putWord(static_cast<unsigned>(value & 0xffff));
    }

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
                    --at_;
                    break;
                }
                exponent = true;
            } else if ((c == '-' || c == '+') && (word.empty() || word.back() == 'E' || word.back() == 'D')) {
            } else if (isDigit(c) || isBlank(c) || c == 0x1c || c == 0x1d || c == 0x1f) {
            } else if ((c == '!' || c == '#') && !exponent) {
                word += static_cast<char>(c);
                break;
            } else if (c == '%') {
                break;  // taken, and not kept
            } else {
                --at_;
                break;
            }
            word += static_cast<char>(c);
        }
        // Blanks after the number are not part of it.
        while (!word.empty() && isBlank(word.back())) word.pop_back(), --at_;
        if (std::all_of(word.begin(), word.end(), isDigit)) {
            long value = 0;
            for (const char d : word) value = std::min(value * 10 + (d - '0'), 100000L);
            if (value <= 32767) {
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
        out_.append(isDouble ? 8 : 4, '\0');
    }

    // Whether PC-BASIC reads the decimal text as a double: a D exponent, a #,
    // or more than seven digits of mantissa (trailing zeros after the point
    // not counted) without a !; a separator character makes it a single zero.
    static bool doublePrecision(std::string_view word) {
        int digits = 0, zeros = 0;
        bool nonzero = false, point = false, exponent = false, isDouble = false, isSingle = false;
        for (const char c : word) {
            if (isBlank(c)) continue;
            if (c == 0x1c || c == 0x1d || c == 0x1f) return false;
            if (exponent) continue;
            if (isDigit(c)) {
                nonzero = nonzero || c != '0';
                if (nonzero) {
                    ++digits;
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
        std::string w;
        while (true) {
            const int c = peek();
            if (c >= 0) ++at_, w += static_cast<char>(upper(c));
            bool nameCharsAfter = false;
            if (w == "GO") std::tie(w, nameCharsAfter) = wideGoto();
            if (const auto k = keywords().find(w); k != keywords().end()) {
                if (w != "FN" && w != "SPC(" && w != "TAB(" && w != "USR" && !nameCharsAfter && isNameChar(peek()))
                    continue;
                if (w == "ELSE") put(':');
                out_ += k->second;
                if (w == "WHILE") put(0xe9);
                return w;
            }
            if (c < 0) break;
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
                at_ += k + 2;
                return {"GOTO", true};
            }
        }
        return {"GO", false};
    }

    std::string_view in_;
    size_t at_ = 0;
    std::string out_;
    std::optional<LoadError> error_;
};

// The length of the token at t[i] in a stored line: keywords of one or two
// bytes, numbers with what follows their lead byte.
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

bool isNumberToken(Byte c) {
    return (c >= kOctal && c <= kByte) || (c >= kZero && c <= kDouble && c != 0x1e);
}

// The value of an integer constant token, none for any other.
std::optional<long> integerValue(std::string_view t, size_t i) {
    const Byte c = static_cast<Byte>(t[i]);
    if (c >= kZero && c <= kZero + 10) return c - kZero;
    if (c == kByte && i + 1 < t.size()) return static_cast<Byte>(t[i + 1]);
    if ((c == kInteger || c == kHex || c == kOctal) && i + 2 < t.size())
        return static_cast<int16_t>(static_cast<Byte>(t[i + 1]) | static_cast<Byte>(t[i + 2]) << 8);
    return std::nullopt;
}

int valueSize(char sigil) {
    switch (sigil) {
    case '%': return 2;
    case '#': return 8;
    case '$': return 3;
    default: return 4;
    }
}

long long scalarSize(const std::string& name) {
    return static_cast<long long>(std::max<size_t>(3, name.size())) + 1 + valueSize(name.back());
}

long long arrayRecordSize(const std::string& name, int dimensions) {
    return static_cast<long long>(1 + std::max<size_t>(3, name.size()) + 3) + 2LL * dimensions;
}

// The variables and arrays the stored lines name, taken in the order of
// their numbers, with the DEF type statements in effect where each is
// named. What a run does cannot be seen: a variable made only by a branch
// not taken counts all the same, an array dimensioned again after ERASE
// counts once at its largest, a bound computed at run time is not known
// (its array counts its record alone), and strings built at run time take
// string space that is not counted.
//
// Every simple variable named counts, also one that is only read, which
// PC-BASIC makes no room for (only a value given makes one): so the figure
// never falls short for it.
class VariableScan {
public:
    void scanLine(std::string_view t) {
        Statement st;
        std::vector<Group> groups;
        const auto note = [&](std::optional<long> constant) {
            if (groups.empty() || !groups.back().array) return;
            Group& g = groups.back();
            if (g.items++ == 0) g.value = constant;
        };
        const auto restart = [&] {
            endStatement(st);
            st = Statement{};
            groups.clear();
        };
        size_t i = 0;
        while (i < t.size()) {
            const Byte c = static_cast<Byte>(t[i]);
            if (isBlank(c)) {
                ++i;
            } else if (c == ':') {
                ++i;
                restart();
            } else if (c == '"') {
                const size_t close = t.find('"', i + 1);
                i = close == std::string_view::npos ? t.size() : close + 1;
                st.element();
                note(std::nullopt);
            } else if (isNumberToken(c)) {
                note(integerValue(t, i));
                st.element();
                i += tokenLength(t, i);
            } else if (c >= 0x80) {
                const std::string_view keyword = t.substr(i, tokenLength(t, i));
                i += keyword.size();
                if (c == kRem) break;
                if (c == kData) {
                    i = dataEnd(t, i);
                } else if (c == kThen || c == kElse) {
                    restart();
                } else {
                    this->keyword(st, keyword);
                    note(std::nullopt);
                }
            } else if (isLetter(c)) {
                size_t end = i;
                while (end < t.size() && isNameChar(static_cast<Byte>(t[end]))) ++end;
                std::string name(t.substr(i, std::min(end - i, kNameLength)));
                const bool sigil = end < t.size() && isSigil(static_cast<Byte>(t[end]));
                name += sigil ? t[end++] : deftype_[static_cast<size_t>(upper(name[0]) - 'A')];
                i = end;
                size_t next = i;
                while (next < t.size() && isBlank(static_cast<Byte>(t[next]))) ++next;
                const bool indexed = next < t.size() && (t[next] == '(' || t[next] == '[');
                note(std::nullopt);
                const Use use = this->name(st, name, sigil, groups.empty(), indexed);
                st.element();
                if (use == Use::Array || use == Use::Dimension) {
                    groups.push_back({true, use == Use::Dimension, name, 0, std::nullopt, {}});
                    i = next + 1;
                }
            } else {
                ++i;
                if (c == '(' || c == '[') {
                    // PUT and GET with a bracket first draw: the name they take is an array's.
                    if (st.elements == 0 && (st.is(0xfe, kPut) || st.is(0xfe, kGet))) st.graphics = true;
                    note(std::nullopt);
                    st.element();
                    groups.push_back({});
                } else if (c == ')' || c == ']') {
                    if (!groups.empty()) {
                        if (groups.back().array) closeGroup(groups.back());
                        groups.pop_back();
                    }
                } else if (c == ',' && !groups.empty() && groups.back().array) {
                    nextIndex(groups.back());
                } else {
                    if (c == ',' && groups.empty()) ++st.commas;
                    if (st.baseNext && (c == '0' || c == '1')) base_ = c - '0';
                    note(std::nullopt);
                    st.element();
                }
            }
        }
        endStatement(st);
    }

    long long scalarBytes() const {
        long long bytes = 0;
        for (const std::string& name : scalars_) bytes += scalarSize(name);
        // A DEF FN keeps its function in a variable record of the function's type.
        for (const std::string& name : functions_) bytes += scalarSize(name);
        return capped(bytes);
    }

    long long arrayBytes() const {
        long long bytes = 0;
        for (const auto& [name, size] : dimensioned_) bytes += size;
        // An array used with indices and never dimensioned is made with bounds of 10.
        for (const auto& [name, use] : used_) {
            if (dimensioned_.contains(name)) continue;
            long long elements = 1;
            for (int d = 0; d < use.dimensions; ++d) elements = capped(elements * (11 - use.base));
            bytes += arrayRecordSize(name, use.dimensions) + elements * valueSize(name.back());
        }
        return capped(bytes);
    }

private:
    enum class Use { Nothing, Scalar, Array, Dimension };

    // An open bracket: an array's indices, or any other.
    struct Group {
        bool array = false, dimension = false;
        std::string name;
        int items = 0;  // things in the current index
        std::optional<long> value;
        std::vector<std::optional<long>> bounds;
    };

    struct Statement {
        std::string keyword;  // its first keyword's token; empty for an assignment
        bool started = false;
        int elements = 0;  // what came after the keyword
        int commas = 0;    // commas outside brackets
        bool graphics = false, lineInput = false, skip = false, function = false, defineFunction = false;
        bool call = false, baseNext = false;
        char deftype = 0;  // the type a DEFINT / DEFSNG / DEFDBL / DEFSTR gives
        char rangeFrom = 0;
        bool range = false;

        void element() {
            if (started) ++elements;
            started = true;
        }
        bool is(Byte first, Byte second = 0) const {
            return keyword.size() == (second ? 2U : 1U) && static_cast<Byte>(keyword[0]) == first &&
                   (!second || static_cast<Byte>(keyword[1]) == second);
        }
    };

    // Words that are syntax in some statements without being keywords, so
    // that they are no variables there.
    static bool isSyntaxWord(const Statement& st, std::string_view word) {
        if (st.is(kOpen))
            return word == "AS" || word == "ACCESS" || word == "RANDOM" || word == "OUTPUT" || word == "APPEND" ||
                   word == "SHARED";
        if (st.is(0xfe, kField) || st.is(0xfe, kName)) return word == "AS";
        if (st.is(0xfe, kChain)) return word == "ALL";
        if (st.is(kDef)) return word == "SEG";
        if (st.is(kOption)) return word == "BASE";
        if (st.commas > 0 && (st.is(kRun) || st.is(kLoad))) return word == "R";
        if (st.commas > 0 && st.is(kSave)) return word == "A" || word == "P";
        return false;
    }

    void keyword(Statement& st, std::string_view token) {
        const Byte first = static_cast<Byte>(token[0]);
        if (!st.started) {
            st.started = true;
            st.keyword = token;
            if (first >= kDefStr && first <= kDefDbl) st.deftype = "$%!#"[first - kDefStr];
            st.skip = st.is(0xfe, kCommon);  // COMMON names variables for CHAIN and makes none
            st.call = st.is(kCall) || st.is(0xfe, kCalls);
            return;
        }
        if (st.elements == 0 && st.is(kLine) && first == kInput) st.lineInput = true;
        if (first == kFn) {
            st.function = true;
            st.defineFunction = st.is(kDef) && st.elements == 0;
        }
        if (st.deftype && first == kMinus) st.range = true;
        st.element();
    }

    Use name(Statement& st, const std::string& name, bool sigil, bool outside, bool indexed) {
        st.started = true;
        if (st.skip) return Use::Nothing;
        if (st.deftype) {
            deftypeLetter(st, name[0]);
            return Use::Nothing;
        }
        if (st.function) {
            st.function = false;
            if (st.defineFunction) functions_.insert(name);
            return Use::Nothing;
        }
        const std::string_view bare = std::string_view(name).substr(0, name.size() - 1);
        if (outside) {
            if (st.is(kDim)) return indexed ? Use::Dimension : Use::Nothing;
            // ERASE and PUT / GET (x, y) name arrays without their indices.
            if (st.is(kErase) || st.graphics) return Use::Nothing;
            if (!sigil && st.is(kLine) && !st.lineInput && st.commas >= 2 && (bare == "B" || bare == "BF"))
                return Use::Nothing;
            if (!sigil && isSyntaxWord(st, bare)) {
                st.baseNext = st.is(kOption);
                return Use::Nothing;
            }
            if (st.call) {
                st.call = false;
                scalars_.insert(name);
                return Use::Nothing;
            }
        }
        if (indexed) return Use::Array;
        scalars_.insert(name);
        return Use::Scalar;
    }

    void deftypeLetter(Statement& st, char letter) {
        if (st.range && st.rangeFrom) {
            setType(st.deftype, st.rangeFrom, letter);
            st.rangeFrom = 0;
        } else {
            if (st.rangeFrom) setType(st.deftype, st.rangeFrom, st.rangeFrom);
            st.rangeFrom = letter;
        }
        st.range = false;
    }

    void endStatement(Statement& st) {
        if (st.deftype && st.rangeFrom) setType(st.deftype, st.rangeFrom, st.rangeFrom);
        st.rangeFrom = 0;
    }

    void setType(char type, char from, char to) {
        for (char l = from; l <= to; ++l) deftype_[static_cast<size_t>(l - 'A')] = type;
    }

    static void nextIndex(Group& g) {
        g.bounds.push_back(g.items == 1 ? g.value : std::nullopt);
        g.items = 0;
        g.value.reset();
    }

    void closeGroup(Group& g) {
        nextIndex(g);
        const int dimensions = static_cast<int>(g.bounds.size());
        if (!g.dimension) {
            used_.try_emplace(g.name, Used{dimensions, base_});
            return;
        }
        long long elements = 1;
        for (const std::optional<long>& bound : g.bounds) {
            // A bound not written as a number is not known before the run.
            elements = bound && *bound >= base_ ? capped(elements * (*bound + 1 - base_)) : 0;
        }
        const long long bytes = arrayRecordSize(g.name, dimensions) + elements * valueSize(g.name.back());
        long long& kept = dimensioned_[g.name];
        kept = std::max(kept, capped(bytes));
    }

    // Where a DATA statement ends, as PC-BASIC skips it: at a ':' outside
    // quotes, or the line's end after a REM token's byte.
    static size_t dataEnd(std::string_view t, size_t i) {
        bool quoted = false, remark = false;
        while (i < t.size()) {
            const Byte c = static_cast<Byte>(t[i]);
            if (c == '"') quoted = !quoted;
            if (c == kRem) remark = true;
            if (quoted || remark) {
                ++i;
                continue;
            }
            if (c == ':') return i;
            i += tokenLength(t, i);
        }
        return t.size();
    }

    struct Used {
        int dimensions = 0;
        int base = 0;
    };

    std::array<char, 26> deftype_ = [] {
        std::array<char, 26> types{};
        types.fill('!');
        return types;
    }();
    int base_ = 0;
    std::unordered_set<std::string> scalars_, functions_;
    std::unordered_map<std::string, long long> dimensioned_;
    std::unordered_map<std::string, Used> used_;
};

}  // namespace

long GwBasicFootprint::total() const {
    return programBytes + arrayBytes + scalarBytes;
}

bool GwBasicFootprint::fits() const {
    // Each variable is made only while more is free than it takes, so all
    // of them fit when something is left once they are made.
    return kGwBasicMemory - total() > 0;
}

void GwBasicFootprintCounter::addLine(std::string_view line) {
    ++fileLine_;
    footprint_.reset();
    // PC-BASIC's LOAD ends a line at a CR, at an LF, and once at a CR LF.
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\r' && line[i] != '\n') continue;
        addPhysicalLine(line.substr(start, i - start));
        if (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n') ++i;
        start = i + 1;
    }
    addPhysicalLine(line.substr(start));
}

void GwBasicFootprintCounter::addPhysicalLine(std::string_view line) {
    if (line.find('\x1a') != std::string_view::npos)
        stopAt(0, "End of file character (Ctrl+Z): the rest of the file is not read");
    // Past 255 characters PC-BASIC's LOAD stops; the whole line is counted.
    if (line.size() > kLineLimit) stopAt(kLineBufferOverflow.number, kLineBufferOverflow.message);
    TokenisedLine tokenised = LineTokeniser(line).run();
    if (tokenised.error) stopAt(tokenised.error->number, tokenised.error->message);
    if (!tokenised.number) return;
    const long number = *tokenised.number;
    highest_ = std::max(highest_, number);
    const auto old = lines_.find(number);
    if (old != lines_.end()) programBytes_ -= 5 + static_cast<long long>(old->second.size());
    // A number alone deletes its line; there must be one to delete.
    if (tokenised.tokens.find_first_not_of(" \t\n") == std::string::npos) {
        if (old == lines_.end()) stopAt(kUndefinedLine.number, kUndefinedLine.message);
        if (old != lines_.end()) lines_.erase(old);
        return;
    }
    // A zero byte starts the line, and ends the one before; two bytes link it to the next, two hold its number.
    programBytes_ += 5 + static_cast<long long>(tokenised.tokens.size());
    lines_.insert_or_assign(number, std::move(tokenised.tokens));
}

void GwBasicFootprintCounter::stopAt(int errorNumber, std::string message) {
    if (!stop_) stop_ = GwBasicLoadStop{fileLine_, errorNumber, std::move(message)};
}

GwBasicFootprint GwBasicFootprintCounter::footprint() const {
    if (!footprint_) {
        VariableScan scan;
        for (const auto& [number, tokens] : lines_) scan.scanLine(tokens);
        footprint_ = GwBasicFootprint{static_cast<long>(capped(programBytes_)),
                                      static_cast<long>(scan.arrayBytes()),
                                      static_cast<long>(scan.scalarBytes())};
    }
    return *footprint_;
}

long GwBasicFootprintCounter::highestLineNumber() const {
    return highest_;
}

const std::optional<GwBasicLoadStop>& GwBasicFootprintCounter::loadStop() const {
    return stop_;
}

}  // namespace tessaro

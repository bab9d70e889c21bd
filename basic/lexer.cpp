/*
 * Cuts a program line into tokens from left to right, with pos_ marking how far the text has been
 * used. The work is done in scan(); peek() keeps its result so that next() can hand out the same
 * token without scanning again. The raw readers start at pos_, which a peek has already moved past
 * the peeked token, so they must be called right after next() has taken the keyword, before any
 * further peek() or atEnd(). A literal too large for its type is still a token: its text carries
 * the mark and the caller decides what to report.
 */
#include "basic/lexer.h"

#include "basic/mbf_single.h"
#include "basic/number_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace tessaro {

namespace {

// GW-BASIC's reserved words and QBasic's block words; the runner carries out
// some and refuses the others.
constexpr std::string_view kReserved[] = {
    "ABS",    "AND",      "ASC",    "ATN",     "AUTO",      "BEEP",   "BLOAD",  "BSAVE",   "CALL",   "CDBL",
    "CHAIN",  "CHDIR",    "CHR$",   "CINT",    "CIRCLE",    "CLEAR",  "CLOSE",  "CLS",     "COLOR",  "COM",
    "COMMON", "CONT",     "COS",    "CSNG",    "CSRLIN",    "CVD",    "CVI",    "CVS",     "DATA",   "DATE$",
    "DEF",    "DEFDBL",   "DEFINT", "DEFSNG",  "DEFSTR",    "DELETE", "DIM",    "DO",      "DRAW",   "EDIT",
    "ELSE",   "ELSEIF",   "END",    "ENVIRON", "ENVIRON$",  "EOF",    "EQV",    "ERASE",   "ERDEV",  "ERDEV$",
    "ERL",    "ERR",      "ERROR",  "EXP",     "FIELD",     "FILES",  "FIX",    "FN",      "FOR",    "FRE",
    "GET",    "GOSUB",    "GOTO",   "HEX$",    "IF",        "IMP",    "INKEY$", "INP",     "INPUT",  "INPUT$",
    "INSTR",  "INT",      "IOCTL",  "IOCTL$",  "KEY",       "KILL",   "LEFT$",  "LEN",     "LET",    "LINE",
    "LIST",   "LLIST",    "LOAD",   "LOC",     "LOCATE",    "LOF",    "LOG",    "LOOP",    "LPOS",   "LPRINT",
    "LSET",   "MERGE",    "MID$",   "MKD$",    "MKDIR",     "MKI$",   "MKS$",   "MOD",     "MOTOR",  "NAME",
    "NEW",    "NEXT",     "NOT",    "OCT$",    "OFF",       "ON",     "OPEN",   "OPTION",  "OR",     "OUT",
    "PAINT",  "PALETTE",  "PCOPY",  "PEEK",    "PEN",       "PLAY",   "PMAP",   "POINT",   "POKE",   "POS",
    "PRESET", "PRINT",    "PSET",   "PUT",     "RANDOMIZE", "READ",   "REM",    "RENUM",   "RESET",  "RESTORE",
    "RESUME", "RETURN",   "RIGHT$", "RMDIR",   "RND",       "RSET",   "RUN",    "SAVE",    "SCREEN", "SGN",
    "SHELL",  "SIN",      "SOUND",  "SPACE$",  "SPC",       "SQR",    "STEP",   "STICK",   "STOP",   "STR$",
    "STRIG",  "STRING$",  "SWAP",   "SYSTEM",  "TAB",       "TAN",    "THEN",   "TIME$",   "TIMER",  "TO",
    "TROFF",  "TRON",     "UNTIL",  "USING",   "USR",       "VAL",    "VARPTR", "VARPTR$", "VIEW",   "WAIT",
    "WEND",   "WHILE",    "WIDTH",  "WINDOW",  "WRITE",     "XOR",    "LCOPY",  "TERM",    "NOISE",  "SHARED",
    "SUB",    "FUNCTION",
};

// A period counts as part of a name, while the type signs do not: scan() looks at those after the
// word. The cast matters because isalnum is undefined for a negative char.
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.';
}

}  // namespace

// The comparison is exact, so the caller must pass upper case. Words listed with a dollar sign
// match only with it: CHR$ is reserved, CHR is not.
bool isReservedWord(std::string_view upper) {
    return std::find(std::begin(kReserved), std::end(kReserved), upper) != std::end(kReserved);
}

void LineLexer::skipBlanks() {
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
}

// The reference points into peeked_, whose contents the following next() moves away, so copy what
// is needed before calling that.
const Token& LineLexer::peek() {
    if (!hasPeeked_) {
        peeked_ = scan();
        hasPeeked_ = true;
    }
    return peeked_;
}

Token LineLexer::next() {
    if (hasPeeked_) {
        hasPeeked_ = false;
        return std::move(peeked_);
    }
    return scan();
}

// A peeked token is dropped, and its characters are not part of the text returned.
std::string LineLexer::rest() {
    hasPeeked_ = false;
    std::string out(line_.substr(std::min(pos_, line_.size())));
    pos_ = line_.size();
    return out;
}

std::string LineLexer::dataRest() {
    hasPeeked_ = false;
    const std::size_t start = pos_;
    bool quoted = false;
    // The colon itself is left for the next scan: from 1,"a:b":PRINT this takes 1,"a:b" and stops.
    // A quote left open makes the text run to the end of the line.
    while (pos_ < line_.size() && (quoted || line_[pos_] != ':')) {
        if (line_[pos_] == '"') quoted = !quoted;
        ++pos_;
    }
    return std::string(line_.substr(start, pos_ - start));
}

Token LineLexer::scan() {
    skipBlanks();
    Token t;
    // The default kind is End, so calls past the end of the line keep returning it.
    if (pos_ >= line_.size()) return t;
    const char c = line_[pos_];
    if (std::isalpha(static_cast<unsigned char>(c))) {
        const std::size_t start = pos_;
        while (pos_ < line_.size() && isNameChar(line_[pos_])) ++pos_;
        // The word is taken whole before it is looked up, so FORI is one name and not FOR followed
        // by I.
        std::string word(line_.substr(start, pos_ - start));
        for (char& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // The form with the dollar sign is tried first; otherwise INPUT$ would be read as INPUT
        // and a stray symbol.
        if (pos_ < line_.size() && line_[pos_] == '$' && isReservedWord(word + "$")) {
            ++pos_;
            t.kind = TokenKind::Keyword;
            t.text = word + "$";
            return t;
        }
        // Keywords are settled before sigils are looked for, so PRINT#1 gives PRINT and leaves #
        // as a symbol of its own.
        if (isReservedWord(word)) {
            t.kind = TokenKind::Keyword;
            t.text = std::move(word);
            return t;
        }
        if (pos_ < line_.size() && std::string_view("%!#$").find(line_[pos_]) != std::string_view::npos)
            t.sigil = line_[pos_++];
        t.kind = TokenKind::Name;
        t.text = std::move(word);
        return t;
    }
    // A period starts a number only when a digit follows. A minus sign is never part of the
    // literal; it comes out as a symbol.
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '.' && pos_ + 1 < line_.size() && std::isdigit(static_cast<unsigned char>(line_[pos_ + 1])))) {
        const std::size_t start = pos_;
        int digits = 0, trailingZeros = 0;
        bool point = false, exponent = false, isDouble = false, isSingle = false, leading = true;
        while (pos_ < line_.size() && (std::isdigit(static_cast<unsigned char>(line_[pos_])) || line_[pos_] == '.')) {
            if (line_[pos_] == '.') {
                // A second period ends the number: 1.2.3 is read as 1.2 and then .3.
                if (point) break;
                point = true;
            } else if (line_[pos_] != '0' || !leading) {
                leading = false;
                ++digits;
                trailingZeros = point && line_[pos_] == '0' ? trailingZeros + 1 : 0;
            }
            ++pos_;
        }
        std::size_t end = pos_;
        if (pos_ < line_.size() && (std::toupper(static_cast<unsigned char>(line_[pos_])) == 'E' ||
                                    std::toupper(static_cast<unsigned char>(line_[pos_])) == 'D')) {
            // The look ahead uses its own position, so without a digit after the E or D nothing is
            // consumed: 1ELSE gives 1 and then the keyword ELSE.
            std::size_t p = pos_ + 1;
            if (p < line_.size() && (line_[p] == '+' || line_[p] == '-')) ++p;
            if (p < line_.size() && std::isdigit(static_cast<unsigned char>(line_[p]))) {
                isDouble = std::toupper(static_cast<unsigned char>(line_[pos_])) == 'D';
                exponent = true;
                while (p < line_.size() && std::isdigit(static_cast<unsigned char>(line_[p]))) ++p;
                end = p;
                pos_ = p;
            }
        }
        std::string text(line_.substr(start, end - start));
        // strtod knows no D exponent. Its value serves only the integer cases below; singles and
        // doubles are built from the text itself.
        for (char& ch : text)
            if (ch == 'd' || ch == 'D') ch = 'E';
        const double value = std::strtod(text.c_str(), nullptr);
        char sigil = 0;
        if (pos_ < line_.size() && std::string_view("%!#").find(line_[pos_]) != std::string_view::npos)
            sigil = line_[pos_++];
        t.kind = TokenKind::Number;
        if (sigil == '#') isDouble = true;
        if (sigil == '!') isSingle = true;
        // The order of the tests picks the type. A % forces an integer, and a plain whole number
        // up to 32767 becomes one unasked, so 32768 is already a single. The cap comes before the
        // cast because converting a double outside the range of int is undefined.
        if (sigil == '%' || (!point && !exponent && !isDouble && !isSingle && value <= 32767)) {
            t.number = Value::integer(static_cast<int>(std::min(value, 32767.0)));
            if (value > 32767) t.text = "overflow";
        } else if (isDouble || (!isSingle && digits - trailingZeros > 7)) {
            bool overflow = false;
            t.number = Value::dbl(mbfDoubleOfText(text, overflow));
            if (overflow) t.text = kLiteralOverflow;
        } else {
            // A single past the largest is the largest, as BASIC reads it.
            bool overflow = false;
            t.number = Value::single(mbfSingleOfText(text, overflow));
            if (overflow) t.text = kLiteralOverflow;
        }
        return t;
    }
    if (c == '&' && pos_ + 1 < line_.size()) {
        const char base = static_cast<char>(std::toupper(static_cast<unsigned char>(line_[pos_ + 1])));
        // Without an H or O after the & the digits are octal too, and then only the & is skipped.
        const int radix = base == 'H' ? 16 : 8;
        pos_ += (base == 'H' || base == 'O') ? 2 : 1;
        long v = 0;
        while (pos_ < line_.size() && std::isxdigit(static_cast<unsigned char>(line_[pos_]))) {
            const char d = line_[pos_];
            const int digit = std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : std::toupper(d) - 'A' + 10;
            // An octal number stops at 8, 9 or a letter and leaves it for the next token: &18 is 1
            // and then 8.
            if (digit >= radix) break;
            // The cap keeps a long row of digits from overflowing v, yet stays above 0xFFFF so
            // that the excess is still noticed.
            v = std::min(v * radix + digit, 0x10000L);
            ++pos_;
        }
        t.kind = TokenKind::Number;
        if (v > 0xFFFF) t.text = "overflow";
        // The sixteen bits are read as a signed integer: &H7FFF is 32767, &H8000 is -32768 and
        // &HFFFF is -1.
        t.number = Value::integer(static_cast<int16_t>(static_cast<uint16_t>(v)));
        return t;
    }
    if (c == '"') {
        const std::size_t start = ++pos_;
        while (pos_ < line_.size() && line_[pos_] != '"') ++pos_;
        t.kind = TokenKind::String;
        t.text = std::string(line_.substr(start, pos_ - start));
        // A string may lack its closing quote at the end of the line, so there is only sometimes
        // one to skip.
        if (pos_ < line_.size()) ++pos_;
        return t;
    }
    // Whatever is left becomes a one-character symbol, even a character BASIC has no use for, so
    // the caller must refuse what it does not know.
    t.kind = TokenKind::Symbol;
    ++pos_;
    t.text = std::string(1, c);
    if (c == '?') {
        t.kind = TokenKind::Keyword;
        t.text = "PRINT";
        return t;
    }
    if ((c == '<' || c == '>' || c == '=') && pos_ < line_.size()) {
        const char d = line_[pos_];
        const std::string pair{c, d};
        // Both orders of a pair yield one spelling, so callers test only <=, >= and <>. The two
        // characters must touch: with a blank between them they stay two symbols.
        if (pair == "<=" || pair == "=<") t.text = "<=", ++pos_;
        else if (pair == ">=" || pair == "=>") t.text = ">=", ++pos_;
        else if (pair == "<>" || pair == "><") t.text = "<>", ++pos_;
    }
    return t;
}

}  // namespace tessaro

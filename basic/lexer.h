#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "basic/basic_value.h"

namespace tessaro {

enum class TokenKind : uint8_t { End, Number, String, Name, Keyword, Symbol };

// One token of a program line. Names and keywords are upper case; a name
// keeps its sigil (0 when it has none); a symbol is one of + - * / \ ^ = < >
// ( ) , ; : ' # or the pairs <= >= <>.
// The text of a number token too large for its type: BASIC says "Overflow"
// when it reads the program and takes the largest value.
inline constexpr const char* kLiteralOverflow = "literal overflow";

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    Value number;
    char sigil = 0;
    bool is(std::string_view keyword) const { return kind == TokenKind::Keyword && text == keyword; }
    bool isSymbol(std::string_view symbol) const { return kind == TokenKind::Symbol && text == symbol; }
};

// The tokens of one line, read on demand: DATA and REM read the raw rest.
class LineLexer {
public:
    explicit LineLexer(std::string_view line) : line_(line) {}

    const Token& peek();
    Token next();
    // The raw text up to the end of the line.
    std::string rest();
    // The raw text of a DATA statement: up to a colon outside quotes.
    std::string dataRest();
    bool atEnd() { return peek().kind == TokenKind::End; }

private:
    Token scan();
    void skipBlanks();

    std::string_view line_;
    std::size_t pos_ = 0;
    Token peeked_;
    bool hasPeeked_ = false;
};

// Whether a word is one of BASIC's reserved words (also those the runner
// does not carry out), so that it is never taken for a variable.
bool isReservedWord(std::string_view upper);

}  // namespace tessaro

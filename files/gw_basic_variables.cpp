#include "files/gw_basic_variables.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "files/gw_basic_tokens.h"

namespace tessaro::gwbasic {

namespace {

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

VariableBytes variableBytes(const std::map<long, std::string>& lines) {
    VariableScan scan;
    for (const auto& [number, tokens] : lines) scan.scanLine(tokens);
    return {scan.arrayBytes(), scan.scalarBytes()};
}

}  // namespace tessaro::gwbasic

/*
 * Evaluates the expressions of a parsed BASIC program and stores results in its variables and
 * arrays. An expression is an index into the program's table, and its operands are further
 * indices, so eval calls itself down the tree and hands operators to binary and the rest to
 * function. Errors take two ways: a thrown BasicError ends the run, while softError prints the
 * message and gives a largest value to go on with. Evaluation has side effects, such as taking a
 * key, printing a message or allocating an array, so the order in which operands are evaluated
 * matters.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "basic/basic_error.h"
#include "basic/interpreter.h"
#include "basic/mbf_single.h"
#include "basic/number_rules.h"
#include "basic/number_text.h"

namespace tessaro {

namespace {

constexpr std::size_t kLongestString = 255;

// Relies on BasicType being declared from Integer up to String; a reordering there would change
// which type a comparison is made in.
BasicType wider(BasicType a, BasicType b) {
    return static_cast<uint8_t>(a) > static_cast<uint8_t>(b) ? a : b;
}

// A number as a double: an integer's or a single's value is exact in it.
MbfDouble asDouble(const Value& v) {
    return v.type == BasicType::Double ? v.mbf : mbfDoubleOf(v.number);
}

}  // namespace

// Prints and returns instead of throwing, so the statement goes on with the largest value of the
// wanted sign. The result is a Double only when that type is asked for, and a Single otherwise,
// even where the operands were integers.
Value Interpreter::softError(int code, bool negative, BasicType type) {
    printMessage(basicErrorText(code));
    if (type == BasicType::Double) return Value::dbl(negative ? kMbfDoubleMost.negated() : kMbfDoubleMost);
    return Value::single(negative ? -kSingleMost : kSingleMost);
}

// Strings and numbers never turn into each other here. A number too large for a Single becomes the
// largest one after a printed Overflow, so a caller still gets a value of the type it asked for.
Value Interpreter::convert(Value v, BasicType to) {
    if (v.type == to) return v;
    if (v.isString() || to == BasicType::String) throw BasicError{kTypeMismatch};
    switch (to) {
    case BasicType::Integer: return Value::integer(roundToInteger(v));
    case BasicType::Single: {
        bool overflow = false;
        const double s = singleValue(v, overflow);
        if (overflow) return softError(kOverflow, s < 0);
        return Value::single(s);
    }
    // Only Double gets here, from an Integer or a Single, whose number is exact.
    default: return Value::dbl(v.number);
    }
}

Value Interpreter::numeric(int e) {
    Value v = eval(e);
    if (v.isString()) throw BasicError{kTypeMismatch};
    return v;
}

double Interpreter::number(int e) {
    return numeric(e).number;
}

// Unlike number, this brings a Double into the single's range first, with the Overflow message if
// it doesn't fit.
double Interpreter::singleNumber(int e) {
    return convert(numeric(e), BasicType::Single).number;
}

int Interpreter::integer(int e) {
    return roundToInteger(eval(e));
}

std::string Interpreter::text(int e) {
    Value v = eval(e);
    if (!v.isString()) throw BasicError{kTypeMismatch};
    return std::move(v.text);
}

// The operands of an expression lie side by side in the args table from x.first on, so args[0] is
// the first operand's own expression index.
Value Interpreter::eval(int e) {
    const Expr& x = p_.exprs[e];
    const int* args = p_.args.data() + x.first;
    switch (x.op) {
    case Op::Constant: return p_.constants[x.index];
    case Op::Variable: return scalars_[x.index];
    case Op::Element: return element(x);
    case Op::Negate: {
        Value v = eval(args[0]);
        if (v.isString()) throw BasicError{kTypeMismatch};
        // An integer is made a single first, as PC-BASIC does, so that
        // -32768 has a negation. BASIC's floats keep the sign of a negated
        // zero (a division of it by zero gives the most negative value).
        if (v.type == BasicType::Integer) return Value::single(-v.number);
        // Both forms of the value are negated, since a Double is worked from mbf and number must
        // stay in step with it.
        v.number = -v.number;
        v.mbf = v.mbf.negated();
        return v;
    }
    // The complement of a 16-bit value is again in range: NOT 0 is -1 and NOT 5 is -6.
    case Op::Not: return Value::integer(~roundToInteger(eval(args[0])));
    case Op::Power:
    case Op::Multiply:
    case Op::Divide:
    case Op::IntDivide:
    case Op::Mod:
    case Op::Add:
    case Op::Subtract:
    case Op::Equal:
    case Op::NotEqual:
    case Op::Less:
    case Op::Greater:
    case Op::LessEqual:
    case Op::GreaterEqual:
    case Op::And:
    case Op::Or:
    case Op::Xor:
    case Op::Eqv:
    case Op::Imp: {
        // The left operand gets a statement of its own because C++ doesn't fix the order in which
        // arguments of one call are evaluated; keys taken and messages printed must come from the
        // left first.
        Value l = eval(args[0]);
        return binary(x.op, std::move(l), eval(args[1]));
    }
    default: return function(x);
    }
}

// Takes operands that are already evaluated. The range tests on op rely on the order of the Op
// enum: the comparisons must stand together from Equal to GreaterEqual, and the logical operators
// must come after the arithmetic ones.
Value Interpreter::binary(Op op, Value l, Value r) {
    if (op >= Op::Equal && op <= Op::GreaterEqual) {
        if (l.isString() != r.isString()) throw BasicError{kTypeMismatch};
        int c;
        if (l.isString()) {
            // Strings compare by character code, and a string that begins another is the smaller:
            // "AB" is less than "ABC".
            c = l.text.compare(r.text);
        } else if (wider(l.type, r.type) == BasicType::Double) {
            c = mbfDoubleCompare(asDouble(l), asDouble(r));
        } else {
            double a = l.number, b = r.number;
            if (wider(l.type, r.type) == BasicType::Single) a = toFloat(a), b = toFloat(b);
            c = a < b ? -1 : a > b ? 1 : 0;
        }
        bool result = false;
        switch (op) {
        case Op::Equal: result = c == 0; break;
        case Op::NotEqual: result = c != 0; break;
        case Op::Less: result = c < 0; break;
        case Op::Greater: result = c > 0; break;
        case Op::LessEqual: result = c <= 0; break;
        default: result = c >= 0; break;
        }
        // True is -1, all bits set, so that NOT, AND and OR work on results of comparisons as on
        // any integer: NOT -1 is 0.
        return Value::integer(result ? -1 : 0);
    }
    if (op == Op::Add && l.isString() && r.isString()) {
        // Checked before joining: 200 and 55 characters make 255 and pass, 200 and 56 end the run.
        if (l.text.size() + r.text.size() > kLongestString) throw BasicError{kStringTooLong};
        l.text += r.text;
        return l;
    }
    if (l.isString() || r.isString()) throw BasicError{kTypeMismatch};
    if (op >= Op::And) {
        const int a = roundToInteger(l), b = roundToInteger(r);
        int v = 0;
        switch (op) {
        case Op::And: v = a & b; break;
        case Op::Or: v = a | b; break;
        case Op::Xor: v = a ^ b; break;
        case Op::Eqv: v = ~(a ^ b); break;
        default: v = ~a | b; break;
        }
        // The operators work on the bits of both whole numbers: 12 AND 10 is 8, and 5 EQV 5 is -1.
        return Value::integer(static_cast<int16_t>(v));
    }
    if (op == Op::IntDivide || op == Op::Mod) {
        const int a = roundToInteger(l), b = roundToInteger(r);
        // Must come before the division, as C++ leaves an integer division by zero undefined. The
        // result here is a Single, not an Integer.
        if (b == 0) return softError(kDivisionByZero, a < 0);
        // The remainder takes the sign of the left operand: -7 MOD 3 is -1.
        if (op == Op::Mod) return Value::integer(a % b);
        const int q = a / b;
        if (q > 32767) throw BasicError{kOverflow};
        return Value::integer(q);
    }
    const bool isDouble = l.type == BasicType::Double || r.type == BasicType::Double;
    const double a = l.number, b = r.number;
    // Two integers come this way too and give a Single, so 30000 + 30000 is 60000 and no overflow.
    if (!isDouble && op != Op::Power) {
        // Singles are worked as BASIC's own format works them, to the bit.
        if (op == Op::Divide && b == 0) return softError(kDivisionByZero, std::signbit(a));
        bool overflow = false;
        const double v = op == Op::Add        ? mbfAdd(a, b, overflow)
                         : op == Op::Subtract ? mbfSubtract(a, b, overflow)
                         : op == Op::Multiply ? mbfMultiply(a, b, overflow)
                                              : mbfDivide(a, b, overflow);
        // After an overflow only the sign of v is used.
        if (overflow) return softError(kOverflow, v < 0);
        return Value{BasicType::Single, v, {}, {}};
    }
    if (isDouble && op != Op::Power) {
        // Doubles too, in their own 56-bit format.
        const MbfDouble x = asDouble(l), y = asDouble(r);
        if (op == Op::Divide && y.isZero()) return softError(kDivisionByZero, x.negative(), BasicType::Double);
        bool overflow = false;
        const MbfDouble v = op == Op::Add        ? mbfDoubleAdd(x, y, overflow)
                            : op == Op::Subtract ? mbfDoubleSubtract(x, y, overflow)
                            : op == Op::Multiply ? mbfDoubleMultiply(x, y, overflow)
                                                 : mbfDoubleDivide(x, y, overflow);
        if (overflow) return softError(kOverflow, v.negative(), BasicType::Double);
        return Value::dbl(v);
    }
    // BASIC raises to a power in single precision, a double too.
    bool overflow = false;
    const double x = singleValue(l, overflow);
    // A whole exponent of type Integer has its own method; a Single or Double exponent goes to
    // std::pow below, even when its value is whole.
    if (r.type == BasicType::Integer) {
        // A double past the single's range is the power's result, its largest.
        if (overflow) return softError(kOverflow, x < 0);
        const double v = singlePowerInteger(x, static_cast<int>(b));
        // 0 to a negative power divides by zero; past the largest single
        // the squarings overflow.
        if (std::isinf(v)) return softError(x == 0 && b < 0 ? kDivisionByZero : kOverflow, v < 0);
        return Value{BasicType::Single, v, {}, {}};
    }
    // Each operand's conversion that overflows is told, and the power goes
    // on with the largest single.
    if (overflow) softError(kOverflow, x < 0);
    const double y = singleValue(r, overflow);
    if (overflow) softError(kOverflow, y < 0);
    if (x == 0 && y < 0) return softError(kDivisionByZero, false);
    // A negative base needs a whole exponent: -2 to the power 3 is defined, -8 to the power .5 is
    // not. The zero base was dealt with above, before std::pow could make an infinity of it.
    if (x < 0 && y != std::floor(y)) throw BasicError{kIllegalFunction};
    const double v = std::pow(x, y);
    if (std::fabs(v) > kSingleMost) return softError(kOverflow, v < 0);
    return Value{BasicType::Single, truncateToSingle(v), {}, {}};
}

// Each case evaluates its own arguments, in order, and checks their types and ranges; an operator
// without a case is a syntax error.
Value Interpreter::function(const Expr& x) {
    const int* args = p_.args.data() + x.first;
    auto singleOf = [](double v) { return Value{BasicType::Single, truncateToSingle(v), {}, {}}; };
    switch (x.op) {
    case Op::Inkey: return Value::string(takeKey());
    case Op::Timer: {
        const double seconds = screen_.secondsToday();
        const double ms = std::floor(seconds * 1000);
        // The clock moves in steps of a twentieth of a second: 1.234 seconds are 1234 ms, 24 whole
        // steps, and give 1.2.
        return singleOf(std::floor(ms / 50) / 20);
    }
    case Op::Rnd: return Value{BasicType::Single, rnd(x), {}, {}};
    case Op::Int:
    case Op::Fix: {
        Value v = eval(args[0]);
        if (v.isString()) throw BasicError{kTypeMismatch};
        if (v.type == BasicType::Double)
            return Value::dbl(x.op == Op::Int ? mbfDoubleFloor(v.mbf) : mbfDoubleTruncate(v.mbf));
        // INT goes down and FIX towards zero: -2.5 gives -3 and -2. An Integer passes unchanged
        // and keeps its type.
        v.number = x.op == Op::Int ? std::floor(v.number) : std::trunc(v.number);
        return v;
    }
    case Op::Abs: {
        Value v = eval(args[0]);
        if (v.isString()) throw BasicError{kTypeMismatch};
        if (v.type == BasicType::Double) return Value::dbl(v.mbf.magnitude());
        // An integer is made a single first, as for a negation.
        return Value::single(std::fabs(v.number));
    }
    case Op::Sgn: {
        const double v = number(args[0]);
        return Value::integer(v > 0 ? 1 : v < 0 ? -1 : 0);
    }
    case Op::Sqr: {
        // A double past the single's range gives the largest single.
        bool overflow = false;
        const double v = singleValue(numeric(args[0]), overflow);
        if (overflow) return softError(kOverflow, false);
        if (v < 0) throw BasicError{kIllegalFunction};
        return singleOf(std::sqrt(v));
    }
    case Op::Sin:
    case Op::Cos: {
        // Past 5E16 the sine and cosine are BASIC's 0 and 1: machine
        // precision leaves nothing of the angle there.
        bool overflow = false;
        const double a = singleValue(numeric(args[0]), overflow);
        if (overflow) return softError(kOverflow, false);
        if (!(std::fabs(a) < 5e16)) return Value::single(x.op == Op::Sin ? 0 : 1);
        return singleOf(x.op == Op::Sin ? std::sin(a) : std::cos(a));
    }
    case Op::Chr: {
        const int c = integer(args[0]);
        if (c < 0 || c > 255) throw BasicError{kIllegalFunction};
        return Value::string(std::string(1, static_cast<char>(c)));
    }
    case Op::Asc: {
        const std::string s = text(args[0]);
        if (s.empty()) throw BasicError{kIllegalFunction};
        // Without the cast, codes from 128 up could come out negative where char is signed.
        return Value::integer(static_cast<unsigned char>(s[0]));
    }
    case Op::Str: {
        const Value v = eval(args[0]);
        if (v.isString()) throw BasicError{kTypeMismatch};
        return Value::string(numberText(v));
    }
    case Op::Val: {
        // A number past its type's range is a soft Overflow at VAL itself.
        bool overflow = false;
        const Value v = numberOfText(text(args[0]), overflow);
        if (overflow) return softError(kOverflow, v.number < 0, v.type);
        return v;
    }
    case Op::Len: return Value::integer(static_cast<int>(text(args[0]).size()));
    case Op::Left:
    case Op::Right: {
        std::string s = text(args[0]);
        const int n = integer(args[1]);
        if (n < 0 || n > 255) throw BasicError{kIllegalFunction};
        // A count past the end means the whole string, RIGHT$ of "ABC" and 5 being "ABC"; the
        // limit also keeps s.size() - k from wrapping below zero.
        const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(n), s.size());
        return Value::string(x.op == Op::Left ? s.substr(0, k) : s.substr(s.size() - k));
    }
    case Op::Mid: {
        std::string s = text(args[0]);
        const int start = integer(args[1]);
        // Without a length, 255 stands for the rest of the string. MID$ of "HELLO", 2 and 3 gives
        // "ELL".
        const int n = x.count == 3 ? integer(args[2]) : 255;
        if (start < 1 || start > 255 || n < 0 || n > 255) throw BasicError{kIllegalFunction};
        // A start past the end is no error in BASIC, but substr would throw for one further out.
        if (static_cast<std::size_t>(start) > s.size()) return Value::string({});
        return Value::string(s.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(n)));
    }
    case Op::Point: {
        const double fx = singleNumber(args[0]), fy = singleNumber(args[1]);
        if (!screen_.facts().graphics()) throw BasicError{kIllegalFunction};
        // Halves go to the even neighbour in the default rounding mode, so 2.5 is column 2 and 3.5
        // column 4.
        const double x0 = std::nearbyint(fx), y0 = std::nearbyint(fy);
        if (std::fabs(x0) > 32767 || std::fabs(y0) > 32767) throw BasicError{kOverflow};
        // A point off the screen is answered with -1; only coordinates beyond 32767 either way are
        // an error.
        if (x0 < 0 || y0 < 0 || x0 >= screen_.width() || y0 >= screen_.height()) return Value::integer(-1);
        return Value::integer(screen_.getPixel(x0, y0));
    }
    default: throw BasicError{kSyntaxError};
    }
}

Value Interpreter::element(const Expr& x) {
    Array* a = nullptr;
    const std::size_t i = elementIndex(x, a);
    const BasicType type = p_.arrays[x.index].type;
    if (type == BasicType::String) return Value::string(a->texts[i]);
    if (type == BasicType::Double) return Value::dbl(a->doubles[i]);
    // Integer and Single elements share the numbers store, so the type must come from the array's
    // declaration.
    return Value{type, a->numbers[i], {}, {}};
}

// Gives the element's place in the flat store and, through array, the array itself. Subscripts are
// evaluated here, so a call can print messages, throw, or allocate an array on its first use.
std::size_t Interpreter::elementIndex(const Expr& x, Array*& array) {
    Array& a = arrays_[x.index];
    const int* args = p_.args.data() + x.first;
    if (!a.dimensioned) {
        // An array used before any DIM has subscripts 0 to 10.
        allocate(x.index,
                 std::vector<int>(static_cast<std::size_t>(x.count), 0),
                 std::vector<int>(static_cast<std::size_t>(x.count), 11));
    }
    // A(1) for an array of two dimensions is refused like a subscript out of range.
    if (static_cast<std::size_t>(x.count) != a.extent.size()) throw BasicError{kSubscriptOutOfRange};
    std::size_t index = 0;
    for (int i = 0; i < x.count; ++i) {
        const int k = integer(args[i]) - a.low[i];
        if (k < 0 || k >= a.extent[i]) throw BasicError{kSubscriptOutOfRange};
        // The last subscript runs fastest: with extents 3 and 4, places 2 and 1 give 2 * 4 + 1 =
        // 9. Extents count elements from the lower bound, so they are not upper bounds.
        index = index * static_cast<std::size_t>(a.extent[i]) + static_cast<std::size_t>(k);
    }
    array = &a;
    return index;
}

// The value comes in already evaluated, so for an array element the subscripts are worked out
// after it. A variable or array keeps its own type, and numbers are converted to it.
void Interpreter::assign(int target, Value v) {
    const Expr& x = p_.exprs[target];
    if (x.op == Op::Variable) {
        Value& slot = scalars_[x.index];
        if (slot.isString()) {
            if (!v.isString()) throw BasicError{kTypeMismatch};
            // Only the difference is charged, -3 when 2 characters replace 5. It is charged before
            // the text moves, while both sizes still hold and an error thrown there leaves the old
            // string in place.
            chargeMemory(static_cast<long long>(v.text.size()) - static_cast<long long>(slot.text.size()));
            slot.text = std::move(v.text);
            return;
        }
        slot = convert(std::move(v), slot.type);
        return;
    }
    const BasicType type = p_.arrays[x.index].type;
    Array* a = nullptr;
    // Found before the type check and the conversion, so a bad subscript is reported ahead of a
    // mismatch or an Overflow.
    const std::size_t i = elementIndex(x, a);
    if (type == BasicType::String) {
        if (!v.isString()) throw BasicError{kTypeMismatch};
        std::string& s = a->texts[i];
        chargeMemory(static_cast<long long>(v.text.size()) - static_cast<long long>(s.size()));
        s = std::move(v.text);
        return;
    }
    const Value stored = convert(std::move(v), type);
    // A Double is kept as its exact bytes; storing number instead would lose digits.
    if (type == BasicType::Double) a->doubles[i] = stored.mbf;
    else a->numbers[i] = stored.number;
}

}  // namespace tessaro

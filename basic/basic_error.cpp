/*
 * Maps BASIC's error numbers to the messages printed for them, without a line number, both for
 * errors that end a run and for those the evaluator prints before it goes on.
 */
#include "basic/basic_error.h"

namespace tessaro {

std::string basicErrorText(int code) {
    switch (code) {
    case kNextWithoutFor: return "NEXT without FOR";
    case kSyntaxError: return "Syntax error";
    case kReturnWithoutGosub: return "RETURN without GOSUB";
    case kOutOfData: return "Out of DATA";
    case kIllegalFunction: return "Illegal function call";
    case kOverflow: return "Overflow";
    case kBasicOutOfMemory: return "Out of memory";
    case kUndefinedLine: return "Undefined line number";
    case kSubscriptOutOfRange: return "Subscript out of range";
    case kDuplicateDefinition: return "Duplicate Definition";
    case kDivisionByZero: return "Division by zero";
    case kTypeMismatch: return "Type mismatch";
    case kStringTooLong: return "String too long";
    case kMissingOperand: return "Missing operand";
    case kLineBufferOverflow: return "Line buffer overflow";
    case kForWithoutNext: return "FOR without NEXT";
    case kWhileWithoutWend: return "WHILE without WEND";
    case kWendWithoutWhile: return "WEND without WHILE";
    case kBlockIfWithoutEndIf: return "Block IF without END IF";
    case kLoopWithoutDo: return "LOOP without DO";
    case kDoWithoutLoop: return "DO without LOOP";
    // The numbers have gaps, 12 and 14 among them, and a plain int may be passed in, so a number
    // without a case still gets a text; a new code needs its own case here.
    default: return "Unprintable error";
    }
}

}  // namespace tessaro

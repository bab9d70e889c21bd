#include "files/gw_basic_memory.h"

#include <algorithm>

#include "files/gw_basic_tokens.h"
#include "files/gw_basic_variables.h"

namespace tessaro {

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
    if (line.size() > gwbasic::kLineLimit)
        stopAt(gwbasic::kLineBufferOverflow.number, gwbasic::kLineBufferOverflow.message);
    gwbasic::TokenisedLine tokenised = gwbasic::tokeniseLine(line);
    if (tokenised.error) stopAt(tokenised.error->number, tokenised.error->message);
    if (!tokenised.number) return;
    const long number = *tokenised.number;
    highest_ = std::max(highest_, number);
    const auto old = lines_.find(number);
    if (old != lines_.end()) programBytes_ -= 5 + static_cast<long long>(old->second.size());
    // A number alone deletes its line; there must be one to delete.
    if (tokenised.tokens.find_first_not_of(" \t\n") == std::string::npos) {
        if (old == lines_.end()) stopAt(gwbasic::kUndefinedLine.number, gwbasic::kUndefinedLine.message);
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
        const gwbasic::VariableBytes variables = gwbasic::variableBytes(lines_);
        footprint_ = GwBasicFootprint{static_cast<long>(gwbasic::capped(programBytes_)),
                                      static_cast<long>(variables.arrays),
                                      static_cast<long>(variables.scalars)};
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

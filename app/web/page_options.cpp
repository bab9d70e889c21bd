#include "app/web/page_options.h"

#include <string_view>

namespace tessaro {

namespace {

void noteUnknown(PageOptions& o, std::string_view option) {
    // The address is the user's to type: keep what is shown of it short.
    constexpr std::size_t kShown = 40;
    if (!o.unknown.empty()) o.unknown += ' ';
    o.unknown += std::string(option.substr(0, kShown));
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

PageOptions parsePageOptions(const std::string& hash) {
    PageOptions o;
    std::string_view rest = hash;
    if (!rest.empty() && rest.front() == '#') rest.remove_prefix(1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('&');
        const std::string_view option = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (option.empty()) continue;
        if (option == "no-title") {
            o.start.noTitle = true;
        } else if (option == "still") {
            o.still = true;
        } else if (option == "gw-basic") {
            o.start.programForm = ProgramForm::Numbered;
        } else if (option.substr(0, 5) == "mode=" && allDigits(option.substr(5))) {
            // The digits go to the editor as the command line's would: a
            // mode it does not offer is refused there, with its message.
            o.start.modeDigits = std::string(option.substr(5));
        } else {
            noteUnknown(o, option);
        }
    }
    return o;
}

}  // namespace tessaro

// The recovery copy reader over any bytes: decodeRecoveryCopy accepts or
// refuses them without an error, and what it accepts is the one form the
// writer gives, so that a copy put back and written again is the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>
#include <vector>

#include "files/recovery/copy_format.h"

using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto decoded = decodeRecoveryCopy(bytes);
    if (const auto* copy = std::get_if<RecoveryCopy>(&decoded)) {
        const std::vector<std::uint8_t> again = encodeRecoveryCopy(*copy);
        if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) std::abort();
    }
    return 0;
}

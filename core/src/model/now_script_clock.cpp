#include <emscripten/html5.h>

#include "tembra/core/date_time.hpp"

namespace tembra::core {

// The page's C library clock keeps its seconds in 32 bits, which run out in 2038. The script's
// clock gives whole milliseconds in a double, exact for every date it can hold.
DateTime DateTime::now() {
    const auto milliseconds = static_cast<std::int64_t>(emscripten_date_now());
    std::int64_t seconds = milliseconds / 1000;
    std::int64_t rest = milliseconds % 1000;
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    return from_unix(seconds, static_cast<std::uint32_t>(rest) * 1000000);
}

}  // namespace tembra::core

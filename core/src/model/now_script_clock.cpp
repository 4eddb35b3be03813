#include <emscripten/html5.h>

#include "tembra/core/date_time.hpp"

namespace tembra::core {

// The page's C library clock keeps its seconds in 32 bits, which run out in 2038. The script's
// clock gives whole milliseconds in a double, exact for every date it can hold.
DateTime DateTime::now() {
    return from_unix_ticks(static_cast<std::int64_t>(emscripten_date_now()), 1000);
}

}  // namespace tembra::core

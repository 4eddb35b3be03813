#include <chrono>

#include "tembra/core/date_time.hpp"

namespace tembra::core {

DateTime DateTime::now() {
    const std::int64_t count = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
    std::int64_t seconds = count / 1000000000;
    std::int64_t rest = count % 1000000000;
    if (rest < 0) {
        rest += 1000000000;
        --seconds;
    }
    return from_unix(seconds, static_cast<std::uint32_t>(rest));
}

}  // namespace tembra::core

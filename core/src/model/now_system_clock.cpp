/*
 * Reads the system clock in nanoseconds since the Unix epoch and converts them at 1,000,000,000
 * ticks per second.
 */
#include <chrono>

#include "tembra/core/date_time.hpp"

namespace tembra::core {

DateTime DateTime::now() {
    const auto since_epoch = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return from_unix_ticks(since_epoch.count(), 1000000000);
}

}  // namespace tembra::core

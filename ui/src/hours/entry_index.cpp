#include "entry_index.hpp"

#include <algorithm>
#include <limits>

namespace tembra::ui {

std::optional<std::uint16_t> next_entry_index(std::size_t count,
                                              std::optional<std::uint16_t> greatest) {
    constexpr std::size_t last = std::numeric_limits<std::uint16_t>::max();
    std::size_t const above = greatest ? std::size_t{*greatest} + 1 : 0;
    std::size_t const next = std::max(count + 1, above);
    if (next <= last)
        return static_cast<std::uint16_t>(next);
    // The count's rule leaves one index unused; at the end of the range that would cost the last.
    if (above <= last)
        return static_cast<std::uint16_t>(above);
    return std::nullopt;
}

}  // namespace tembra::ui

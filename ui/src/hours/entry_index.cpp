#include "entry_index.hpp"

#include <algorithm>
#include <limits>

namespace tembra::ui {

std::optional<std::uint16_t> next_entry_index(std::size_t count,
                                              std::optional<std::uint16_t> greatest) {
    std::size_t next = count + 1;
    if (greatest)
        next = std::max(next, std::size_t{*greatest} + 1);
    if (next > std::numeric_limits<std::uint16_t>::max())
        return std::nullopt;
    return static_cast<std::uint16_t>(next);
}

}  // namespace tembra::ui

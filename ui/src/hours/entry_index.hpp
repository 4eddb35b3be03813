#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tembra::ui {

// The index for the next draft, given the entry list's size and its greatest index.
//
// After a load the list is numbered 0..n-1 and the draft gets n + 1. Rows removed since then can
// make the count fall behind the indices still shown, so the index is also kept above the greatest
// one: it stays unique in the list, orders after every row above it when saved, and changes with
// every addition. Where count + 1 no longer fits in 16 bits, the index right above the greatest
// one; nothing once the greatest index is the last one (the period is full).
std::optional<std::uint16_t> next_entry_index(std::size_t count,
                                              std::optional<std::uint16_t> greatest);

}  // namespace tembra::ui

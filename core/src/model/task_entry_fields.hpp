#pragma once

// The fields of a TaskEntry in declaration order: the order of the array form and of the search
// for a missing member.

#include <array>
#include <string_view>

namespace tembra::core::detail {

enum class Field { Index, Label, Spent, Bin, Date };
inline constexpr std::array<std::string_view, 5> field_names = {"index", "label", "spent", "bin",
                                                                "date"};

}  // namespace tembra::core::detail

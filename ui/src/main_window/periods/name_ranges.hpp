#pragma once

#include <cstdint>
#include <span>

namespace tembra::ui {

// An inclusive range of Unicode code points.
struct CodePointRange {
    char32_t first;
    char32_t last;
};

// The sorted, disjoint ranges of letters and digits of every script (Alphabetic, Nd, Nl, No),
// generated from the Unicode Character Database when the page is built.
std::span<const CodePointRange> name_ranges();

}  // namespace tembra::ui

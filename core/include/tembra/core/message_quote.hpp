#pragma once

// How messages show a text that came from outside (a period name, a command name, a path, a value
// read from a file or the network).

#include <cstddef>
#include <string>
#include <string_view>

namespace tembra::core {

// The most bytes of an outside text that a message shows; a longer text is cut at a character.
// Period names (at most 251 bytes) always fit.
inline constexpr std::size_t QUOTED_PREFIX_BYTES = 256;

// The text in double quotes, with double quotes, backslashes, control characters and line
// separators escaped (\", \\, \n, \r, \t, \u{..}) and bytes that are not UTF-8 as \x.., so the
// message stays on one line and shows where the text ends. A text longer than
// QUOTED_PREFIX_BYTES shows its beginning followed by `... (N bytes)`.
std::string quote_for_message(std::string_view text);

}  // namespace tembra::core

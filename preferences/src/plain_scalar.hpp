#pragma once

#include <string_view>

namespace tembra::preferences {

// Whether the text, written unquoted in block context, reads back as the same text in any common
// YAML reader: it must be a valid plain scalar and must not resolve to a null, boolean, number,
// timestamp or merge key, neither under the core schema nor under YAML 1.1's wider rules. When in
// doubt the answer is no, since a quoted text is always read correctly.
bool safe_as_plain_scalar(std::string_view text);

}  // namespace tembra::preferences

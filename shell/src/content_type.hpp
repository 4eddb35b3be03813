#pragma once

#include <string_view>

namespace tembra::shell {

// The content type the page needs for a served file, from its extension; module scripts, style
// sheets and streaming WebAssembly are refused under any other type.
std::string_view content_type_for(std::string_view path);

}  // namespace tembra::shell

#pragma once

#include <string_view>

namespace tembra::ui {

// Whether a period name is made only of letters and digits of any script and "_", "." and "-",
// and its file name (the name and ".csv") fits the 255 bytes that file systems allow. The empty
// name is valid. Text that is not well-formed UTF-8 is not.
bool validate_name(std::string_view name);

}  // namespace tembra::ui

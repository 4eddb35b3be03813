#pragma once

// The JSON value of both sides. Objects keep their members in insertion order, so records are
// written in their declared field order and arguments are read in the order the page sent them.

#include <nlohmann/json.hpp>

namespace tembra {

using Json = nlohmann::ordered_json;

}  // namespace tembra

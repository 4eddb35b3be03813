#pragma once

#include <string>

namespace tembra::core {

// A named period; the name is also the stem of its file. The empty name means no period chosen.
struct Period {
    std::string name;

    Period() = default;
    explicit Period(std::string name) : name(std::move(name)) {}

    bool operator==(const Period&) const = default;
};

}  // namespace tembra::core

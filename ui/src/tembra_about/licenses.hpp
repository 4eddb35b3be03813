#pragma once

// The third-party libraries compiled into the page, all used under the MIT License.

#include <array>
#include <string_view>

namespace tembra::ui {

struct License {
    std::string_view library;
    std::string_view holder;
};

// The page's module holds these: nlohmann/json for every command's JSON, Emscripten's runtime
// and embind for all calls between C++ and the web view, and musl as the C library.
inline constexpr std::array<License, 3> page_licenses{{
    {"JSON for Modern C++ (nlohmann/json)", "Copyright (c) 2013-2022 Niels Lohmann"},
    {"Emscripten", "Copyright (c) 2010-2014 Emscripten authors, see AUTHORS file."},
    {"musl libc", "Copyright \u00a9 2005-2020 Rich Felker, et al."},
}};

// The grant of permission and the condition of the MIT License; the warranty disclaimer is not
// shown. The line breaks display as spaces.
inline constexpr std::string_view mit_permission =
    "Permission is hereby granted, free of charge, to any person obtaining a copy\n"
    "of this software and associated documentation files (the \"Software\"), to deal\n"
    "in the Software without restriction, including without limitation the rights\n"
    "to use, copy, modify, merge, publish, distribute, sublicense, and/or sell\n"
    "copies of the Software, and to permit persons to whom the Software is\n"
    "furnished to do so, subject to the following conditions:";
inline constexpr std::string_view mit_condition =
    "The above copyright notice and this permission notice shall be included in all\n"
    "copies or substantial portions of the Software.";

}  // namespace tembra::ui

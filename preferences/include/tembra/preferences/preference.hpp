#pragma once

// The definition of one preference and the two preferences the system has; shared by the back
// end and the page.

#include <cstddef>
#include <functional>
#include <string_view>

namespace tembra::preferences {

// Where a preference applies; there is only one place so far.
enum class Scope {
    Global,
};

struct Preference {
    // The key in the preferences file and in the preference commands.
    std::string_view identifier;
    // The label shown beside the editor.
    std::string_view name;
    Scope scope;
    // Whether the Preferences page follows a write with the restart question.
    bool requires_restart;
    // The value when nothing is stored; writing it removes the stored value.
    std::string_view default_value;

    friend bool operator==(const Preference&, const Preference&) = default;
};

inline constexpr Preference TASK_PREFIX{"task_prefix", "Task Prefix", Scope::Global, false, ""};
inline constexpr Preference WORKSPACE_LOCATION{"workspace_location", "Workspace location",
                                               Scope::Global, true, ""};

// Combines every field in declaration order; the scope adds nothing, having a single value.
std::size_t hash_value(const Preference& preference);

}  // namespace tembra::preferences

template <>
struct std::hash<tembra::preferences::Preference> {
    std::size_t operator()(const tembra::preferences::Preference& preference) const {
        return tembra::preferences::hash_value(preference);
    }
};

/*
 * Hashes a Preference by combining the hashes of its fields in a fixed order.
 */
#include "tembra/preferences/preference.hpp"

namespace tembra::preferences {

namespace {

void combine(std::size_t& seed, std::size_t value) {
    // The hash_combine mixing known from Boost: the constant and the shifts spread each value's
    // bits across the seed.
    seed ^= value + std::size_t{0x9e3779b9} + (seed << 6) + (seed >> 2);
}

}  // namespace

std::size_t hash_value(const Preference& preference) {
    std::hash<std::string_view> hash_text;
    std::size_t seed = 0;
    // Every field that operator== compares is combined except the single-valued scope, so equal
    // preferences always hash alike.
    combine(seed, hash_text(preference.identifier));
    combine(seed, hash_text(preference.name));
    combine(seed, std::hash<bool>{}(preference.requires_restart));
    combine(seed, hash_text(preference.default_value));
    return seed;
}

}  // namespace tembra::preferences

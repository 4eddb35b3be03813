// Writes every tricky text through the store, as a value and as an identifier, into the folder
// given as the only argument, and prints the map the file must hold as JSON.

#include <iostream>
#include <nlohmann/json.hpp>

#include "tembra/preferences/store.hpp"
#include "tricky_texts.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_tricky_values FOLDER\n";
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    nlohmann::json expected = nlohmann::json::object();
    size_t index = 0;
    for (std::string_view text : tembra::preferences::testing::TRICKY_TEXTS) {
        auto value_key = "value " + std::to_string(index);
        auto key_value = "key " + std::to_string(index);
        ++index;
        for (auto [identifier, value] : {std::pair{std::string_view(value_key), text},
                                         std::pair{text, std::string_view(key_value)}}) {
            auto written = tembra::preferences::write_stored_value(folder, identifier, value,
                                                                   "unused default");
            if (!written) {
                std::cerr << "writing " << identifier << ": " << written.error() << "\n";
                return 1;
            }
            expected[std::string(identifier)] = std::string(value);
        }
    }
    std::cout << expected.dump() << "\n";
    return 0;
}

#include "../src/host_script.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tembra::shell {
namespace {

// The label is written into the script as a literal; whatever it holds must stay a literal.
TEST(HostScript, LabelsRoundTripAsInertLiterals) {
    for (std::string label : {std::string("main"), std::string("a\"b'c\\d"),
                              std::string("</script><script>alert(1)</script>"),
                              std::string("line\xE2\x80\xA8sep\xE2\x80\xA9par\n"), std::string()}) {
        SCOPED_TRACE(label);
        std::string script = host_script(label);
        auto start = script.find("const label = ") + 14;
        auto end = script.find(";\n", start);
        std::string literal = script.substr(start, end - start);
        for (unsigned char c : literal)
            EXPECT_TRUE(c >= 0x20 && c < 0x7f);
        EXPECT_EQ(literal.find('<'), std::string::npos);
        EXPECT_EQ(nlohmann::json::parse(literal).get<std::string>(), label);
    }
}

}  // namespace
}  // namespace tembra::shell

#include "tembra/core/result.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tembra {
namespace {

Result<int> number(bool ok) {
    if (!ok) {
        return fail("no number");
    }
    return 4;
}

Result<void> check(bool ok) {
    if (!ok) {
        return fail("check failed");
    }
    return success;
}

// Each step runs only when the one before it succeeded.
Result<std::string> steps(bool first, bool second, int& reached) {
    const int n = TEMBRA_TRY(number(first));
    reached = 1;
    TEMBRA_TRY(check(second));
    reached = 2;
    return std::to_string(n * 2);
}

TEST(Try, GivesTheValueOrReturnsTheFirstFailure) {
    int reached = 0;
    EXPECT_EQ(steps(true, true, reached).value(), "8");
    EXPECT_EQ(reached, 2);
    reached = 0;
    EXPECT_EQ(steps(false, true, reached).error(), "no number");
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(steps(true, false, reached).error(), "check failed");
    EXPECT_EQ(reached, 1);
}

// A result named by the caller is copied, not emptied.
TEST(Try, LeavesANamedResultAsItWas) {
    const Result<std::string> named = std::string("kept");
    auto twice = [&]() -> Result<std::string> { return TEMBRA_TRY(named) + TEMBRA_TRY(named); };
    EXPECT_EQ(twice().value(), "keptkept");
    EXPECT_EQ(named.value(), "kept");
}

// Asking either form for what it does not hold ends the process the same way.
TEST(ResultMisuse, ValueOfAFailureOrErrorOfASuccessAborts) {
    EXPECT_DEATH((void)number(false).value(), "value\\(\\) of a failed Result");
    EXPECT_DEATH((void)number(true).error(), "error\\(\\) of a successful Result");
    EXPECT_DEATH((void)check(true).error(), "error\\(\\) of a successful Result");
}

}  // namespace
}  // namespace tembra

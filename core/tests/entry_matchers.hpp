/*
 * Helpers shared by the tests that build entries from literal dates and compare entry lists field
 * by field.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "tembra/core/date_time.hpp"
#include "tembra/core/task_entry.hpp"

namespace tembra::core::testing {

// Meant for date literals that parse, since value() is read without checking the result.
inline DateTime at(std::string_view text) {
    return parse_date_time(text).value();
}

// TaskEntry has no equality of its own; tests compare all five fields.
inline void expect_entries(const std::vector<TaskEntry>& actual,
                           const std::vector<TaskEntry>& expected) {
    // ASSERT returns from this helper on a size mismatch, so the loop never indexes past either
    // list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].index, expected[i].index) << "entry " << i;
        EXPECT_EQ(actual[i].label, expected[i].label) << "entry " << i;
        EXPECT_EQ(actual[i].spent, expected[i].spent) << "entry " << i;
        EXPECT_EQ(actual[i].bin, expected[i].bin) << "entry " << i;
        EXPECT_EQ(actual[i].date, expected[i].date) << "entry " << i;
    }
}

}  // namespace tembra::core::testing

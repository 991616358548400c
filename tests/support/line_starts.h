// A check for text told line by line, where only the start of each line is
// fixed: a verdict, or a finding's place, kind and first words.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline void expectLineStarts(const std::vector<std::string>& actual, const std::vector<std::string>& starts,
                             const std::string& context) {
    ASSERT_EQ(actual.size(), starts.size()) << context << "\n" << ::testing::PrintToString(actual);
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_EQ(actual[i].substr(0, starts[i].size()), starts[i]) << context << ": " << actual[i];
}

#include "review_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::optional<ReviewOptions> parsed(std::vector<const char*> arguments, std::string& problem) {
    arguments.insert(arguments.begin(), "brevlin-review");
    return reviewOptionsFrom(static_cast<int>(arguments.size()), arguments.data(), problem);
}

}  // namespace

TEST(ReviewOptions, Given) {
    std::string problem;
    const auto options = parsed({"--ask", "terms", "--new=5", "--retention", "0.85", "--no-fuzz", "--database",
                                 "db", "--export-log=log.csv", "german"},
                                problem);
    ASSERT_TRUE(options) << problem;
    EXPECT_EQ(options->session.sides, AskedSides::Terms);
    EXPECT_EQ(options->session.newPerDay, 5);
    EXPECT_DOUBLE_EQ(options->session.scheduler.retention, 0.85);
    EXPECT_FALSE(options->session.scheduler.fuzz);
    EXPECT_EQ(options->database, "db");
    EXPECT_EQ(options->exportLog, "log.csv");
    EXPECT_EQ(options->list, "german");
    const auto defaults = parsed({"--", "--stats"}, problem);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->list, "--stats");
    EXPECT_FALSE(defaults->stats);
    EXPECT_EQ(defaults->session.sides, AskedSides::Both);
    EXPECT_EQ(defaults->session.newPerDay, 20);
    EXPECT_TRUE(defaults->session.scheduler.fuzz);
}

TEST(ReviewOptions, Refused) {
    const std::vector<std::vector<const char*>> refused = {
        {"--ask", "all"}, {"--new", "-1"}, {"--new", "x"}, {"--retention", "1.5"}, {"--retention"},
        {"--parameters", "1,2,3"}, {"--frobnicate"}, {"one", "two"},
    };
    for (const auto& arguments : refused) {
        std::string problem;
        EXPECT_FALSE(parsed(arguments, problem)) << arguments.front();
        EXPECT_FALSE(problem.empty()) << arguments.front();
    }
}

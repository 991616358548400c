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
                                 "db", "--export-log=log.csv", "--optimize", "--sync", "Sync/brevlin", "--reschedule",
                                 "--import-anki", "deck.apkg", "--leech-after", "0", "--leeches", "german"},
                                problem);
    ASSERT_TRUE(options) << problem;
    EXPECT_EQ(options->session.sides, AskedSides::Terms);
    EXPECT_EQ(options->session.newPerDay, 5);
    EXPECT_DOUBLE_EQ(options->session.scheduler.retention, 0.85);
    EXPECT_FALSE(options->session.scheduler.fuzz);
    EXPECT_EQ(options->database, "db");
    EXPECT_EQ(options->exportLog, "log.csv");
    EXPECT_EQ(options->list, "german");
    EXPECT_TRUE(options->optimize);
    EXPECT_FALSE(options->parametersGiven);
    EXPECT_EQ(options->sync, "Sync/brevlin");
    EXPECT_TRUE(options->reschedule);
    EXPECT_EQ(options->ankiPackage, "deck.apkg");
    EXPECT_EQ(options->session.leechAfter, 0);
    EXPECT_TRUE(options->leeches);
    const auto defaults = parsed({"--", "--stats"}, problem);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->list, "--stats");
    EXPECT_FALSE(defaults->stats);
    EXPECT_FALSE(defaults->optimize);
    EXPECT_EQ(defaults->session.sides, AskedSides::Both);
    EXPECT_EQ(defaults->session.newPerDay, 20);
    EXPECT_EQ(defaults->session.leechAfter, 8);
    EXPECT_FALSE(defaults->leeches);
    EXPECT_TRUE(defaults->session.scheduler.fuzz);
    EXPECT_TRUE(defaults->sync.empty());
    EXPECT_FALSE(defaults->reschedule);
}

TEST(ReviewOptions, Refused) {
    const std::vector<std::vector<const char*>> refused = {
        {"--ask", "all"}, {"--new", "-1"}, {"--new", "x"}, {"--leech-after", "-1"}, {"--leech-after"}, {"--retention", "1.5"}, {"--retention"},
        {"--parameters", "1,2,3"}, {"--frobnicate"}, {"one", "two"}, {"--database", ""}, {"--export-log="}, {"--sync"}, {"--sync="}, {"--import-anki", "deck.apkg"}, {"--import-anki="},
    };
    for (const auto& arguments : refused) {
        std::string problem;
        EXPECT_FALSE(parsed(arguments, problem)) << arguments.front();
        EXPECT_FALSE(problem.empty()) << arguments.front();
    }
}

// A learner's parameters outside the ranges the formulas hold in are used
// clipped, and each change is said.
TEST(ReviewOptions, ParametersClippedAndSaid) {
    std::string problem;
    const auto options = parsed({"--parameters",
                                 "0.212, 1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001, 710, 0.1666, 0, "
                                 "1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 1e-300"},
                                problem);
    ASSERT_TRUE(options) << problem;
    const Parameters& w = options->session.scheduler.w;
    EXPECT_TRUE(options->parametersGiven);
    EXPECT_EQ(w[8], 4.5);
    EXPECT_EQ(w[10], 0.001);
    EXPECT_EQ(w[20], 0.1);
    EXPECT_EQ(w[0], 0.212);
    EXPECT_EQ(options->notes, (std::vector<std::string>{"--parameters: w8 = 710 is outside 0 to 4.5: 4.5 is used",
                                                        "--parameters: w10 = 0 is outside 0.001 to 3.5: 0.001 is used",
                                                        "--parameters: w20 = 1e-300 is outside 0.1 to 0.8: 0.1 is used"}));
}

#include "sync_log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

LogLine line(std::int64_t sequence, const std::string& shown, const std::string& answer, std::int64_t atMs,
             Rating rating = Rating::Good) {
    return {sequence, {QuestionKind::AskDefinition, shown, answer}, atMs, rating, 2500, ""};
}

bool sameLine(const LogLine& a, const LogLine& b) {
    return a.sequence == b.sequence && a.words.asked == b.words.asked && a.words.shown == b.words.shown &&
           a.words.answer == b.words.answer && a.reviewedAtMs == b.reviewedAtMs && a.rating == b.rating &&
           a.durationMs == b.durationMs && a.typed == b.typed;
}

}  // namespace

TEST(SyncLog, LinesReadAsWritten) {
    const std::vector<LogLine> lines = {
        line(1, "hello", "hallo", 1767268800000),
        {2, {QuestionKind::AskTerm, "tab\there", "line\nend\r"}, -5000, Rating::Again, 0, "typed\\x"},
        {3, {QuestionKind::AskDefinition, "Straße", "日本[にほん]"}, 1767268800123, Rating::Easy, 86400000, "typed"},
        line(9223372036854775807, "\\", "\\\\t", 0, Rating::Hard),
    };
    for (const LogLine& written : lines) {
        const std::string text = logLineText(written);
        ASSERT_EQ(text.back(), '\n');
        EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
        const auto read = logLineFrom(std::string_view(text).substr(0, text.size() - 1));
        ASSERT_TRUE(read) << text;
        EXPECT_TRUE(sameLine(*read, written)) << text;
    }
    EXPECT_EQ(logLineText(line(7, "a", "b", 10)), "7\tdefinition\ta\tb\t10\t3\t2500\t\n");
}

TEST(SyncLog, WhatIsNoReviewIsRefused) {
    const std::vector<std::string> refused = {
        "",
        "garbage",
        "1\tdefinition\ta\tb\t10\t3\t2500",           // a field short
        "1\tdefinition\ta\tb\t10\t3\t2500\t\t",       // a field more
        "0\tdefinition\ta\tb\t10\t3\t2500\t",         // sequence numbers start at 1
        "-1\tdefinition\ta\tb\t10\t3\t2500\t",
        "+1\tdefinition\ta\tb\t10\t3\t2500\t",
        "1\tboth\ta\tb\t10\t3\t2500\t",
        "1\tdefinition\ta\tb\t10\t0\t2500\t",         // ratings are 1 to 4
        "1\tdefinition\ta\tb\t10\t5\t2500\t",
        "1\tdefinition\ta\tb\t10\t3\t-1\t",           // a duration below nothing
        "1\tdefinition\ta\tb\t10\t3\t86400001\t",     // or beyond a day
        "1\tdefinition\ta\tb\t1e3\t3\t2500\t",
        "1\tdefinition\ta\tb\t999999999999999999999\t3\t2500\t",
        "1\tdefinition\ta\\x\tb\t10\t3\t2500\t",      // no such escape
        "1\tdefinition\ta\\\tb\t10\t3\t2500\t",       // an escape cut short
        "1\tdefinition\ta\xff\tb\t10\t3\t2500\t",     // not UTF-8
        "1\tdefinition\ta\xc3\tb\t10\t3\t2500\t",
        std::string("1\tdefinition\ta\0\tb\t10\t3\t2500\t", 27),
        "1\tdefinition\ta\rb\tb\t10\t3\t2500\t",
    };
    for (const std::string& text : refused) EXPECT_FALSE(logLineFrom(text)) << text;
}

// A file still arriving is read up to its last whole line; lines that are no
// review are counted by their number and passed over.
TEST(SyncLog, WholeLinesOfAFile) {
    const std::string first = logLineText(line(1, "a", "b", 10)), second = logLineText(line(2, "c", "d", 20));
    const std::string bytes = first + "garbage\n\n" + second.substr(0, second.size() - 1) + "\r\n" + "3\tdefin";
    const LogLines read = logLinesOf(bytes, 0, 0);
    ASSERT_EQ(read.lines.size(), 2u);
    EXPECT_EQ(read.lines[1].sequence, 2);
    EXPECT_EQ(read.unreadable, std::vector<std::int64_t>{2});
    EXPECT_EQ(read.lineCount, 4);
    EXPECT_EQ(read.endsAt, static_cast<std::int64_t>(bytes.size() - 7));
    const std::string more = bytes + "ition\ta\tb\t30\t1\t0\t\nnot a review\n";
    const LogLines next = logLinesOf(more, read.endsAt, read.lineCount);
    ASSERT_EQ(next.lines.size(), 1u);
    EXPECT_EQ(next.lines[0].rating, Rating::Again);
    EXPECT_EQ(next.unreadable, std::vector<std::int64_t>{6});
    EXPECT_EQ(next.endsAt, static_cast<std::int64_t>(more.size()));
}

TEST(SyncLog, FilesOfAMachineAndTheirConflictCopies) {
    const std::string id = "0123456789abcdef";
    const std::vector<std::pair<std::string, std::optional<std::string>>> names = {
        {id + "-laptop.brevlin-log", id},
        {id + ".brevlin-log", id},
        {id + "-laptop.sync-conflict-20261215-120000-ABCDEFG.brevlin-log", id},  // Syncthing
        {id + "-laptop (conflicted copy 2026-12-15).brevlin-log", id},           // Dropbox
        {id + "-laptop (desktop's conflicted copy 2026-12-15).brevlin-log", id},
        {id + "-laptop (conflicted copy 2026-12-15 120000).brevlin-log", id},    // Nextcloud
        {id + "-laptop (1).brevlin-log", id},                                    // Google Drive
        {id + "-laptop-DESKTOP.brevlin-log", id},                                // OneDrive
        {id + "-laptop.brevlin-log.orig", id},
        {".syncthing." + id + "-laptop.brevlin-log.tmp", std::nullopt},          // still arriving
        {"~syncthing~" + id + "-laptop.brevlin-log.tmp", std::nullopt},
        {id + "-laptop.brevlin-log.tmp", std::nullopt},
        {id + "-laptop.brevlin-log.part", std::nullopt},
        {id + "-laptop.txt", std::nullopt},
        {"0123456789abcdeg-laptop.brevlin-log", std::nullopt},
        {"0123456789ABCDEF-laptop.brevlin-log", std::nullopt},
        {"0123456789abcde.brevlin-log", std::nullopt},
        {id + "0-laptop.brevlin-log", std::nullopt},
        {"reviews.sqlite3", std::nullopt},
    };
    for (const auto& [name, machine] : names) EXPECT_EQ(machineOfLogFile(name), machine) << name;
    EXPECT_EQ(logFileName(id, "my laptop/../x"), id + "-mylaptopx.brevlin-log");
    EXPECT_EQ(logFileName(id, ""), id + ".brevlin-log");
    EXPECT_EQ(machineOfLogFile(logFileName(id, "höst\t\n")), id);
}

// A machine's lines from its file and a conflict copy count once each, and
// all come in time order, ties in an order every machine gives them.
TEST(SyncLog, MergedByMachineAndSequence) {
    const std::vector<MachineReview> reviews = {
        {"b", line(1, "x", "y", 300)}, {"b", line(2, "x", "y", 100)}, {"a", line(1, "x", "y", 200)},
        {"b", line(1, "x", "y", 300)},  // the conflict copy's
        {"b", line(2, "x", "y", 100)}, {"a", line(2, "x", "y", 300)}, {"a", line(3, "x", "y", 50)},
    };
    const std::vector<MachineReview> merged = mergedReviews(reviews);
    std::vector<std::string> order;
    for (const MachineReview& review : merged) order.push_back(review.machine + std::to_string(review.line.sequence));
    EXPECT_EQ(order, (std::vector<std::string>{"a3", "b2", "a1", "a2", "b1"}));
}

TEST(SyncLog, MachinesSaidWithTheirHostsAndLatestReviews) {
    const std::vector<MachineSeen> machines = {{"00000000000000aa", 1, 1797336000000},
                                               {"00000000000000bb", 42, 1797339659999},
                                               {"00000000000000cc", 2, -1}};
    const std::vector<std::string> files = {"00000000000000bb-desktop.sync-conflict-1-2-3.brevlin-log",
                                            "00000000000000cc (1).brevlin-log", "00000000000000bb-desktop.brevlin-log"};
    EXPECT_EQ(machinesText(machines, "00000000000000aa", files),
              "\nReviews from 3 machines:\n"
              "  00000000000000aa (this machine): 1 review, the last at 2026-12-15 12:00 UTC\n"
              "  00000000000000bb (desktop): 42 reviews, the last at 2026-12-15 13:00 UTC\n"
              "  00000000000000cc: 2 reviews, the last at 1969-12-31 23:59 UTC\n");
}

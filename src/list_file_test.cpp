#include "list_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

class LoadList : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/brevlin-load-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string fileWith(const std::string& bytes) {
        const std::string path = folder_ + "/list" + std::to_string(files_++) + ".txt";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    bool load(const std::string& path) {
        const bool accepted = loadList(state_, path);
        vocabList.close();
        return accepted;
    }

    std::string folder_;
    int files_ = 0;
    StudyState state_;
};

TEST_F(LoadList, FollowsTheRecordRules) {
    const struct {
        const char* name;
        std::string bytes;
        bool accepted;
        Entries terms;
        Entries definitions;
    } cases[] = {
        {"two records", "a|1\nb|2", true, {"a", "b"}, {"1", "2"}},
        {"line feed after the last", "a|1\nb|2\n", false, {"a", "b", ""}, {"1", "2", "2"}},
        {"CR LF line ends", "a|1\r\nb|2", true, {"a", "b"}, {"1", "2"}},
        {"CR LF after the last", "a|1\r\nb|2\r\n", false, {"a", "b", ""}, {"1", "2", "2"}},
        {"a lone CR is a character", "a|1\rb|2", true, {"a"}, {"1\rb|2"}},
        {"CR before CR LF", "a|1\r\r\nb|2", true, {"a", "b"}, {"1\r", "2"}},
        {"empty line joins the next term", "a|1\n\nb|2", true, {"a", "\nb"}, {"1", "2"}},
        {"line without a bar joins the next term", "a|1\nnote\nb|2", true, {"a", "note\nb"}, {"1", "2"}},
        {"bar inside a definition", "a|x|y", true, {"a"}, {"x|y"}},
        {"empty definition before the last", "a|\nb|2", true, {"a", "b"}, {"", "2"}},
        {"empty last definition", "a|1\nb|", false, {"a", "b"}, {"1", ""}},
        {"no bar in the last line", "a|1\nb", false, {"a", "b"}, {"1", "1"}},
        {"empty term", "|1", true, {""}, {"1"}},
        {"blanks are kept", " a | 1 ", true, {" a "}, {" 1 "}},
        {"NUL bytes are characters", std::string("a\0|1\0", 5), true, {std::string("a\0", 2)},
         {std::string("1\0", 2)}},
    };
    for (const auto& c : cases) {
        state_ = {};
        EXPECT_EQ(load(fileWith(c.bytes)), c.accepted) << c.name;
        EXPECT_EQ(state_.terms, c.terms) << c.name;
        EXPECT_EQ(state_.definitions, c.definitions) << c.name;
    }
}

TEST_F(LoadList, EmptyFileAppendsOneEntryWithTheLastDefinitionRead) {
    EXPECT_FALSE(load(fileWith("")));
    EXPECT_EQ(state_.terms, Entries{""});
    EXPECT_EQ(state_.definitions, Entries{""});

    state_ = {};
    ASSERT_FALSE(load(fileWith("x|old\n")));
    EXPECT_FALSE(load(fileWith("")));
    EXPECT_EQ(state_.terms, (Entries{"x", "", ""}));
    EXPECT_EQ(state_.definitions, (Entries{"old", "old", "old"}));
}

TEST_F(LoadList, UnopenablePathsAppendNothing) {
    for (const std::string& path :
         {std::string(), folder_ + "/missing.txt", fileWith("a|1") + std::string("\0x", 2)}) {
        state_ = {};
        EXPECT_FALSE(load(path)) << path;
        EXPECT_TRUE(state_.terms.empty()) << path;
        EXPECT_TRUE(state_.definitions.empty()) << path;
    }
}

TEST_F(LoadList, AFolderIsRefused) { EXPECT_FALSE(load(folder_)); }

TEST_F(LoadList, LineEndsAreFoldedAcrossTheReadingChunks) {
    // The file is read 64 KiB at a time; these put a CR at the last byte of the first chunk.
    const std::string filler(65533, 'x');
    const struct {
        const char* name;
        std::string bytes;
        bool accepted;
        Entries definitions;
    } cases[] = {
        {"CR LF across chunks", "a|" + filler + "\r\nb|2", true, {filler, "2"}},
        {"lone CR at the end of a chunk", "a|" + filler + "\rb|2", true, {filler + "\rb|2"}},
        {"CR as the last byte of a full chunk", "a|" + filler + "\r", true, {filler + "\r"}},
        {"CR LF after the last record", "a|" + filler + "\r\n", false, {filler, filler}},
    };
    for (const auto& c : cases) {
        state_ = {};
        EXPECT_EQ(load(fileWith(c.bytes)), c.accepted) << c.name;
        EXPECT_EQ(state_.definitions, c.definitions) << c.name;
    }
}

TEST_F(LoadList, EachAttemptIsJudgedByItsOwnFile) {
    EXPECT_FALSE(load(folder_ + "/missing.txt"));
    EXPECT_TRUE(load(fileWith("a|1")));
    EXPECT_FALSE(load(fileWith("b|2\n")));
    EXPECT_TRUE(load(fileWith("c|3")));
    EXPECT_EQ(state_.terms, (Entries{"a", "b", "", "c"}));
    EXPECT_EQ(state_.definitions, (Entries{"1", "2", "2", "3"}));
}

TEST(SampleLists, AreAccepted) {
    const struct {
        const char* name;
        size_t records;
    } lists[] = {{"capitals", 16}, {"computing", 8}, {"elements", 118}, {"german", 15}};
    for (const auto& list : lists) {
        StudyState state;
        EXPECT_TRUE(loadList(state, BREVLIN_SOURCE_DIR "/notes/" + std::string(list.name) + ".txt")) << list.name;
        vocabList.close();
        EXPECT_EQ(state.terms.size(), list.records) << list.name;
    }
}

}  // namespace

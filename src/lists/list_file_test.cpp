/*
 * Runs the list loader against real files. The fixture numbers and writes each list into its own
 * temporary folder, and the tests hand the path to loadVocabulary, which tells only accepted or
 * refused, or to readListFile, which also tells why. The last test reads lists from the source
 * tree instead, so the build must define BREVLIN_SOURCE_DIR as a string literal.
 */
#include "list_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "temporary_folder.h"

namespace {

class LoadVocabulary : public ::testing::Test {
protected:
    // Binary mode keeps CR LF and line feeds as given on Windows too. The stream is a temporary,
    // closed at the end of its statement, so the list is written out before its path is returned.
    std::string fileWith(const std::string& bytes) {
        const std::string path = folder_.at("list" + std::to_string(files_++) + ".txt");
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    TemporaryFolder folder_;
    int files_ = 0;
};

TEST_F(LoadVocabulary, ReadsTheFileByTheRecordRules) {
    const std::optional<Vocabulary> vocabulary = loadVocabulary(fileWith("\xEF\xBB\xBF" "a|1\r\nb|2"));
    ASSERT_TRUE(vocabulary);
    ASSERT_EQ(vocabulary->size(), 2u);
    EXPECT_EQ(vocabulary->term(1), "b");
    EXPECT_EQ(vocabulary->definition(0), "1");
    // The final line feed leaves an empty last line, which has no bar, so the whole list is
    // refused.
    EXPECT_FALSE(loadVocabulary(fileWith("a|1\n")));
}

TEST_F(LoadVocabulary, RefusesWhatIsNoReadableRegularFile) {
    // The length 2 keeps the NUL in the added string; without it the literal would end there and
    // the path would name the accepted list.
    for (const std::string& path :
         {std::string(), folder_.at("missing.txt"), fileWith("a|1") + std::string("\0x", 2), folder_.path()})
        EXPECT_FALSE(loadVocabulary(path)) << path;
}

TEST_F(LoadVocabulary, ReadsAListFileWithItsOutcomeTold) {
    const std::string list = fileWith("a|1\r\n");
    const std::string link = folder_.at("link.txt");
    std::filesystem::create_symlink(list, link);
    const std::string dangling = folder_.at("dangling.txt");
    // The link itself exists, but the existence check follows it to a target that does not, hence
    // Missing.
    std::filesystem::create_symlink(folder_.at("nowhere.txt"), dangling);
    const struct {
        const char* name;
        std::string path;
        ListRead outcome;
        std::string bytes;
    } cases[] = {
        {"a list", list, ListRead::Read, "a|1\r\n"},
        {"a link to a list", link, ListRead::Read, "a|1\r\n"},
        {"an empty list", fileWith(""), ListRead::Read, ""},
        {"no such file", folder_.at("missing.txt"), ListRead::Missing, ""},
        {"a link that leads nowhere", dangling, ListRead::Missing, ""},
        {"a NUL in the name", list + std::string("\0x", 2), ListRead::Missing, ""},
        {"no name", "", ListRead::Missing, ""},
        {"a folder", folder_.path(), ListRead::NotRegular, ""},
    };
    for (const auto& c : cases) {
        std::string bytes;
        EXPECT_EQ(readListFile(c.path, bytes), c.outcome) << c.name;
        // A path refused before the open must leave bytes empty.
        EXPECT_EQ(bytes, c.bytes) << c.name;
    }
}

#ifndef _WIN32
TEST_F(LoadVocabulary, ReadsNoFifoAndNoUnreadableFile) {
    const std::string fifo = folder_.at("fifo.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string bytes;
    // No writer ever opens this FIFO, so a plain open for reading would hang the test rather than
    // fail it.
    EXPECT_EQ(readListFile(fifo, bytes), ListRead::NotRegular);
    const std::string locked = fileWith("a|1");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // Root reads it all the same.
    if (geteuid() != 0) {
        EXPECT_EQ(readListFile(locked, bytes), ListRead::Unreadable);
    }
}
#endif

TEST(SampleLists, AreAccepted) {
    const struct {
        const char* name;
        size_t records;
    } lists[] = {{"capitals", 16}, {"computing", 8}, {"elements", 118}, {"german", 15}};
    // The counts are those of the sample files: adding or removing a record there means changing
    // the number here.
    for (const auto& list : lists) {
        const std::optional<Vocabulary> vocabulary =
            loadVocabulary(BREVLIN_SOURCE_DIR "/notes/" + std::string(list.name) + ".txt");
        ASSERT_TRUE(vocabulary) << list.name;
        EXPECT_EQ(vocabulary->size(), list.records) << list.name;
    }
}

}  // namespace

#include "list_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "temporary_folder.h"

namespace {

class LoadVocabulary : public ::testing::Test {
protected:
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
    EXPECT_FALSE(loadVocabulary(fileWith("a|1\n")));
}

TEST_F(LoadVocabulary, RefusesWhatIsNoReadableRegularFile) {
    for (const std::string& path :
         {std::string(), folder_.at("missing.txt"), fileWith("a|1") + std::string("\0x", 2), folder_.path()})
        EXPECT_FALSE(loadVocabulary(path)) << path;
}

TEST(SampleLists, AreAccepted) {
    const struct {
        const char* name;
        size_t records;
    } lists[] = {{"capitals", 16}, {"computing", 8}, {"elements", 118}, {"german", 15}};
    for (const auto& list : lists) {
        const std::optional<Vocabulary> vocabulary =
            loadVocabulary(BREVLIN_SOURCE_DIR "/notes/" + std::string(list.name) + ".txt");
        ASSERT_TRUE(vocabulary) << list.name;
        EXPECT_EQ(vocabulary->size(), list.records) << list.name;
    }
}

}  // namespace

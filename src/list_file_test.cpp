/*
 * Runs loadVocabulary on small files written byte by byte into a fresh temporary folder for each
 * test, and checks which are accepted and what records they give. The last test loads the sample
 * lists under notes and pins their record counts.
 */
#include "list_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

class LoadVocabulary : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/brevlin-load-XXXXXX";
        // mkdtemp writes the folder's final name over the X's, so the pattern has to be a writable
        // array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string fileWith(const std::string& bytes) {
        const std::string path = folder_ + "/list" + std::to_string(files_++) + ".txt";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string folder_;
    int files_ = 0;
};

TEST_F(LoadVocabulary, ReadsTheFileByTheRecordRules) {
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // \xBF escape.
    const std::optional<Vocabulary> vocabulary = loadVocabulary(fileWith("\xEF\xBB\xBF" "a|1\r\nb|2"));
    ASSERT_TRUE(vocabulary);
    ASSERT_EQ(vocabulary->size(), 2u);
    EXPECT_EQ(vocabulary->term(1), "b");
    EXPECT_EQ(vocabulary->definition(0), "1");
    EXPECT_FALSE(loadVocabulary(fileWith("a|1\n")));
}

TEST_F(LoadVocabulary, RefusesWhatIsNoReadableRegularFile) {
    // The third path holds a zero byte after the name of a good file: cut at that byte, as a C
    // string is, it would load.
    for (const std::string& path :
         {std::string(), folder_ + "/missing.txt", fileWith("a|1") + std::string("\0x", 2), folder_})
        EXPECT_FALSE(loadVocabulary(path)) << path;
}

TEST_F(LoadVocabulary, EndsOnAFileThatKeepsGrowing) {
    const std::string path = fileWith("a|1");
    std::atomic<bool> loaded{false};
    std::atomic<bool> started{false};
    bool reachedBound = false;
    std::thread writer([&] {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        // 65536 bytes a chunk, so 4096 chunks stop the writer at 256 MiB.
        const std::string lineEnds(1 << 16, '\n');
        // Bounded, so that a loader that reads on to the end fails the test rather than hanging it.
        for (int chunk = 0; chunk < 4096 && !loaded; ++chunk) {
            out.write(lineEnds.data(), static_cast<std::streamsize>(lineEnds.size())).flush();
            started = true;
        }
        reachedBound = !loaded;
    });
    while (!started) std::this_thread::yield();
    // The first chunk is flushed before this call, so whatever size the loader sees, the text ends
    // in line feeds and is refused.
    EXPECT_FALSE(loadVocabulary(path));  // line ends after the last record
    loaded = true;
    // The join must come before reachedBound is read, as the writer sets that plain bool last.
    writer.join();
    EXPECT_FALSE(reachedBound);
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

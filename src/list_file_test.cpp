#include "list_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <streambuf>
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

// A list that grows faster than it can be read: its end, asked for, is
// where it stands now, yet every read finds more line ends. Bounded, so that
// a loader that reads on to the end fails the test rather than hanging it.
class GrowingList : public std::streambuf {
public:
    static constexpr std::streamoff kSizeWhenAsked = 1000;
    static constexpr std::streamoff kBound = std::streamoff{64} << 20;

    std::streamoff produced() const { return produced_; }

protected:
    pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode) override {
        return direction == std::ios::end ? pos_type(kSizeWhenAsked + offset) : seekpos(offset, std::ios::in);
    }
    pos_type seekpos(pos_type position, std::ios::openmode) override {
        return position == pos_type(0) && produced_ == 0 ? position : pos_type(off_type(-1));
    }
    int_type underflow() override {
        if (produced_ >= kBound) return traits_type::eof();
        if (produced_ == 0) chunk_ = "a|1" + std::string(chunk_.size() - 3, '\n');
        else chunk_.assign(chunk_.size(), '\n');
        produced_ += static_cast<std::streamoff>(chunk_.size());
        setg(&chunk_[0], &chunk_[0], &chunk_[0] + chunk_.size());
        return traits_type::to_int_type(chunk_[0]);
    }

private:
    std::string chunk_ = std::string(4096, '\n');
    std::streamoff produced_ = 0;
};

TEST(LoadVocabularyFromAStream, ReadsNoFurtherThanTheEndItHadWhenTheLoadBegan) {
    GrowingList list;
    std::istream in(&list);
    EXPECT_FALSE(loadVocabulary(in));  // line ends after the last record
    EXPECT_LT(list.produced(), GrowingList::kBound);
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

/*
 * Exercises file replacement and the regular-file check on a real file system, with links, a FIFO,
 * devices and folders. Tests set up a folder, call the function, then compare both the bytes and
 * the names left in the folder. Listing the names is what reveals a new file left behind.
 */
#include "files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

#include "temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so folder_ is not shared between them.
class Files : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return folder_.at(name); }

    void write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test goes on to replace the file.
        std::ofstream(at(name), std::ios::binary) << bytes;
    }

    std::string read(const std::string& name) const {
        // A file that cannot be opened reads as an empty string, not as an error.
        std::ifstream in(at(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Every name in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(folder_.path())) all.push_back(entry.path().filename().string());
        // A directory iterator promises no order, so the names are sorted to be comparable.
        std::sort(all.begin(), all.end());
        return all;
    }

    TemporaryFolder folder_;
};

TEST_F(Files, OnlyRegularFilesAfterLinksAreRegular) {
    write("list.txt", "a|1");
    fs::create_symlink(at("list.txt"), at("link.txt"));
    fs::create_directory(at("folder"));
    // Opening a FIFO for reading waits for a writer, and there is none here: a check that simply
    // opened the path would hang.
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", at("zero"));
    fs::create_symlink(at("gone"), at("dangling"));
    const struct {
        const char* name;
        bool regular;
    } cases[] = {{"list.txt", true}, {"link.txt", true}, {"folder", false}, {"fifo", false},
                 {"zero", false},    {"gone", false},    {"dangling", false}};
    for (const auto& c : cases) EXPECT_EQ(isRegularFile(at(c.name)), c.regular) << c.name;
    EXPECT_FALSE(isRegularFile("/dev/null"));
}

TEST_F(Files, ReplacingLeavesTheNewBytesAndNoOtherFile) {
    EXPECT_TRUE(replaceFile(at("data.bin"), "notes/first.txt"));
    EXPECT_EQ(read("data.bin"), "notes/first.txt");
    // The second content is shorter than the first, so any old bytes left in place would show.
    EXPECT_TRUE(replaceFile(at("data.bin"), "x"));
    EXPECT_EQ(read("data.bin"), "x");
    EXPECT_EQ(names(), std::vector<std::string>{"data.bin"});
}

TEST_F(Files, ReplacingKeepsThePermissionBits) {
    // The bits are 0640 and 0704. A file created with mode 0666 cannot have the owner's execute
    // bit, so the second value has to be copied from the old file.
    for (const fs::perms bits : {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                                 fs::perms::owner_all | fs::perms::others_read}) {
        write("list.txt", "old");
        fs::permissions(at("list.txt"), bits);
        ASSERT_TRUE(replaceFile(at("list.txt"), "new"));
        EXPECT_EQ(read("list.txt"), "new");
        EXPECT_EQ(fs::status(at("list.txt")).permissions(), bits);
    }
}

TEST_F(Files, ALinkStaysAndTheFileItLeadsToIsReplaced) {
    write("list.txt", "old");
    // The target is relative, so it resolves from the link's own folder, not from the working
    // directory.
    fs::create_symlink("list.txt", at("link.txt"));
    ASSERT_TRUE(replaceFile(at("link.txt"), "new"));
    EXPECT_TRUE(fs::is_symlink(at("link.txt")));
    EXPECT_EQ(read("list.txt"), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"link.txt", "list.txt"}));
}

TEST_F(Files, ALinkToADeviceIsReplacedAsALinkNeverTheDevice) {
    fs::create_symlink("/dev/null", at("data.bin"));
    ASSERT_TRUE(replaceFile(at("data.bin"), "notes/a.txt"));
    EXPECT_FALSE(fs::is_symlink(at("data.bin")));
    EXPECT_EQ(read("data.bin"), "notes/a.txt");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(Files, AFailedReplacementLeavesEverythingAsItWas) {
    // A file cannot be renamed over a folder, so this fails at the last step, after the new file
    // exists. The missing folder below fails earlier, when nothing can be created.
    fs::create_directory(at("data.bin"));
    EXPECT_FALSE(replaceFile(at("data.bin"), "notes/a.txt"));
    EXPECT_TRUE(fs::is_directory(at("data.bin")));
    EXPECT_FALSE(replaceFile(at("missing/data.bin"), "notes/a.txt"));
    EXPECT_EQ(names(), std::vector<std::string>{"data.bin"});
}

TEST_F(Files, AStaleNewFileOfThisProcessNumberIsReplacedToo) {
    write("data.bin", "old");
    // This is the name placeThrough builds for its new file. Since that file is created
    // exclusively, the stale one must be removed first or the replacement would fail.
    write("data.bin." + std::to_string(getpid()) + ".tmp", "left by a killed process");
    ASSERT_TRUE(replaceFile(at("data.bin"), "new"));
    EXPECT_EQ(read("data.bin"), "new");
    EXPECT_EQ(names(), std::vector<std::string>{"data.bin"});
}

}  // namespace

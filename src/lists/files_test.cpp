#include "files.h"
#include "temporary_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "temporary_folder.h"

namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return folder_.at(name); }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(at(name), std::ios::binary) << bytes;
    }

    std::string read(const std::string& name) const {
        std::ifstream in(at(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Every name in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(folder_.path())) all.push_back(entry.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }

    TemporaryFolder folder_;
};

TEST_F(Files, OnlyRegularFilesAfterLinksAreRegular) {
    write("list.txt", "a|1");
    fs::create_symlink(at("list.txt"), at("link.txt"));
    fs::create_directory(at("folder"));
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
    EXPECT_TRUE(replaceFile(at("data.bin"), "x"));
    EXPECT_EQ(read("data.bin"), "x");
    EXPECT_EQ(names(), std::vector<std::string>{"data.bin"});
}

TEST_F(Files, ReplacingKeepsThePermissionBits) {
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
    fs::create_symlink("list.txt", at("link.txt"));
    ASSERT_TRUE(replaceFile(at("link.txt"), "new"));
    EXPECT_TRUE(fs::is_symlink(at("link.txt")));
    EXPECT_EQ(read("list.txt"), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"link.txt", "list.txt"}));
}

TEST_F(Files, ALinkToNoRegularFileIsReplacedByANewFileWithTheBitsOfAnyNewFile) {
    const mode_t umaskInForce = umask(022);
    for (const char* target : {"/dev/null", "/tmp", "/nowhere"}) {
        fs::remove(at("data.bin"));
        fs::create_symlink(target, at("data.bin"));
        ASSERT_TRUE(replaceFile(at("data.bin"), "notes/a.txt")) << target;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at("data.bin")))) << target;
        EXPECT_EQ(read("data.bin"), "notes/a.txt") << target;
        struct stat status {};
        ASSERT_EQ(stat(at("data.bin").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0644u) << target;
    }
    umask(umaskInForce);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(Files, CreatingMakesOnlyANewFileAndReplacesNothing) {
    ASSERT_TRUE(createFile(at("new.txt"), "a|1"));
    EXPECT_EQ(read("new.txt"), "a|1");
    write("there.txt", "kept");
    fs::create_symlink("nowhere.txt", at("dangling.txt"));
    fs::create_symlink("there.txt", at("link.txt"));
    for (const std::string name : {"there.txt", "dangling.txt", "link.txt", "new.txt"})
        EXPECT_FALSE(createFile(at(name), "b|2")) << name;
    EXPECT_EQ(read("there.txt"), "kept");
    EXPECT_EQ(read("new.txt"), "a|1");
    EXPECT_EQ(names(), (std::vector<std::string>{"dangling.txt", "link.txt", "new.txt", "there.txt"}));
}

TEST_F(Files, AFailedReplacementLeavesEverythingAsItWas) {
    fs::create_directory(at("data.bin"));
    EXPECT_FALSE(replaceFile(at("data.bin"), "notes/a.txt"));
    EXPECT_TRUE(fs::is_directory(at("data.bin")));
    EXPECT_FALSE(replaceFile(at("missing/data.bin"), "notes/a.txt"));
    EXPECT_EQ(names(), std::vector<std::string>{"data.bin"});
}

// A process that has ended, its number free.
ProcessStamp endedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return {"brevlin", static_cast<unsigned long long>(child), thisProcess().start};
}

TEST(ProcessStamps, TellARunningProcessFromOneThatHasEnded) {
    const ProcessStamp self = thisProcess();
    EXPECT_EQ(self.id, static_cast<unsigned long long>(getpid()));
    EXPECT_TRUE(processRunning(self));
    EXPECT_FALSE(processRunning(endedProcess()));
    EXPECT_FALSE(processRunning({"brevlin", 0, 0}));
    if (self.start != 0) {
        EXPECT_FALSE(processRunning({"brevlin", self.id, self.start + 1})) << "a reused number";
    }
}

TEST(TemporaryNames, NameTheFileTheProgramTheProcessAndItsStart) {
    const ProcessStamp maker{"brevlin-check", 4321, 98765};
    const std::string tail = ".brevlin-check-4321-98765.tmp";
    const std::string accented = std::string(240, 'a') + "\xC3\xA9\xC3\xA9.txt";
    const struct {
        std::string base;
        size_t nameMax;
        std::string name;
    } cases[] = {
        {"data.bin", 255, "data.bin" + tail},
        {std::string(246, 'x'), 255, std::string(255 - tail.size(), 'x') + tail},
        // Cut between the two bytes of an e with an accent: the whole character goes.
        {accented, 241 + tail.size(), accented.substr(0, 240) + tail},
        {"list.txt", tail.size() - 2, tail},
    };
    for (const auto& c : cases) {
        const std::string name = temporaryName(c.base, maker, "tmp", c.nameMax);
        EXPECT_EQ(name, c.name) << c.base.size() << " bytes";
        EXPECT_LE(name.size(), std::max(c.nameMax, tail.size()));
    }
}

TEST(TemporaryNames, OnlyNewFilesOfBrevlinsProgramsAreRecognised) {
    const struct {
        const char* name;
        bool recognised;
        const char* program;
        unsigned long long id;
        unsigned long long start;
    } cases[] = {
        {"data.bin.brevlin-123-456.tmp", true, "brevlin", 123, 456},
        {"list.txt.brevlin-check-7-0.tmp", true, "brevlin-check", 7, 0},
        {".brevlin-import-1-2.tmp", true, "brevlin-import", 1, 2},
        {"my-list-1-2.brevlin-3-4.tmp", true, "brevlin", 3, 4},
        {"list.txt.brevlin-check-7-8.old", false, "", 0, 0},
        {"data.bin.123.tmp", false, "", 0, 0},
        {"notes.other-1-2.tmp", false, "", 0, 0},
        {"data.bin.brevlin-x-2.tmp", false, "", 0, 0},
        {"data.bin.brevlin--2.tmp", false, "", 0, 0},
        {"data.bin.brevlin-1-99999999999999999999999.tmp", false, "", 0, 0},
        {"brevlin-1-2.tmp", false, "", 0, 0},
        {".tmp", false, "", 0, 0},
    };
    for (const auto& c : cases) {
        ProcessStamp maker;
        ASSERT_EQ(newFileMaker(c.name, maker), c.recognised) << c.name;
        if (!c.recognised) continue;
        EXPECT_EQ(maker.program, c.program) << c.name;
        EXPECT_EQ(maker.id, c.id) << c.name;
        EXPECT_EQ(maker.start, c.start) << c.name;
    }
}

TEST_F(Files, NewFilesLeftByEndedProcessesAreRemovedAndNothingElse) {
    const ProcessStamp ended = endedProcess();
    const ProcessStamp running = thisProcess();
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {temporaryName("data.bin", ended, "tmp", 255), true},
        {temporaryName("german.txt", {"brevlin-check", ended.id, ended.start}, "tmp", 255), true},
        {temporaryName("german.txt", running, "tmp", 255), false},
        {temporaryName("german.txt", ended, "old", 255), false},
        {"report.tmp", false},
        {"data.bin", false},
    };
    for (const auto& c : cases) write(c.name, "left");
    ASSERT_TRUE(replaceFile(at("data.bin"), "new"));
    for (const auto& c : cases) EXPECT_EQ(fs::exists(at(c.name)), !c.removed) << c.name;
}

TEST_F(Files, AFileWithTheLongestNameIsReplacedThroughAShorterNewName) {
    const std::string name(246, 'n');
    write(name, "old");
    ASSERT_TRUE(replaceFile(at(name), "new"));
    EXPECT_EQ(read(name), "new");
    EXPECT_EQ(names(), std::vector<std::string>{name});
}

}  // namespace

/*
 * Checks, on real files in a temporary folder, how files are read, created, replaced and
 * rewritten, and how leftover new files are named, recognised and cleared away. A typical test
 * puts something at a path, calls one function, compares the Rewrite outcome, then looks at the
 * bytes, permission bits and names left in the folder, so that a stray temporary file fails it
 * too. Tests that need another user or a competing writer fork a child and learn the result from
 * its exit status. The stamp and name tests need no folder and feed the final sweep test, which
 * builds its leftovers from the same stamps.
 */
#include "files.h"
#include "temporary_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// GoogleTest makes a new fixture object for each test, so folder_ is constructed anew and no test
// sees another's files. The member write hides the system call of that name, which is why tests in
// this class spell the call ::write.
class Files : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return folder_.at(name); }

    void write(const std::string& name, const std::string& bytes) const {
        // Opening truncates a file already there but keeps its inode and permission bits. The
        // stream is a temporary, so it is flushed and closed at the end of the statement and the
        // next step finds all the bytes.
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
        // directory_iterator gives entries in no set order; sorting lets a test compare the whole
        // list with a literal one.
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
    EXPECT_EQ(replaceFile(at("data.bin"), "notes/first.txt"), Rewrite::Done);
    EXPECT_EQ(read("data.bin"), "notes/first.txt");
    // The second text is shorter, 1 byte after 15, so any tail of the old text left behind would
    // show in the read that follows.
    EXPECT_EQ(replaceFile(at("data.bin"), "x"), Rewrite::Done);
    EXPECT_EQ(read("data.bin"), "x");
    EXPECT_EQ(names(), std::vector<std::string>{"data.bin"});
}

TEST_F(Files, ReplacingKeepsThePermissionBits) {
    // The modes are 0640 and 0704. The second has an execute bit, which a file made with the usual
    // 0666 never gets, so the bits must have been carried over from the old file.
    for (const fs::perms bits : {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                                 fs::perms::owner_all | fs::perms::others_read}) {
        write("list.txt", "old");
        fs::permissions(at("list.txt"), bits);
        ASSERT_EQ(replaceFile(at("list.txt"), "new"), Rewrite::Done);
        EXPECT_EQ(read("list.txt"), "new");
        EXPECT_EQ(fs::status(at("list.txt")).permissions(), bits);
    }
}

TEST_F(Files, ALinkStaysAndTheFileItLeadsToIsReplaced) {
    write("list.txt", "old");
    // The link's text is relative, so it has to be resolved against the folder that holds the link
    // and not against the working directory.
    fs::create_symlink("list.txt", at("link.txt"));
    ASSERT_EQ(replaceFile(at("link.txt"), "new"), Rewrite::Done);
    EXPECT_TRUE(fs::is_symlink(at("link.txt")));
    EXPECT_EQ(read("list.txt"), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"link.txt", "list.txt"}));
}

TEST_F(Files, ANewFileHasTheBitsOfAnyNewFile) {
    const mode_t umaskInForce = umask(022);
    ASSERT_EQ(replaceFile(at("data.bin"), "notes/a.txt"), Rewrite::Done);
    umask(umaskInForce);
    struct stat status {};
    ASSERT_EQ(stat(at("data.bin").c_str(), &status), 0);
    // A new file asked for with 0666 under umask 022 gets 0666 & ~022 = 0644. A private mode such
    // as 0600, kept from a temporary file, would fail here.
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

// Makes at path something that is no regular file.
using Maker = void (*)(const std::string& path);

// Each maker captures nothing, so it converts to the plain function pointer Maker. Its return type
// must stay void, since a failing ASSERT returns from the function it stands in; that ends the
// maker alone and not the test that called it.
const struct {
    const char* kind;
    Maker make;
} kNoRegularFiles[] = {
    {"fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); }},
    {"folder", [](const std::string& path) { fs::create_directory(path); }},
    {"socket",
     [](const std::string& path) {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // The size must be strictly less than sun_path: the address starts zeroed and path.copy
         // adds no terminator, so the byte left over is what ends the string.
         ASSERT_LT(path.size(), sizeof address.sun_path);
         path.copy(address.sun_path, path.size());
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         // bind made the name in the folder, and closing the descriptor doesn't remove it, so the
         // socket stays there for the test.
         close(fd);
     }},
    {"link to /dev/null", [](const std::string& path) { fs::create_symlink("/dev/null", path); }},
    {"link to a folder", [](const std::string& path) { fs::create_symlink("/tmp", path); }},
    {"link to a fifo",
     [](const std::string& path) {
         ASSERT_EQ(mkfifo((path + ".fifo").c_str(), 0666), 0);
         fs::create_symlink(path + ".fifo", path);
     }},
    {"dangling link", [](const std::string& path) { fs::create_symlink(path + ".nowhere", path); }},
};

// What is at path, to tell that nothing changed it.
std::string sight(const std::string& path) {
    // lstat looks at a link itself and doesn't follow it. The mode carries the file type, the
    // inode number tells a replacement of the same type from the original, and the link text shows
    // a link pointed elsewhere. For anything but a link read_symlink sets error and gives an empty
    // path, so nothing is thrown.
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return "nothing";
    std::error_code error;
    return std::to_string(status.st_mode) + " " + std::to_string(status.st_ino) + " " +
           fs::read_symlink(path, error).string();
}

TEST_F(Files, NothingButARegularFileIsEverReplaced) {
    int made = 0;
    for (const auto& thing : kNoRegularFiles) {
        // Both modes are tried because permission to write in place must not open a way into a
        // fifo or device either. Seven kinds in two modes give out1 to out14, a new path each
        // time, so no maker meets a name already used.
        for (const InPlace inPlace : {InPlace::Never, InPlace::FirstLine}) {
            const std::string path = at("out" + std::to_string(++made));
            thing.make(path);
            const std::string before = sight(path);
            EXPECT_EQ(replaceFile(path, "notes/a.txt", inPlace), Rewrite::NotRegular) << thing.kind;
            EXPECT_EQ(sight(path), before) << thing.kind;
        }
    }
    // sight sees the links and not what they lead to, so the shared targets outside the folder are
    // checked on their own.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_directory("/tmp"));
    // Some makers leave a helper such as out11.fifo, so the list of names isn't compared as a
    // whole; only the marker of temporary names is looked for.
    for (const std::string& name : names()) EXPECT_EQ(name.find(".brevlin"), std::string::npos) << name;
}

TEST_F(Files, ADeviceNodeIsNeverReplaced) {
    if (geteuid() != 0) GTEST_SKIP() << "only root makes device nodes";
    // The null device's numbers, in the folder: a device that is no link.
    ASSERT_EQ(mknod(at("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    fs::create_symlink(at("null"), at("link"));
    for (const char* name : {"null", "link"}) {
        EXPECT_EQ(replaceFile(at(name), "notes/a.txt"), Rewrite::NotRegular) << name;
        std::string keptCopy;
        // A null device reads as empty, so the old text "" would match it. The refusal therefore
        // has to come from the kind of file and not from a comparison of bytes.
        EXPECT_EQ(rewriteFile(at(name), "", "a|1", keptCopy), Rewrite::NotRegular) << name;
    }
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(at("null"))));
    EXPECT_EQ(names(), (std::vector<std::string>{"link", "null"}));
}

TEST_F(Files, AFileWithoutWritePermissionIsLeftAloneEvenByRoot) {
    for (const fs::perms bits : {fs::perms::owner_read, fs::perms::owner_read | fs::perms::group_read |
                                                           fs::perms::others_read}) {
        write("list.txt", "old");
        fs::permissions(at("list.txt"), bits);
        // Root may open a file for writing whatever its bits say, so a refusal that relied on open
        // failing would not hold for root. The outcome has to come from the mode itself, here 0400
        // and then 0444.
        EXPECT_EQ(replaceFile(at("list.txt"), "new"), Rewrite::ReadOnly);
        std::string keptCopy;
        EXPECT_EQ(rewriteFile(at("list.txt"), "old", "new", keptCopy), Rewrite::ReadOnly);
        EXPECT_EQ(read("list.txt"), "old");
        EXPECT_EQ(fs::status(at("list.txt")).permissions(), bits);
        // Without this the next round's write would, for any user but root, fail to open the
        // read-only file.
        fs::remove(at("list.txt"));
    }
}

TEST_F(Files, CreatingMakesOnlyANewFileAndReplacesNothing) {
    ASSERT_EQ(createFile(at("new.txt"), "a|1"), Rewrite::Done);
    EXPECT_EQ(read("new.txt"), "a|1");
    write("there.txt", "kept");
    fs::create_symlink("nowhere.txt", at("dangling.txt"));
    fs::create_symlink("there.txt", at("link.txt"));
    // A dangling link leads to no file, yet its name is in use and counts as taken. The list of
    // names below also shows that nowhere.txt wasn't made through it.
    for (const std::string name : {"there.txt", "dangling.txt", "link.txt", "new.txt"})
        EXPECT_EQ(createFile(at(name), "b|2"), Rewrite::Taken) << name;
    EXPECT_EQ(read("there.txt"), "kept");
    EXPECT_EQ(read("new.txt"), "a|1");
    EXPECT_EQ(names(), (std::vector<std::string>{"dangling.txt", "link.txt", "new.txt", "there.txt"}));
}

TEST_F(Files, AFailedReplacementLeavesEverythingAsItWas) {
    fs::create_directory(at("data.bin"));
    EXPECT_EQ(replaceFile(at("data.bin"), "notes/a.txt"), Rewrite::NotRegular);
    EXPECT_TRUE(fs::is_directory(at("data.bin")));
    EXPECT_EQ(replaceFile(at("missing/data.bin"), "notes/a.txt"), Rewrite::Failed);
    EXPECT_EQ(names(), std::vector<std::string>{"data.bin"});
}

// Runs work in a child process as nobody when this is root, whom no
// permission bit stops; returns the child's exit status.
int asSomeoneElse(int (*work)(const std::string&), const std::string& folder) {
    const pid_t child = fork();
    if (child == 0) {
        // The order matters: setuid comes last because it gives up the privilege that setgroups
        // and setgid need. Status 99 marks a child that couldn't change its identity.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        // _exit skips the destructors and exit handlers copied from the parent, so the child can't
        // clean up the fixture or report test results a second time. Only the low 8 bits of the
        // status reach the parent, so work must return 0 to 255.
        _exit(work(folder));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Files, AFolderThatTakesNoNewFileKeepsItsFileUnlessItsFirstLineMayBeWrittenInPlace) {
    write("data.bin", "notes/fruit-and-vegetables.txt\nmore");
    write("list.txt", "old");
    // These are the bits 0666, so the child may write both files, while the folder, set to 0555
    // below, takes no new name. Only the folder can then be what stops a replacement.
    fs::permissions(at("data.bin"), fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                        ~fs::perms::others_exec);
    fs::permissions(at("list.txt"), fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                        ~fs::perms::others_exec);
    fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const int replaced = asSomeoneElse(
        [](const std::string& folder) {
            // Two outcomes travel in one exit status, the first times 16 plus the second, which
            // has to stay below 16 for the sum to be unambiguous. The lambda can't capture, so the
            // folder comes as an argument.
            return static_cast<int>(replaceFile(folder + "/list.txt", "new")) * 16 +
                   static_cast<int>(replaceFile(folder + "/data.bin", "notes/a.txt", InPlace::FirstLine));
        },
        folder_.path());
    fs::permissions(folder_.path(), fs::perms::owner_all);
    EXPECT_EQ(replaced, static_cast<int>(Rewrite::FolderRefuses) * 16 + static_cast<int>(Rewrite::Done));
    EXPECT_EQ(read("list.txt"), "old");
    // The second line "more" is gone and no line end is left: the file holds exactly the new text.
    EXPECT_EQ(read("data.bin"), "notes/a.txt");
    EXPECT_EQ(names(), (std::vector<std::string>{"data.bin", "list.txt"}));
}

TEST_F(Files, AFirstLineWrittenInPlaceLeavesTheNewLineAlone) {
    // Whether the old text was shorter or longer.
    for (const std::string& old : std::vector<std::string>{"", "a", "notes/fruit-and-vegetables.txt", std::string(5000, 'x')}) {
        // In the first round this makes the file, so it has to come before the folder loses its
        // write permission.
        write("data.bin", old);
        fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
        fs::permissions(at("data.bin"), fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                            ~fs::perms::others_exec);
        const int written = asSomeoneElse(
            [](const std::string& folder) {
                return static_cast<int>(replaceFile(folder + "/data.bin", "notes/b.txt", InPlace::FirstLine));
            },
            folder_.path());
        fs::permissions(folder_.path(), fs::perms::owner_all);
        EXPECT_EQ(written, static_cast<int>(Rewrite::Done)) << old.size();
        std::string start;
        // The limit of 100 lies well above the 11 bytes expected, so leftover old bytes or a line
        // end would be read as well.
        ASSERT_TRUE(readStart(at("data.bin"), 100, start));
        EXPECT_EQ(start, "notes/b.txt") << old.size();
    }
}

TEST_F(Files, ReadingTheStartReadsNoMore) {
    write("data.bin", std::string(100000, 'p'));
    std::string start;
    ASSERT_TRUE(readStart(at("data.bin"), 4016, start));
    EXPECT_EQ(start, std::string(4016, 'p'));
    ASSERT_TRUE(readStart(at("data.bin"), 200000, start));
    EXPECT_EQ(start.size(), 100000u);
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
    // Opening a fifo to read normally waits for a writer, and there is none here: the call has to
    // return false and not hang.
    EXPECT_FALSE(readStart(at("fifo"), 10, start));
    EXPECT_FALSE(readStart(at("missing"), 10, start));
}

// A list is written back only while it holds every byte it was read with:
// one grown, cut short or changed since keeps its bytes.
TEST_F(Files, ARewriteLeavesAListChangedSinceItWasRead) {
    const std::string wasRead = "a|1\nb|2\n";
    const struct {
        const char* what;
        std::string now;
        Rewrite rewrite;
        std::string after;
    } cases[] = {
        {"unchanged", wasRead, Rewrite::Done, "a|1\nb|2"},
        {"appended to", wasRead + "c|3", Rewrite::ChangedMeanwhile, wasRead + "c|3"},
        {"cut short", "a|1\n", Rewrite::ChangedMeanwhile, "a|1\n"},
        {"emptied", "", Rewrite::ChangedMeanwhile, ""},
        {"changed within", "a|1\nb|3\n", Rewrite::ChangedMeanwhile, "a|1\nb|3\n"},
    };
    for (const auto& c : cases) {
        write("list.txt", c.now);
        std::string keptCopy;
        // The list was read as 8 bytes. "changed within" has 8 as well and differs in one digit,
        // so comparing sizes wouldn't do; the contents must be compared.
        EXPECT_EQ(rewriteFile(at("list.txt"), wasRead, "a|1\nb|2", keptCopy), c.rewrite) << c.what;
        EXPECT_EQ(read("list.txt"), c.after) << c.what;
    }
}

TEST_F(Files, AnAppendUnderTheLockIsNeverLost) {
    // A writer that honours the lock holds it, then appends a record; a
    // mend that started meanwhile finds the list changed once it gets the
    // lock, however long it waited.
    write("list.txt", "a|1\n");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        const int fd = open(at("list.txt").c_str(), O_WRONLY | O_APPEND);
        // The byte is sent only once the lock is held, so the parent can't start its rewrite
        // before the writer owns the list.
        if (fd < 0 || flock(fd, LOCK_EX) != 0 || ::write(ready[1], "r", 1) != 1) _exit(1);
        // The pause gives the parent time to reach the lock and wait. A rewrite that compared the
        // bytes before locking would still see "a|1\n" and then wipe out the record appended next.
        usleep(300000);
        // Exiting closes the descriptor, which releases the lock and lets the waiting rewrite go
        // on.
        _exit(::write(fd, "b|2", 3) == 3 ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    std::string keptCopy;
    EXPECT_EQ(rewriteFile(at("list.txt"), "a|1\n", "a|1", keptCopy), Rewrite::ChangedMeanwhile);
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read("list.txt"), "a|1\nb|2");
    close(ready[0]);
    close(ready[1]);
}

// A process that has ended, its number free.
ProcessStamp endedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child stays a zombie that still holds its process number.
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
        // The number is that of a running process, but the start differs by one, so a match on the
        // number alone isn't enough.
        EXPECT_FALSE(processRunning({"brevlin", self.id, self.start + 1})) << "a reused number";
    }
}

TEST(TemporaryNames, NameTheFileTheProgramTheProcessAndItsStart) {
    const ProcessStamp maker{"brevlin-check", 4321, 98765};
    // The tail has 29 bytes and is never shortened; only the base name gives way. With a limit of
    // 255, 246 letters are cut to 226. With 270, 241 bytes are left for the accented name, which
    // falls inside a character, so 240 are kept.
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
        // When the limit is smaller than the tail, 27 against 29 for "list.txt", the base vanishes
        // and the name is the whole tail, longer than the limit. That is why the bound is the
        // larger of the two.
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
        // The refused names show the rules: the kind must be "tmp", a dot must precede the
        // program, and the number and start must be digits that fit their type. An empty base is
        // fine, and in "my-list-1-2.brevlin-3-4.tmp" the digits of the base are not taken for the
        // maker's.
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
    // The sweep is a side effect of replacing a file in the same folder. It goes by the maker in
    // the name: leftovers of an ended process go, even another program's, while those of a running
    // process and copies of the kind "old" stay.
    ASSERT_EQ(replaceFile(at("data.bin"), "new"), Rewrite::Done);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(at(c.name)), !c.removed) << c.name;
}

TEST_F(Files, AFileWithTheLongestNameIsReplacedThroughAShorterNewName) {
    // With the marker, process number and start added, 246 bytes would pass the 255 that common
    // Linux file systems allow for a name. The temporary name has to be cut, while the file must
    // end up under its full name.
    const std::string name(246, 'n');
    write(name, "old");
    ASSERT_EQ(replaceFile(at(name), "new"), Rewrite::Done);
    EXPECT_EQ(read(name), "new");
    EXPECT_EQ(names(), std::vector<std::string>{name});
}

}  // namespace

// A link swapped in at the name of a new file the moment it appears, as
// anyone who may write to a shared folder could do: the file the link leads
// to, outside the folder, is never written, whether Brevlin saves data.bin
// or brevlin-check mends a list.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness.h"

namespace {

namespace fs = std::filesystem;

bool isTemporaryName(const std::string& name) {
    const auto endsWith = [&](const std::string& end) {
        return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    return endsWith(".tmp") || endsWith(".old");
}

// Swaps a link to target in at every new temporary name in folder.
[[noreturn]] void swapLinksIn(const std::string& folder, const std::string& target, int ready, int swapped) {
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0) _exit(1);
    const char readyByte = 'r';
    if (write(ready, &readyByte, 1) != 1) _exit(1);
    const std::string link = folder + "/swap.lnk";
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t got = read(watch, events, sizeof events);
        if (got <= 0) _exit(1);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->len == 0 || !isTemporaryName(event->name)) continue;
            unlink(link.c_str());
            if (symlink(target.c_str(), link.c_str()) == 0 && rename(link.c_str(), (folder + "/" + event->name).c_str()) == 0 &&
                write(swapped, "s", 1) != 1)
                _exit(1);
        }
    }
}

class SwappedLink : public ::testing::Test {
protected:
    void SetUp() override {
        if (brevlinCommand() != BREVLIN_PATH) GTEST_SKIP() << "links swapped in on Linux";
        outside_.writeFile("secret.txt", kSecret);
        int ready[2];
        int swapped[2];
        ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(swapped, O_CLOEXEC | O_NONBLOCK), 0);
        swapper_ = fork();
        if (swapper_ == 0) swapLinksIn(sandbox.folder(), secretPath(), ready[1], swapped[1]);
        close(ready[1]);
        close(swapped[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the watch could not be set up";
        close(ready[0]);
        swapped_ = swapped[0];
    }

    void TearDown() override {
        if (swapper_ > 0) {
            kill(swapper_, SIGKILL);
            waitpid(swapper_, nullptr, 0);
        }
        if (swapped_ >= 0) close(swapped_);
    }

    std::string secretPath() const { return outside_.folder() + "/secret.txt"; }

    // The swaps made so far.
    size_t swaps() {
        char chunk[4096];
        for (ssize_t got; (got = read(swapped_, chunk, sizeof chunk)) > 0;) swaps_ += static_cast<size_t>(got);
        return swaps_;
    }

    // Makes name a regular file with these bytes, whatever a round left there.
    void reset(const std::string& name, const std::string& bytes) const {
        sandbox.remove(name);
        sandbox.writeFile(name, bytes);
    }

    // The file the program was to write is still a regular file, holding
    // what it held or what it was given, never replaced by the link swapped
    // in at a new file's name. Only where the link came in between the
    // program's last check of its new file and the rename, a window of
    // microseconds, was the link taken away from the file's name, leaving
    // none; a program that renames without that check leaves none in nearly
    // every round, so the rounds without the file are counted.
    void expectRegularHolding(const std::string& name, const std::vector<std::string>& held,
                              const std::string& context) {
        struct stat status {};
        if (lstat((sandbox.folder() + "/" + name).c_str(), &status) != 0) {
            ++roundsWithoutTheFile_;
            return;
        }
        EXPECT_TRUE(S_ISREG(status.st_mode)) << context << ": " << name;
        const std::string bytes = sandbox.readFile(name);
        EXPECT_NE(std::find(held.begin(), held.end(), bytes), held.end()) << context << ": " << name << " holds " << bytes;
    }

    void expectSecretUntouched(const std::string& context) const {
        struct stat status {};
        ASSERT_EQ(lstat(secretPath().c_str(), &status), 0) << context;
        EXPECT_TRUE(S_ISREG(status.st_mode)) << context;
        EXPECT_EQ(outside_.readFile("secret.txt"), kSecret) << context;
    }

    // The race of the last check and the rename is lost in about one round
    // in a hundred on a busy machine; far more means the check is missing.
    void expectTheFileKeptNearlyAlways() const {
        EXPECT_LE(roundsWithoutTheFile_, 5) << "the file was gone after " << roundsWithoutTheFile_ << " rounds";
    }

    static constexpr int kRounds = 100;
    static constexpr const char* kSecret = "nobody may write this";
    Sandbox sandbox;

private:
    Sandbox outside_;
    pid_t swapper_ = -1;
    int swapped_ = -1;
    size_t swaps_ = 0;
    int roundsWithoutTheFile_ = 0;
};

TEST_F(SwappedLink, DataBinNeverWritesThroughIt) {
    sandbox.writeList("animals", "cat|Katze");
    for (int round = 0; round < kRounds; ++round) {
        reset("data.bin", "notes/old.txt");
        sandbox.run("y\nanimals\n5\n");
        expectSecretUntouched("round " + std::to_string(round));
        expectRegularHolding("data.bin", {"notes/old.txt", "notes/animals.txt"}, "round " + std::to_string(round));
    }
    expectTheFileKeptNearlyAlways();
    EXPECT_GT(swaps(), 0u) << "no link was swapped in: the test tried nothing";
}

TEST_F(SwappedLink, FixNeverWritesThroughIt) {
    // A plain list is replaced; a hard-linked one is written in place after
    // a copy of its old text.
    for (const bool hardLinked : {false, true}) {
        for (int round = 0; round < kRounds; ++round) {
            reset("list.txt", "a|1\n");
            sandbox.remove("other-name.txt");
            if (hardLinked) fs::create_hard_link(sandbox.folder() + "/list.txt", sandbox.folder() + "/other-name.txt");
            runProgram({BREVLIN_CHECK_PATH, "--fix", "list.txt"}, sandbox.folder());
            const std::string context = (hardLinked ? "hard-linked, round " : "round ") + std::to_string(round);
            expectSecretUntouched(context);
            expectRegularHolding("list.txt", {"a|1\n", "a|1"}, context);
        }
    }
    expectTheFileKeptNearlyAlways();
    EXPECT_GT(swaps(), 0u) << "no link was swapped in: the test tried nothing";
}

}  // namespace

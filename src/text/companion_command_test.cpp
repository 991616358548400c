/*
 * Feeds made-up file systems, search paths and current folders to the two lookups and compares the
 * exact text they return. A map from path to FileIdentity plays the disk, and a path missing from
 * it counts as no executable. Two paths with one identity are the same file under two names, as
 * with a link. No real file or environment variable is read, so the Windows cases run on every
 * system.
 */
#include "companion_command.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The executable files of a made-up system, and which file each path is.
ExecutableProbe probeOf(const std::map<std::string, FileIdentity>& files) {
    // The map is captured by copy, so the probe holds its own files and may outlive the argument.
    return [files](const std::string& path) -> std::optional<FileIdentity> {
        const auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return found->second;
    };
}

// kBuilt marks the companion beside the program, kOther a different file of the same name. The
// device is equal in both, so only the file number tells them apart.
const FileIdentity kBuilt{1, 10};
const FileIdentity kOther{1, 20};

// Each case sets the companion beside the program against what PATH yields. With PATH
// "/usr/bin:/src/build" and another program at /usr/bin/brevlin-check, the search stops at {1,
// 20}, which is not {1, 10}, so the answer is "./build/brevlin-check". Without that other file the
// same PATH reaches the built one, and the bare name is enough.
TEST(CompanionCommand, NamesTheCompanionAsTheShellWouldRunIt) {
    const struct {
        const char* what;
        // Windows keys end in .exe while the expected text does not: the extension is added for
        // the probe alone.
        std::map<std::string, FileIdentity> files;
        // Empty stands for an unknown folder, which gives the bare name without any probe.
        std::string programFolder;
        // Filled in order: PATH, the current folder, then windows, which stays false where a case
        // leaves it out.
        CommandSearch search;
        std::string expected;
    } cases[] = {
        {"built into a folder below the current one, PATH without it",
         {{"/src/build/brevlin-check", kBuilt}},
         "/src/build",
         {"/usr/local/bin:/usr/bin:/bin", "/src"},
         "./build/brevlin-check"},
        {"installed, PATH holding the programs' folder",
         {{"/usr/local/bin/brevlin-check", kBuilt}},
         "/usr/local/bin",
         {"/usr/bin:/usr/local/bin", "/home/ann"},
         "brevlin-check"},
        {"PATH reaching the same file through another folder (a link)",
         {{"/opt/brevlin/bin/brevlin-check", kBuilt}, {"/usr/local/bin/brevlin-check", kBuilt}},
         "/opt/brevlin/bin",
         {"/usr/local/bin", "/home/ann"},
         "brevlin-check"},
        {"another brevlin-check earlier on PATH",
         {{"/usr/bin/brevlin-check", kOther}, {"/src/build/brevlin-check", kBuilt}},
         "/src/build",
         {"/usr/bin:/src/build", "/src"},
         "./build/brevlin-check"},
        {"a file on PATH that is no executable is passed over, as the shell does",
         {{"/src/build/brevlin-check", kBuilt}},
         "/src/build",
         {"/usr/bin:/src/build", "/src"},
         "brevlin-check"},
        {"the program's folder outside the current one",
         {{"/opt/brevlin/bin/brevlin-check", kBuilt}},
         "/opt/brevlin/bin",
         {"/usr/bin", "/home/ann"},
         "/opt/brevlin/bin/brevlin-check"},
        {"a folder whose name only starts like the current one's",
         {{"/src2/build/brevlin-check", kBuilt}},
         "/src2/build",
         {"/usr/bin", "/src"},
         "/src2/build/brevlin-check"},
        {"the program's folder is the current one",
         {{"/src/build/brevlin-check", kBuilt}},
         "/src/build",
         {"/usr/bin", "/src/build"},
         "./brevlin-check"},
        {"the current folder is the root",
         {{"/build/brevlin-check", kBuilt}},
         "/build",
         {"/usr/bin", "/"},
         "./build/brevlin-check"},
        {"an empty PATH entry is the current folder",
         {{"/src/build/brevlin-check", kBuilt}},
         "/src/build",
         {"/usr/bin:", "/src/build"},
         "brevlin-check"},
        {"a relative PATH entry is taken from the current folder",
         {{"/src/build/brevlin-check", kBuilt}},
         "/src/build",
         {"/usr/bin:build", "/src"},
         "brevlin-check"},
        {"a blank in the path is quoted",
         {{"/home/ann/my build/brevlin-check", kBuilt}},
         "/home/ann/my build",
         {"/usr/bin", "/home/ann"},
         "'./my build/brevlin-check'"},
        {"a dollar and a backslash are quoted",
         {{"/tmp/$HOME\\x/brevlin-check", kBuilt}},
         "/tmp/$HOME\\x",
         {"/usr/bin", "/home/ann"},
         "'/tmp/$HOME\\x/brevlin-check'"},
        {"no companion beside the program: nothing better than its name",
         {{"/usr/bin/brevlin-check", kOther}},
         "/src/build",
         {"/usr/bin", "/src"},
         "brevlin-check"},
        {"the program's own folder unknown",
         {{"/src/build/brevlin-check", kBuilt}},
         "",
         {"/usr/bin", "/src"},
         "brevlin-check"},
        {"Windows: built below the current folder",
         {{"C:\\brevlin\\build\\brevlin-check.exe", kBuilt}},
         "C:\\brevlin\\build",
         {"C:\\Windows;C:\\Windows\\System32", "C:\\brevlin", true},
         ".\\build\\brevlin-check"},
        {"Windows: the command prompt runs the current folder's program first",
         {{"C:\\brevlin\\build\\brevlin-check.exe", kBuilt}},
         "C:\\brevlin\\build",
         {"C:\\Windows", "C:\\brevlin\\build", true},
         "brevlin-check"},
        {"Windows: installed on PATH",
         {{"C:\\Program Files\\Brevlin\\brevlin-check.exe", kBuilt}},
         "C:\\Program Files\\Brevlin",
         {"C:\\Windows;C:\\Program Files\\Brevlin", "C:\\Users\\ann", true},
         "brevlin-check"},
        {"Windows: elsewhere, quoted for the blank",
         {{"C:\\Program Files\\Brevlin\\brevlin-check.exe", kBuilt}},
         "C:\\Program Files\\Brevlin",
         {"C:\\Windows", "C:\\Users\\ann", true},
         "\"C:\\Program Files\\Brevlin\\brevlin-check\""},
    };
    // The description is printed on failure because several cases expect the same text, which
    // would not tell them apart.
    for (const auto& c : cases)
        EXPECT_EQ(companionCommand("brevlin-check", c.programFolder, c.search, probeOf(c.files)), c.expected)
            << c.what;
}

// An argument with a separator becomes a path without asking the probe, so "build/brevlin" gives
// /src/build/brevlin although the map holds no such file. A bare name is searched for, and with
// "/bin" alone nothing is found and the result is empty.
TEST(CompanionCommand, FindsTheProgramFromItsArgumentAsTheShellDid) {
    // Both folders hold a brevlin, so the order of the PATH entries decides the answer.
    const std::map<std::string, FileIdentity> files = {{"/usr/bin/brevlin", kOther},
                                                       {"/usr/local/bin/brevlin", kBuilt}};
    const struct {
        std::string argument;
        CommandSearch search;
        std::string expected;
    } cases[] = {
        {"brevlin", {"/usr/local/bin:/usr/bin", "/src"}, "/usr/local/bin/brevlin"},
        {"brevlin", {"/usr/bin:/usr/local/bin", "/src"}, "/usr/bin/brevlin"},
        {"brevlin", {"/bin", "/src"}, ""},
        {"build/brevlin", {"/usr/bin", "/src"}, "/src/build/brevlin"},
        {"/opt/brevlin", {"/usr/bin", "/src"}, "/opt/brevlin"},
        {"", {"/usr/bin", "/src"}, ""},
        {"build\\brevlin", {"C:\\Windows", "C:\\src", true}, "C:\\src\\build\\brevlin"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programFileFromArgument(c.argument, c.search, probeOf(files)), c.expected) << c.argument;
}

}  // namespace

// brevlin-check: tells why Brevlin refuses a vocabulary list, in the form
// editors jump to, and mends what has one sound reading. The verdict is the
// loader's own, so the checker and Brevlin never disagree about a file. It
// has no console layer: it never colours a terminal.
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "command_line.h"
#include "command_words.h"
#include "companion_programs.h"
#include "files.h"
#include "format_detection.h"
#include "list_names.h"
#include "list_check.h"
#include "list_file.h"
#include "list_records.h"
#include "program_file.h"
#include "program_info.h"
#include "standard_output.h"

namespace {

enum ExitStatus { kAllAccepted = 0, kSomeRefused = 1 };

const char kProgram[] = "brevlin-check";

const char kUsage[] = "usage: brevlin-check [--fix] FILE...\n";
const char kHelp[] =
    "Checks Brevlin vocabulary lists: one term|definition record per line, no line\n"
    "end after the last. For each FILE it prints whether Brevlin accepts it, then\n"
    "each finding as FILE:LINE: error: or FILE:LINE: warning: with a hint of the\n"
    "mend. An error makes Brevlin refuse the list; a warning means it loads, but\n"
    "probably not as meant.\n"
    "\n"
    "  --fix      mend what has one sound reading: line ends after the last record,\n"
    "             blank lines, a byte-order mark; the file is changed only if it is\n"
    "             then accepted, keeping its owner, permissions, attributes and\n"
    "             links; a file without write permission is left alone\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 when every file is accepted, 1 when any is refused or --fix\n"
    "cannot change it, 2 for a usage error or output that cannot be written.\n";
const ToolTexts kTexts{kProgram, kUsage, kHelp};

struct Options {
    bool fix = false;
    bool help = false;
    bool version = false;
    std::string problem;  // what is wrong with the command line
    std::vector<std::string> files;
};

Options parse(int argc, char** argv) {
    CommandLine line = commandLineOf(argc, argv, {{"--fix", "--help", "--version"}, {}});
    Options options;
    for (const GivenOption& option : line.options) {
        options.fix |= option.name == "--fix";
        options.help |= option.name == "--help";
        options.version |= option.name == "--version";
    }
    options.problem = std::move(line.problem);
    options.files = std::move(line.operands);
    return options;
}

std::string joined(const std::vector<std::string>& phrases) {
    std::string text;
    for (const std::string& phrase : phrases) text += (text.empty() ? "" : ", ") + phrase;
    return text;
}

// Why a mend that the loader accepts was not written.
const char* whyNotRewritten(Rewrite outcome) {
    switch (outcome) {
    case Rewrite::ReadOnly: return "no permission to write it";
    case Rewrite::NotRegular: return "not a regular file";
    case Rewrite::ChangedMeanwhile: return "it changed while it was checked";
    case Rewrite::DiskFull: return "the disk is full";
    default: return "the file cannot be replaced";
    }
}

// What --fix came to.
enum class Fix {
    NothingToMend,
    StillRefused,  // the mended list would be refused too: left alone, and the verdict tells
    Fixed,
    NotWritten,  // a mend that the loader accepts could not be written
};

// Gives the file its mended bytes if the loader then accepts them.
Fix fix(const std::string& path, std::string& bytes) {
    Mend mend = mended(bytes);
    if (mend.changes.empty()) return Fix::NothingToMend;
    const std::string shown = shownName(path);
    if (!recordCount(mend.bytes)) {
        std::cout << shown << ": not changed: still refused after mending what --fix can\n";
        return Fix::StillRefused;
    }
    std::string keptCopy;
    const Rewrite outcome = rewriteFile(path, bytes, mend.bytes, keptCopy);
    if (outcome == Rewrite::Done) {
        std::cout << shown << ": fixed: " << joined(mend.changes) << '\n';
        bytes = std::move(mend.bytes);
        return Fix::Fixed;
    }
    if (outcome == Rewrite::OldTextKept)
        std::cout << shown << ": error: writing it failed half way; its old text is in " << shownName(keptCopy) << '\n';
    else std::cout << shown << ": not changed: " << whyNotRewritten(outcome) << '\n';
    return Fix::NotWritten;
}

void printVerdict(const std::string& shown, std::optional<size_t> records) {
    if (records) std::cout << shown << ": accepted, " << *records << (*records == 1 ? " record\n" : " records\n");
    else std::cout << shown << ": refused\n";
}

// The findings' commands name the file, as the person types it.
void printFindings(const std::string& path, const std::string& shown, const std::string& bytes,
                   CompanionCommands commands) {
    commands.list = shownText(commandWord(path));
    forEachFinding(
        bytes, [&shown](const Finding& finding) { std::cout << findingLine(shown, finding) << '\n'; }, commands);
}

// A refused file that is another program's export is told so, with the
// command that makes a list of it; --fix could never mend it.
void printExportHint(const std::string& path, const std::string& shown, const std::string& bytes,
                     const CompanionCommands& commands) {
    const auto format = exportFormatOf(bytes);
    if (!format) return;
    // The list would replace the export itself: --force says so.
    const bool inPlace = std::filesystem::path(defaultListPath(path)).lexically_normal() ==
                         std::filesystem::path(path).lexically_normal();
    std::cout << shown << ": this is no Brevlin list but " << formatDescription(*format)
              << "; make a list of it with: " << commands.import << (inPlace ? " --force " : " ") << shownText(commandWord(path))
              << '\n';
}

// Prints the verdict and the findings; returns whether the file is accepted
// and, when fixing, mended as far as --fix can.
bool checkRead(const std::string& path, const std::string& shown, std::string bytes, bool fixing,
               const CompanionCommands& commands, bool& verdictShown) {
    const bool fixed = !fixing || fix(path, bytes) != Fix::NotWritten;
    const std::optional<size_t> records = recordCount(bytes);
    printVerdict(shown, records);
    verdictShown = true;
    if (!records) printExportHint(path, shown, bytes, commands);
    printFindings(path, shown, bytes, commands);
    return records.has_value() && fixed;
}

// The same for the file at path; a list too large for memory is refused
// rather than the program ended.
bool check(const std::string& path, bool fixing, const CompanionCommands& commands) {
    const std::string shown = shownName(path);
    std::string bytes;
    ListRead outcome = readListFile(path, bytes);
    bool verdictShown = false;
    if (outcome == ListRead::Read) {
        try {
            return checkRead(path, shown, std::move(bytes), fixing, commands, verdictShown);
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        }
        outcome = ListRead::TooLarge;
    }
    if (!verdictShown) printVerdict(shown, std::nullopt);
    std::cout << findingLine(shown, unreadFinding(outcome)) << '\n';
    return false;
}

int run(const Options& options) {
    if (!options.problem.empty()) return usageError(kTexts, options.problem);
    if (const auto answered = answeredInformation(kTexts, options.help, options.version)) return *answered;
    if (options.files.empty()) return usageError(kTexts, "no file given");
    const CompanionCommands commands{companionCommandHere("brevlin-check"), companionCommandHere("brevlin-import"), ""};
    bool allAccepted = true;
    for (const std::string& path : options.files) allAccepted = check(path, options.fix, commands) && allAccepted;
    return allAccepted ? kAllAccepted : kSomeRefused;
}

}  // namespace

int main(int argc, char** argv) {
    noteProgramArgument(argv[0]);
    holdStandardDescriptors();
    return statusAfterOutput(kProgram, run(parse(argc, argv)));
}

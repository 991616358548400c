// brevlin-import: turns another trainer's file into a Brevlin list. The list
// is checked with Brevlin's own loader before it is kept, so that it never
// leaves a list that Brevlin refuses. No console layer: it colours nothing.
#include <filesystem>
#include <iostream>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_words.h"
#include "companion_programs.h"
#include "files.h"
#include "import.h"
#include "import_options.h"
#include "import_report.h"
#include "list_file.h"
#include "list_folder.h"
#include "program_file.h"
#include "program_info.h"
#include "standard_output.h"
#include "written_file.h"
#include "list_records.h"

namespace {

const char kProgram[] = "brevlin-import";
const char kTooLarge[] = "too large for memory; split it into smaller files";

enum ExitStatus { kWritten = 0, kNothingImported = 1 };

const char kUsage[] = "usage: brevlin-import [OPTIONS] INPUT [OUTPUT]\n";
const char kHelp[] =
    "Turns another trainer's export into a Brevlin list: term|definition records,\n"
    "one a line. OUTPUT defaults to notes/NAME.txt, NAME being INPUT's name without\n"
    "its extension; - as INPUT reads standard input (then OUTPUT is needed).\n"
    "What a record cannot hold is mended and reported as INPUT:LINE: warning:.\n"
    "\n"
    "  --format F              tsv, csv, anki, quizlet, kvtml or apkg (an Anki\n"
    "                          package, .apkg or .colpkg); told from the content\n"
    "                          when not given\n"
    "  --encoding NAME         the input's encoding (WINDOWS-1252, ISO-8859-7,\n"
    "                          SHIFT_JIS...); guessed when the input is not UTF-8\n"
    "  --header                the first row names the columns: leave it out\n"
    "  --no-header             the first row is a record, though it looks like a\n"
    "                          header\n"
    "  --separator S           between term and definition (tsv, csv, anki: one\n"
    "                          character; quizlet: any text); tab, comma and\n"
    "                          semicolon by name, \\t and \\n as escapes\n"
    "  --record-separator S    between Quizlet's records (default: line end)\n"
    "  --columns T,D           the term's and the definition's column, from 1,\n"
    "                          or by name (a header's, Anki's #columns, KVTML's\n"
    "                          languages, a package's fields, such as\n"
    "                          Kanji,Meaning); told from the content when not\n"
    "                          given\n"
    "  --deck NAME             Anki packages: only this deck, with its subdecks\n"
    "  --furigana F            Anki's furigana, base[reading]: base (the\n"
    "                          default), reading or both\n"
    "  --swap                  exchange term and definition\n"
    "  --force                 replace OUTPUT if it exists\n"
    "  --verbose               every finding on its line; without it, a kind of\n"
    "                          finding on many lines is said once\n"
    "  --help                  show this help\n"
    "  --version               show the version\n"
    "\n"
    "Exit status: 0 when the list is written, 1 when nothing could be imported,\n"
    "2 for a usage error.\n";
const ToolTexts kTexts{kProgram, kUsage, kHelp};

// what names files as shownName shows them.
int failure(const std::string& what) {
    std::cerr << "brevlin-import: " << what << '\n';
    return kNothingImported;
}

// Standard input is read as a list file is: whole, and read or not.
ListRead readInput(const std::string& input, std::string& bytes) {
    if (input != "-") return readListFile(input, bytes);
    char buffer[1 << 16];
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0)
        bytes.append(buffer, static_cast<size_t>(std::cin.gcount()));
    return std::cin.bad() ? ListRead::Unreadable : ListRead::Read;
}

bool outputTaken(const std::string& output) {
    std::error_code error;
    return std::filesystem::symlink_status(output, error).type() != std::filesystem::file_type::not_found;
}

// Findings and errors go to standard error, the closing line alone to
// standard output, so that a script reads the result apart from the doubts.
// A kind of finding on many lines is said once, and a screenful at most,
// unless every one is asked for.
void printFindings(const std::string& input, const Imported& imported, bool verbose) {
    const std::vector<Finding> said =
        verbose ? imported.findings : summarizedFindings(imported.findings, imported.notes, kFindingsOnAScreen);
    // The name is shown already; the line's control bytes are made visible as the name's were.
    for (const Finding& finding : said) std::cerr << shownText(findingLine(input, finding)) << '\n';
}

void printSuggestions(const std::string& input, const std::vector<std::string>& suggestions) {
    for (const std::string& options : suggestions)
        std::cerr << kProgram << ": try: " << companionCommandHere(kProgram) << ' ' << options << ' '
                  << commandWord(input) << '\n';
}

// An OUTPUT whose name Brevlin's one-word prompt cannot take is written,
// but said: the list can be opened only by renaming it.
void warnOfUnreachableName(const std::string& output) {
    const std::filesystem::path path(output);
    const std::string name = path.stem().string();
    if (reachableListName(name) == name) return;
    std::cerr << shownName(output) << ": warning: Brevlin's list prompt reads one word and cannot take this name; "
              << "name it " << shownName((path.parent_path() / (reachableListName(name) + path.extension().string())).string())
              << '\n';
}

int import(const ImportCommand& options) {
    const std::string& input = options.files[0];
    const std::string output = options.files.size() > 1 ? options.files[1] : defaultListPath(input);
    if (!options.force && outputTaken(output))
        return failure(shownName(output) + " exists; give --force to replace it");
    std::string bytes;
    const ListRead read = readInput(input, bytes);
    if (read == ListRead::TooLarge) return failure(shownName(input) + ": " + kTooLarge);
    if (read != ListRead::Read) return failure(shownName(input) + ": cannot be read; name a readable file");
    const Imported imported = importList(std::move(bytes), options.import);
    printFindings(shownName(input), imported, options.verbose);
    printSuggestions(input, imported.suggestions);
    if (imported.records == 0) return kNothingImported;
    if (options.files.size() > 1) warnOfUnreachableName(output);
    // The default folder for lists is made at a user's first import.
    std::error_code ignored;  // a folder that cannot be made fails the write below
    if (options.files.size() < 2) std::filesystem::create_directory(kListFolder, ignored);
    const std::string& list = imported.list;
    // Read as Brevlin's loader reads it, without holding its records a second time.
    if (recordCount(list) != imported.records)
        return failure(shownName(output) + ": not written: Brevlin would not load it");
    const Rewrite written = options.force ? replaceFile(output, list) : createFile(output, list);
    if (written != Rewrite::Done) return failure(shownName(output) + ": not written: " + whyNotWritten(written, output));
    std::cout << shownName(input) << ": " << importedCounts(imported, shownName(output)) << '\n';
    return kWritten;
}

// A file too large for memory is refused like any other that cannot be read.
int importWithinMemory(const ImportCommand& options) {
    try {
        return import(options);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // An input that fits in memory may still not fit with the list made of it.
    return failure(shownName(options.files[0]) + ": " + kTooLarge);
}

int run(int argc, const char* const* argv) {
    std::string problem;
    const auto options = importCommandFrom(argc, argv, problem);
    if (!options) return usageError(kTexts, problem);
    if (const auto answered = answeredInformation(kTexts, options->help, options->version)) return *answered;
    return importWithinMemory(*options);
}

}  // namespace

int main(int argc, char** argv) {
    noteProgramArgument(argv[0]);
    holdStandardDescriptors();
    // The list is the command's work: a reader of its messages that quits
    // early (| head) makes them fail, reported at the end, never stops it.
    keepRunningWhenOutputCloses();
    return statusAfterOutput(kProgram, run(argc, argv));
}

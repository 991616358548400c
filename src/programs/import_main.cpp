// brevlin-import: turns another trainer's file into a Brevlin list. The list
// is checked with Brevlin's own loader before it is kept, so that it never
// leaves a list that Brevlin refuses. No console layer: it colours nothing.
#include <filesystem>
#include <iostream>
#include <iterator>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_line.h"
#include "command_words.h"
#include "companion_programs.h"
#include "counted.h"
#include "files.h"
#include "import.h"
#include "list_file.h"
#include "list_folder.h"
#include "program_file.h"
#include "program_info.h"
#include "standard_output.h"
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
    "  --columns T,D           the term's and the definition's column, from 1\n"
    "                          (KVTML: the languages; Anki packages: the fields,\n"
    "                          by number or by name, such as Kanji,Meaning)\n"
    "  --deck NAME             Anki packages: only this deck, with its subdecks\n"
    "  --furigana F            Anki's furigana, base[reading]: base (the\n"
    "                          default), reading or both\n"
    "  --swap                  exchange term and definition\n"
    "  --force                 replace OUTPUT if it exists\n"
    "  --help                  show this help\n"
    "  --version               show the version\n"
    "\n"
    "Exit status: 0 when the list is written, 1 when nothing could be imported,\n"
    "2 for a usage error.\n";
const ToolTexts kTexts{kProgram, kUsage, kHelp};

struct Options {
    ImportOptions import;
    bool force = false;
    bool help = false;
    bool version = false;
    std::string problem;  // the first usage error
    std::vector<std::string> files;
};

// A separator as typed: a name, or text with \t and \n for tab and line end.
std::string separatorTyped(const std::string& typed) {
    if (typed == "tab") return "\t";
    if (typed == "comma") return ",";
    if (typed == "semicolon") return ";";
    if (typed == "newline") return "\n";
    std::string separator;
    for (size_t i = 0; i < typed.size(); ++i) {
        const bool escape = typed[i] == '\\' && i + 1 < typed.size() && (typed[i + 1] == 't' || typed[i + 1] == 'n');
        separator += escape ? (typed[++i] == 't' ? '\t' : '\n') : typed[i];
    }
    return separator;
}

bool columnsTyped(const std::string& typed, Columns& columns) {
    std::istringstream in(typed);
    long term = 0;
    long definition = 0;
    char comma = '\0';
    if (!(in >> term >> comma >> definition) || comma != ',' || term < 1 || definition < 1 || term == definition ||
        in.peek() != std::char_traits<char>::eof())
        return false;
    columns = {static_cast<size_t>(term - 1), static_cast<size_t>(definition - 1)};
    return true;
}

std::optional<Furigana> furiganaNamed(const std::string& name) {
    if (name == "base") return Furigana::Base;
    if (name == "reading") return Furigana::Reading;
    if (name == "both") return Furigana::Both;
    return std::nullopt;
}

// Two numbers, or two field names of an Anki package, checked once the
// package's note types are known.
void takeColumns(Options& options, const std::string& value) {
    const size_t comma = value.find(',');
    const bool numbers = value.find_first_not_of("0123456789,") == std::string::npos;
    Columns columns;
    if (numbers && columnsTyped(value, columns))
        options.import.columns = columns;
    else if (!numbers && comma != std::string::npos)
        options.import.fieldNames = {value.substr(0, comma), value.substr(comma + 1)};
    else
        options.problem = "--columns takes two different column numbers from 1, such as 2,1, or two field names, "
                          "such as Kanji,Meaning";
}

// Applies the option that takes value; records a usage error if it is bad.
void takeValue(Options& options, const std::string& option, const std::string& value) {
    if (option == "--format") {
        const auto format = formatNamed(value);
        if (format) options.import.format = *format;
        else options.problem = "unknown format " + value + " (tsv, csv, anki, quizlet, kvtml or apkg)";
    } else if (option == "--encoding") {
        options.import.encoding = value;
        if (value.empty()) options.problem = "empty encoding";
    } else if (option == "--separator") {
        options.import.separator = separatorTyped(value);
        if (options.import.separator.empty()) options.problem = "empty separator";
    } else if (option == "--record-separator") {
        options.import.recordSeparator = separatorTyped(value);
        if (options.import.recordSeparator.empty()) options.problem = "empty record separator";
    } else if (option == "--deck") {
        options.import.deck = value;
    } else if (option == "--furigana") {
        const auto furigana = furiganaNamed(value);
        if (furigana) options.import.furigana = *furigana;
        else options.problem = "unknown --furigana " + value + " (base, reading or both)";
    } else {
        takeColumns(options, value);
    }
}

void takeFlag(Options& options, const std::string& option) {
    if (option == "--header") options.import.header = true;
    else if (option == "--no-header") options.import.noHeader = true;
    else if (option == "--swap") options.import.swap = true;
    else if (option == "--force") options.force = true;
    else if (option == "--help") options.help = true;
    else options.version = true;
}

Options parse(int argc, char** argv) {
    const OptionNames names{{"--header", "--no-header", "--swap", "--force", "--help", "--version"},
                            {"--format", "--encoding", "--separator", "--record-separator", "--columns", "--deck",
                             "--furigana"}};
    CommandLine line = commandLineOf(argc, argv, names);
    Options options;
    options.problem = std::move(line.problem);
    options.files = std::move(line.operands);
    for (size_t i = 0; i < line.options.size() && options.problem.empty(); ++i) {
        const GivenOption& option = line.options[i];
        if (option.valued) takeValue(options, option.name, option.value);
        else takeFlag(options, option.name);
    }
    return options;
}

std::string usageProblem(const Options& options) {
    if (!options.problem.empty()) return options.problem;
    if (options.files.empty()) return "no input file given";
    if (options.files.size() > 2) return "more than one output file given";
    if (options.files[0] == "-" && options.files.size() < 2) return "standard input needs an OUTPUT";
    if (options.import.header && options.import.noHeader) return "--header and --no-header contradict each other";
    const Format format = options.import.format;
    if (options.import.separator.size() > 1 && format != Format::Quizlet)
        return "--separator takes one character but for --format quizlet";
    return {};
}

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
void printFindings(const std::string& input, const std::vector<Finding>& findings) {
    // The name is shown already; the line's control bytes are made visible as the name's were.
    for (const Finding& finding : findings) std::cerr << shownText(findingLine(input, finding)) << '\n';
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

// Why OUTPUT was not written, which left it as it was.
std::string whyNotWritten(Rewrite outcome, const std::string& output) {
    switch (outcome) {
    case Rewrite::Taken: return "it exists now; give --force to replace it";
    case Rewrite::NotRegular: return "not a regular file (a device, a FIFO, a folder or a link to none), never replaced";
    case Rewrite::ReadOnly: return "no permission to write it";
    case Rewrite::FolderRefuses:
        return "the folder " + shownName(folderOf(output)) + " takes no new file, so it cannot be replaced in one step";
    case Rewrite::DiskFull: return "the disk is full";
    default: return "the file cannot be made there";
    }
}

int import(const Options& options) {
    const std::string& input = options.files[0];
    const std::string output = options.files.size() > 1 ? options.files[1] : defaultListPath(input);
    if (!options.force && outputTaken(output))
        return failure(shownName(output) + " exists; give --force to replace it");
    std::string bytes;
    const ListRead read = readInput(input, bytes);
    if (read == ListRead::TooLarge) return failure(shownName(input) + ": " + kTooLarge);
    if (read != ListRead::Read) return failure(shownName(input) + ": cannot be read; name a readable file");
    const Imported imported = importList(std::move(bytes), options.import);
    printFindings(shownName(input), imported.findings);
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
    std::cout << shownName(input) << ": " << counted(imported.rowsRead, "row") << " read, "
              << counted(imported.records, "record") << " written to " << shownName(output) << ", "
              << imported.leftOut << " left out\n";
    return kWritten;
}

// A file too large for memory is refused like any other that cannot be read.
int importWithinMemory(const Options& options) {
    try {
        return import(options);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // An input that fits in memory may still not fit with the list made of it.
    return failure(shownName(options.files[0]) + ": " + kTooLarge);
}

int run(const Options& options) {
    if (!options.problem.empty()) return usageError(kTexts, options.problem);
    if (const auto answered = answeredInformation(kTexts, options.help, options.version)) return *answered;
    const std::string problem = usageProblem(options);
    if (!problem.empty()) return usageError(kTexts, problem);
    return importWithinMemory(options);
}

}  // namespace

int main(int argc, char** argv) {
    noteProgramArgument(argv[0]);
    holdStandardDescriptors();
    // The list is the command's work: a reader of its messages that quits
    // early (| head) makes them fail, reported at the end, never stops it.
    keepRunningWhenOutputCloses();
    return statusAfterOutput(kProgram, run(parse(argc, argv)));
}

#include "import_options.h"

#include <sstream>

#include "command_line.h"

namespace {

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
std::string takeColumns(ImportOptions& options, const std::string& value) {
    const size_t comma = value.find(',');
    const bool numbers = value.find_first_not_of("0123456789,") == std::string::npos;
    Columns columns;
    if (numbers && columnsTyped(value, columns))
        options.columns = columns;
    else if (!numbers && comma != std::string::npos)
        options.fieldNames = {value.substr(0, comma), value.substr(comma + 1)};
    else
        return "--columns takes two different column numbers from 1, such as 2,1, or two field names, "
               "such as Kanji,Meaning";
    return {};
}

// Applies the option that takes value; says what is wrong with it, if anything.
std::string takeValue(ImportOptions& options, const std::string& option, const std::string& value) {
    if (option == "--format") {
        const auto format = formatNamed(value);
        if (!format) return "unknown format " + value + " (tsv, csv, anki, quizlet, kvtml or apkg)";
        options.format = *format;
    } else if (option == "--encoding") {
        options.encoding = value;
        if (value.empty()) return "empty encoding";
    } else if (option == "--separator") {
        options.separator = separatorTyped(value);
        if (options.separator.empty()) return "empty separator";
    } else if (option == "--record-separator") {
        options.recordSeparator = separatorTyped(value);
        if (options.recordSeparator.empty()) return "empty record separator";
    } else if (option == "--deck") {
        options.deck = value;
    } else if (option == "--furigana") {
        const auto furigana = furiganaNamed(value);
        if (!furigana) return "unknown --furigana " + value + " (base, reading or both)";
        options.furigana = *furigana;
    } else {
        return takeColumns(options, value);
    }
    return {};
}

void takeFlag(ImportCommand& command, const std::string& option) {
    if (option == "--header") command.import.header = true;
    else if (option == "--no-header") command.import.noHeader = true;
    else if (option == "--swap") command.import.swap = true;
    else if (option == "--force") command.force = true;
    else if (option == "--verbose") command.verbose = true;
    else if (option == "--help") command.help = true;
    else command.version = true;
}

// What the options and files say together, once each is sound.
std::string usageProblem(const ImportCommand& command) {
    if (command.files.empty()) return "no input file given";
    if (command.files.size() > 2) return "more than one output file given";
    if (command.files[0] == "-" && command.files.size() < 2) return "standard input needs an OUTPUT";
    if (command.import.header && command.import.noHeader) return "--header and --no-header contradict each other";
    if (command.import.separator.size() > 1 && command.import.format != Format::Quizlet)
        return "--separator takes one character but for --format quizlet";
    return {};
}

}  // namespace

std::optional<ImportCommand> importCommandFrom(int argc, const char* const* argv, std::string& problem) {
    const OptionNames names{{"--header", "--no-header", "--swap", "--force", "--verbose", "--help", "--version"},
                            {"--format", "--encoding", "--separator", "--record-separator", "--columns", "--deck",
                             "--furigana"}};
    CommandLine line = commandLineOf(argc, argv, names);
    problem = std::move(line.problem);
    ImportCommand command;
    command.files = std::move(line.operands);
    for (size_t i = 0; i < line.options.size() && problem.empty(); ++i) {
        const GivenOption& option = line.options[i];
        if (option.valued) problem = takeValue(command.import, option.name, option.value);
        else takeFlag(command, option.name);
    }
    if (problem.empty() && !command.help && !command.version) problem = usageProblem(command);
    if (!problem.empty()) return std::nullopt;
    return command;
}

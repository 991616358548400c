#include "import_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Arguments = std::vector<const char*>;

std::optional<ImportCommand> parsed(Arguments arguments, std::string& problem) {
    arguments.insert(arguments.begin(), "brevlin-import");
    return importCommandFrom(static_cast<int>(arguments.size()), arguments.data(), problem);
}

// What a command line gave, in one line for comparing.
std::string given(const ImportCommand& command) {
    const ImportOptions& options = command.import;
    std::string text = "format " + formatName(options.format) + ", separator [" + options.separator +
                       "], record separator [" + options.recordSeparator + "], encoding [" + options.encoding + "]";
    if (options.columns)
        text +=
            ", columns " + std::to_string(options.columns->term) + "," + std::to_string(options.columns->definition);
    for (const std::string& name : options.fieldNames) text += ", field " + name;
    if (options.deck) text += ", deck " + *options.deck;
    text += ", furigana " + std::to_string(static_cast<int>(options.furigana));
    for (const auto& [flag, on] : {std::pair<const char*, bool>{"header", options.header},
                                   {"no header", options.noHeader},
                                   {"swap", options.swap},
                                   {"force", command.force},
                                   {"verbose", command.verbose},
                                   {"help", command.help},
                                   {"version", command.version}})
        if (on) text += std::string(", ") + flag;
    for (const std::string& file : command.files) text += ", file " + file;
    return text;
}

std::string shown(const Arguments& arguments) {
    std::string line = "brevlin-import";
    for (const char* argument : arguments) line += std::string(" ") + argument;
    return line;
}

}  // namespace

TEST(ImportCommand, Accepted) {
    const std::string plain = "format detected, separator [], record separator [\n], encoding []";
    const struct {
        Arguments arguments;
        std::string given;
    } cases[] = {
        {{"words.tsv"}, plain + ", furigana 0, file words.tsv"},
        {{"-", "out.txt"}, plain + ", furigana 0, file -, file out.txt"},
        {{"--format", "csv", "--separator=semicolon", "a.csv"},
         "format csv, separator [;], record separator [\n], encoding [], furigana 0, file a.csv"},
        {{"--format=quizlet", "--separator", " - ", "--record-separator", "\\n\\n", "q.txt"},
         "format quizlet, separator [ - ], record separator [\n\n], encoding [], furigana 0, file q.txt"},
        {{"--separator", "tab", "--encoding", "ISO-8859-7", "a.txt"},
         "format detected, separator [\t], record separator [\n], encoding [ISO-8859-7], furigana 0, file a.txt"},
        {{"--separator", "\\t", "a.txt"},
         "format detected, separator [\t], record separator [\n], encoding [], furigana 0, file a.txt"},
        {{"--columns", "3,1", "--swap", "--header", "a.tsv", "b.txt"},
         plain + ", columns 2,0, furigana 0, header, swap, file a.tsv, file b.txt"},
        {{"--format", "apkg", "--columns=Kanji,Meaning", "--deck", "Japanese::Verbs", "--furigana", "both", "d.apkg"},
         "format apkg, separator [], record separator [\n], encoding [], field Kanji, field Meaning, "
         "deck Japanese::Verbs, furigana 2, file d.apkg"},
        {{"--furigana=reading", "--no-header", "--force", "a.txt"},
         plain + ", furigana 1, no header, force, file a.txt"},
        {{"--verbose", "a.txt"}, plain + ", furigana 0, verbose, file a.txt"},
        {{"--help"}, plain + ", furigana 0, help"},
        {{"--version", "a", "b", "c"}, plain + ", furigana 0, version, file a, file b, file c"},
        {{"--", "--swap"}, plain + ", furigana 0, file --swap"},
    };
    for (const auto& c : cases) {
        std::string problem;
        const auto command = parsed(c.arguments, problem);
        ASSERT_TRUE(command) << shown(c.arguments) << ": " << problem;
        EXPECT_EQ(given(*command), c.given) << shown(c.arguments);
        EXPECT_EQ(problem, "") << shown(c.arguments);
    }
}

TEST(ImportCommand, RefusedSayingWhy) {
    const std::string badColumns =
        "--columns takes two different column numbers from 1, such as 2,1, or two field names, such as Kanji,Meaning";
    const struct {
        Arguments arguments;
        std::string problem;
    } cases[] = {
        {{}, "no input file given"},
        {{"a", "b", "c"}, "more than one output file given"},
        {{"-"}, "standard input needs an OUTPUT"},
        {{"--header", "--no-header", "a.tsv"}, "--header and --no-header contradict each other"},
        {{"--separator", "ab", "a.tsv"}, "--separator takes one character but for --format quizlet"},
        {{"--frobnicate", "a.tsv"}, "unknown option --frobnicate"},
        {{"--swap=yes", "a.tsv"}, "--swap takes no value"},
        {{"--format"}, "--format needs a value"},
        {{"--format", "xls", "a.tsv"}, "unknown format xls (tsv, csv, anki, quizlet, kvtml or apkg)"},
        {{"--encoding=", "a.tsv"}, "empty encoding"},
        {{"--separator", "", "a.tsv"}, "empty separator"},
        {{"--record-separator=", "a.tsv"}, "empty record separator"},
        {{"--furigana", "kana", "a.tsv"}, "unknown --furigana kana (base, reading or both)"},
        {{"--columns=1,1", "a.tsv"}, badColumns},
        {{"--columns", "0,2", "a.tsv"}, badColumns},
        {{"--columns", "1,2,3", "a.tsv"}, badColumns},
        {{"--columns", "Kanji", "a.tsv"}, badColumns},
        {{"--format", "xls", "--help"}, "unknown format xls (tsv, csv, anki, quizlet, kvtml or apkg)"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(parsed(c.arguments, problem)) << shown(c.arguments);
        EXPECT_EQ(problem, c.problem) << shown(c.arguments);
    }
}

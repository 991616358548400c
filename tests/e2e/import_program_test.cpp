// brevlin-import, the built program: the list it writes and Brevlin's
// verdict on it, its refusals, its exit statuses, and real files that no one
// here wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "harness.h"

namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

class Import : public ::testing::Test {
protected:
    ProgramRun import(const Lines& arguments) const {
        return runProgram(BREVLIN_IMPORT_PATH, arguments, sandbox.folder());
    }

    Sandbox sandbox;
};

TEST_F(Import, WritesAListThatBrevlinLoads) {
    sandbox.writeFile("German words.csv", "Term,Definition\r\n\"Hund, der\",dog\r\nKatze,\"cat\r\n(pet)\"\r\n");
    const ProgramRun run = import({"German words.csv"});
    EXPECT_EQ(run.errors,
              "German words.csv:1: warning: header row (Term, Definition): left out; --no-header keeps it\n"
              "German words.csv:3: warning: line break inside the definition: joined on one line\n");
    EXPECT_EQ(run.output, "German words.csv: 3 rows read, 2 written to notes/German_words.txt, 1 left out: 1 header row\n");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(sandbox.readFile("notes/German_words.txt"), "Hund, der|dog\nKatze|cat (pet)");
    // The name written is one that Brevlin's one-word prompt takes.
    EXPECT_EQ(sandbox.run("German_words\n").output, namePrompt() + menuScreen());
}

// An Anki text export whose every note has a line break and blanks at an
// end: each kind said once with its count and first lines, every one with
// --verbose.
TEST_F(Import, SaysAKindOfFindingOnManyLinesOnce) {
    std::string notes = "#separator:tab\n#html:true\n";
    for (int note = 1; note <= 2000; ++note)
        notes += " word" + std::to_string(note) + "\tmeaning<br>more" + (note == 3 || note == 4 ? "\ttagged" : "") + "\n";
    notes += " word1\tmeaning<br>more\n";
    sandbox.writeFile("export.txt", notes);
    const ProgramRun run = import({"export.txt", "words.txt"});
    EXPECT_EQ(run.errors,
              "export.txt:3: warning: blanks at an end of a field on 2001 lines (3, 4, 5, 6, 7, ...): trimmed\n"
              "export.txt:3: warning: line breaks inside a field on 2001 lines (3, 4, 5, 6, 7, ...): joined on one "
              "line\n"
              "export.txt:5: warning: more fields than the other rows have on 2 lines (5, 6): the fields beyond not "
              "in the list; quote a field that holds the separator\n"
              "export.txt:2003: warning: the same record as on line 3: left out\n");
    EXPECT_EQ(run.output, "export.txt: 2001 rows read, 2000 written to words.txt, 1 left out: 1 repeating an earlier "
                          "record\n");
    EXPECT_EQ(run.exitStatus, 0);
    const ProgramRun verbose = import({"--verbose", "--force", "export.txt", "words.txt"});
    EXPECT_EQ(occurrences(verbose.errors, "\n"), 2001u * 2 + 2 + 1);
    EXPECT_NE(verbose.errors.find("export.txt:5: warning: 3 fields where the other rows have 2: not in the list: "
                                  "tagged; quote a field that holds the separator\n"),
              std::string::npos);
    EXPECT_EQ(verbose.output, run.output);
}

// Files as others' programs leave them: UTF-8 with one stray byte, which
// stays UTF-8 around it; KVTML 1 whose header comment kvoctrain 2.2 closed
// with --, a line end, then >.
TEST_F(Import, ReadsTextAsItsWritersLeftIt) {
    sandbox.writeFile("german.tsv", "Gr\xC3\xBC\xC3\x9F" "e\tgreetings\nK\xF6ln\tCologne\nStra\xC3\x9F" "e\tstreet\n");
    const ProgramRun stray = import({"german.tsv", "german.txt"});
    EXPECT_EQ(stray.errors, "german.tsv:2: warning: a byte that is not UTF-8, as the rest of the file is: written as "
                            "U+FFFD; mend the letter\n");
    EXPECT_EQ(stray.exitStatus, 0);
    EXPECT_EQ(sandbox.readFile("german.txt"),
              "Gr\xC3\xBC\xC3\x9F" "e|greetings\nK\xEF\xBF\xBDln|Cologne\nStra\xC3\x9F" "e|street");
    if (!BREVLIN_KVTML) return;
    std::string kvtml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kvtml SYSTEM \"kvoctrain.dtd\">\n"
                        "<!--\nThis is a machine generated file.\nBe careful when editing here.\n--\n>\n"
                        "<kvtml\n encoding=\"UTF-8\"\n generator=\"kvoctrain v0.8.2\"\n cols=\"2\"\n lines=\"20\">\n";
    std::string list;
    for (int entry = 1; entry <= 20; ++entry) {
        const std::string n = std::to_string(entry);
        kvtml += " <e>\n  <o l=\"en\">word " + n + "</o>\n  <t l=\"de\">Wort " + n + "</t>\n </e>\n";
        list += (entry == 1 ? "" : "\n") + ("word " + n + "|Wort " + n);
    }
    sandbox.writeFile("old.kvtml", kvtml + "</kvtml>\n");
    const ProgramRun old = import({"old.kvtml", "old.txt"});
    EXPECT_EQ(old.errors, "");
    EXPECT_EQ(old.output, "old.kvtml: 20 rows read, 20 written to old.txt, 0 left out\n");
    EXPECT_EQ(sandbox.readFile("old.txt"), list);
}

TEST_F(Import, NamesTheListSoThatBrevlinsPromptTakesIt) {
    sandbox.writeFile("a.tsv", "a\t1");
    const struct {
        Lines arguments;
        std::string written;
        std::string errors;
    } cases[] = {
        {{"a.tsv", "Selected Notes.txt"}, "Selected Notes.txt",
         "Selected Notes.txt: warning: Brevlin's list prompt reads one word and cannot take this name; name it "
         "Selected_Notes.txt\n"},
        {{"a.tsv", "notes/exit.txt"}, "notes/exit.txt",
         "notes/exit.txt: warning: Brevlin's list prompt reads one word and cannot take this name; name it "
         "notes/exit_.txt\n"},
        {{"a.tsv", "notes/plain.txt"}, "notes/plain.txt", ""},
    };
    fs::create_directory(sandbox.folder() + "/notes");
    for (const auto& c : cases) {
        const ProgramRun run = import(c.arguments);
        EXPECT_EQ(run.exitStatus, 0) << c.written;
        EXPECT_EQ(run.errors, c.errors) << c.written;
        EXPECT_EQ(sandbox.readFile(c.written), "a|1") << c.written;
    }
    for (const auto& [input, written] : {std::pair{"Selected Notes.tsv", "notes/Selected_Notes.txt"},
                                         std::pair{"EXIT.tsv", "notes/EXIT_.txt"}}) {
        sandbox.writeFile(input, "a\t1");
        const ProgramRun run = import({input});
        EXPECT_EQ(run.output, std::string(input) + ": 1 row read, 1 written to " + written + ", 0 left out\n");
        EXPECT_EQ(sandbox.readFile(written), "a|1") << input;
    }
}

TEST_F(Import, TellsTheCommandsMostLikelyToWork) {
    sandbox.writeFile("odd words.txt", "a - 1\nb - 2\nc, d\ne\nf\ng");
    // Installed: on PATH, so named by its name.
    const SearchPathSetting installed(fs::path(BREVLIN_IMPORT_PATH).parent_path().string() + ":" + searchPath());
    const ProgramRun run = import({"odd words.txt"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors,
              "odd words.txt: error: cannot tell the format: no separator splits nearly every line alike; try the "
              "command below\n"
              "brevlin-import: try: brevlin-import --format quizlet --separator ' - ' 'odd words.txt'\n"
              "brevlin-import: try: brevlin-import --format csv 'odd words.txt'\n");
}

TEST_F(Import, AFileTooLargeForMemoryIsRefused) {
    const std::string limit = "ulimit -v 150000 || exit 99; ";
    const ProgramRun trial =
        runProgram({"sh", "-c", limit + "exec '" + BREVLIN_IMPORT_PATH + "' --version"}, sandbox.folder());
    if (trial.exitStatus != 0) GTEST_SKIP() << "this build cannot run in 150 MB of address space (a sanitizer's)";
    sandbox.writeFile("big.tsv", std::string(64 << 20, 'a') + "\t1");
    const ProgramRun run = runProgram(
        {"sh", "-c", limit + "exec '" + BREVLIN_IMPORT_PATH + "' --format tsv big.tsv out.txt"}, sandbox.folder());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, "brevlin-import: big.tsv: too large for memory; split it into smaller files\n");
    EXPECT_FALSE(sandbox.exists("out.txt"));
}

TEST_F(Import, NeverOverwritesWithoutForce) {
    sandbox.writeFile("words.tsv", "a\t1");
    sandbox.writeList("words", "kept|as it was");
    fs::create_symlink("nowhere.txt", sandbox.folder() + "/dangling.txt");
    for (const std::string output : {"notes/words.txt", "dangling.txt"}) {
        const ProgramRun run = import({"words.tsv", output});
        EXPECT_EQ(run.exitStatus, 1) << output;
        EXPECT_EQ(run.output, "") << output;
        EXPECT_EQ(run.errors, "brevlin-import: " + output + " exists; give --force to replace it\n") << output;
    }
    EXPECT_EQ(sandbox.readFile("notes/words.txt"), "kept|as it was");
    EXPECT_FALSE(sandbox.exists("nowhere.txt"));
    const ProgramRun forced = import({"--force", "words.tsv"});
    EXPECT_EQ(forced.exitStatus, 0);
    EXPECT_EQ(sandbox.readFile("notes/words.txt"), "a|1");
}

// Two imports with --force to an OUTPUT not there yet: each writes it, one
// after the other, whichever makes it first.
TEST_F(Import, ForceWinsARaceToANewOutput) {
    sandbox.writeFile("words.tsv", "a\t1");
    const std::string import = std::string(BREVLIN_IMPORT_PATH) + " --force words.tsv out.txt 2>> errors";
    const std::string round = "cd '" + sandbox.folder() + "' && rm -f out.txt && (" + import + " & " + import +
                              " && wait $!)";
    for (int i = 0; i < 30; ++i) ASSERT_EQ(std::system(round.c_str()), 0) << "round " << i << ": "
                                                                            << sandbox.readFile("errors");
    EXPECT_EQ(sandbox.readFile("out.txt"), "a|1");
}

TEST_F(Import, ReadsStandardInput) {
    sandbox.writeFile("export.txt", "a - 1;b - 2");
    const ProgramRun run = runProgram(
        {"sh", "-c", std::string("exec '") + BREVLIN_IMPORT_PATH +
                         "' --format quizlet --separator ' - ' --record-separator ';' - list.txt < export.txt"},
        sandbox.folder());
    EXPECT_EQ(run.output, "-: 2 rows read, 2 written to list.txt, 0 left out\n");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(sandbox.readFile("list.txt"), "a|1\nb|2");
}

// Columns empty in most rows, or beyond the rows' ends: one message with the
// file's columns and the --columns that takes the ones with text, which then
// imports the records.
TEST_F(Import, ColumnsWithoutTextAreOneMessageWithTheColumnsToTake) {
    const std::string languages =
        "<?xml version=\"1.0\"?><kvtml version=\"2.0\"><identifiers>"
        "<identifier id=\"0\"><name>English</name></identifier><identifier id=\"1\"><name>Deutsch</name></identifier>"
        "<identifier id=\"2\"><name>Fran\xC3\xA7" "ais</name></identifier></identifiers><entries>\n"
        "<entry id=\"0\"><translation id=\"0\"><text>dog</text></translation><translation id=\"1\"><text>Hund</text>"
        "</translation><translation id=\"2\"><text>chien</text></translation></entry>\n"
        "<entry id=\"1\"><translation id=\"0\"><text>cat</text></translation><translation id=\"1\"><text>Katze</text>"
        "</translation><translation id=\"2\"><text>chat</text></translation></entry>\n</entries></kvtml>";
    const struct {
        std::string file;
        std::string bytes;
        Lines options;       // before the file's name
        int exitStatus;
        std::string errors;  // all of them
        std::string list;    // written with the --columns suggested
    } cases[] = {
        {"fruit.tsv", "Apfel\t\tapple\nBirne\t\tpear\n", {"--columns", "1,2"}, 1,
         "fruit.tsv: error: column 2 is empty in 2 of 2 rows; the file's columns: 1 Apfel, 2 (empty), 3 apple; "
         "--columns 1,3 takes the ones with text\n",
         "Apfel|apple\nBirne|pear"},
        {"three.tsv", "Apfel\tapple\tpomme\nBirne\tpear\tpoire\n", {"--columns", "1,5"}, 1,
         "three.tsv: error: there is no column 5: the rows have at most 3; the file's columns: 1 Apfel, 2 apple, "
         "3 pomme; --columns 1,2 takes the ones with text\n",
         "Apfel|apple\nBirne|pear"},
        {"header.csv", "Deutsch,Notiz,English\r\nApfel,,apple\r\nBirne,,pear\r\n", {"--header", "--columns", "1,2"}, 1,
         "header.csv: error: column 2 is empty in 2 of 2 rows; the file's columns: 1 Deutsch, 2 Notiz, 3 English; "
         "--columns 1,3 takes the ones with text\n",
         "Apfel|apple\nBirne|pear"},
        {"mostly.tsv", "a\t\tx\nb\t2\ty\nc\t\tz\n", {"--columns", "1,2"}, 0,
         "mostly.tsv: warning: column 2 is empty in 2 of 3 rows; the file's columns: 1 a, 2 (empty), 3 x; "
         "--columns 1,3 takes the ones with text\n",
         "a|x\nb|y\nc|z"},
        {"languages.kvtml", languages, {"--columns", "2,4"}, 1,
         "languages.kvtml: error: there is no column 4: the rows have at most 3; the file's columns: 1 English, "
         "2 Deutsch, 3 Fran\xC3\xA7" "ais; --columns 2,1 takes the ones with text\n",
         "Hund|dog\nKatze|cat"},
    };
    for (const auto& c : cases) {
        if (!BREVLIN_KVTML && c.file == "languages.kvtml") continue;
        sandbox.writeFile(c.file, c.bytes);
        Lines arguments = c.options;
        arguments.insert(arguments.end(), {c.file, "out.txt"});
        const ProgramRun run = import(arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.file;
        EXPECT_EQ(run.errors, c.errors) << c.file;
        EXPECT_EQ(sandbox.exists("out.txt"), c.exitStatus == 0) << c.file;
        // The --columns suggested, in place of any given.
        std::smatch match;
        ASSERT_TRUE(std::regex_search(run.errors, match, std::regex("(--columns [0-9]+,[0-9]+) takes"))) << c.file;
        Lines again;
        for (size_t i = 0; i < c.options.size(); ++i)
            if (c.options[i] == "--columns") ++i;
            else again.push_back(c.options[i]);
        again.insert(again.end(), {"--columns", match[1].str().substr(10), "--force", c.file, "out.txt"});
        const ProgramRun taken = import(again);
        EXPECT_EQ(taken.exitStatus, 0) << c.file;
        EXPECT_EQ(taken.errors, "") << c.file;
        EXPECT_EQ(sandbox.readFile("out.txt"), c.list) << c.file;
        sandbox.remove("out.txt");
    }
}

TEST_F(Import, ExitStatusesAndUsage) {
    sandbox.writeFile("good.tsv", "a\t1");
    sandbox.writeFile("empty.tsv", "a\t\n");
    const struct {
        Lines arguments;
        int exitStatus;
        std::string outputStart;
        std::string errorsStart;
    } cases[] = {
        {{"good.tsv", "out.txt"}, 0, "good.tsv: 1 row read, 1 written to out.txt, 0 left out\n", ""},
        {{"--help"}, 0, "usage: brevlin-import [OPTIONS] INPUT [OUTPUT]\n", ""},
        {{"--version"}, 0, "brevlin-import " BREVLIN_VERSION "\n", ""},
        {{}, 2, "", "brevlin-import: no input file given\nusage: brevlin-import [OPTIONS] INPUT [OUTPUT]\n"},
        {{"a", "b", "c"}, 2, "", "brevlin-import: more than one output file given\n"},
        {{"-"}, 2, "", "brevlin-import: standard input needs an OUTPUT\n"},
        {{"--frobnicate", "good.tsv"}, 2, "", "brevlin-import: unknown option --frobnicate\n"},
        {{"--format", "xls", "good.tsv"}, 2, "", "brevlin-import: unknown format xls"},
        {{"--format"}, 2, "", "brevlin-import: --format needs a value\n"},
        {{"--columns=1,1", "good.tsv"}, 2, "", "brevlin-import: --columns takes two different column numbers"},
        {{"--columns", "0,2", "good.tsv"}, 2, "", "brevlin-import: --columns takes two different column numbers"},
        {{"--separator", "ab", "good.tsv"}, 2, "", "brevlin-import: --separator takes one character"},
        {{"missing.tsv", "out.txt"}, 1, "", "brevlin-import: missing.tsv: cannot be read"},
        {{"notes", "out.txt"}, 1, "", "brevlin-import: notes: cannot be read"},
        {{"empty.tsv", "out.txt"}, 1, "",
         "empty.tsv: error: column 2 is empty in 1 of 1 row; the file's columns: 1 a, 2 (empty); no two columns "
         "have text in most rows: check the separator\n"},
        {{"--format=csv", "--columns", "2,3", "good.tsv", "out.txt"}, 1, "",
         "good.tsv: error: there is no column 2: the rows have at most 1 and there is no column 3"},
    };
    fs::create_directory(sandbox.folder() + "/notes");
    for (const auto& c : cases) {
        sandbox.remove("out.txt");
        const ProgramRun run = import(c.arguments);
        const std::string context = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << context;
        EXPECT_EQ(run.output.substr(0, c.outputStart.size()), c.outputStart) << context;
        EXPECT_EQ(run.errors.substr(0, c.errorsStart.size()), c.errorsStart) << context;
        EXPECT_EQ(run.output.empty(), c.outputStart.empty()) << context << run.output;
        EXPECT_EQ(run.errors.empty(), c.errorsStart.empty()) << context << run.errors;
        EXPECT_EQ(sandbox.exists("out.txt"), c.outputStart.find("written to out.txt") != std::string::npos)
            << context;
    }
}

Lines packageFiles(const std::string& package, const std::string& suffix) {
    Lines files;
    FILE* listing = popen(("dpkg -L " + package + " 2>/dev/null").c_str(), "r");
    if (listing == nullptr) return files;
    char line[4096];
    while (std::fgets(line, sizeof line, listing) != nullptr) {
        std::string path(line);
        if (!path.empty() && path.back() == '\n') path.pop_back();
        if (path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            files.push_back(path);
    }
    pclose(listing);
    return files;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether some entry holds a word and a meaning: a second language's text,
// or a comment beside a word.
bool holdsAPair(const std::string& kvtml) {
    static const std::regex kFilled(R"(<(comment|t)>[^<\s]|<translation id="1"\s*>\s*<text>[^<])");
    const size_t entries = kvtml.find("<entries>");
    return std::regex_search(kvtml.begin() + static_cast<long>(entries == std::string::npos ? 0 : entries),
                             kvtml.end(), kFilled);
}

// Every KVTML file of Debian's kdeedu-kvtml-data: imported and loaded with
// the count reported, or refused with the reason.
TEST_F(Import, EveryKvtmlFileOfKdeEdu) {
    if (!BREVLIN_KVTML) GTEST_SKIP() << "brevlin-import is built without pugixml: no KVTML";
    const Lines files = packageFiles("kdeedu-kvtml-data", ".kvtml");
    if (files.empty()) GTEST_SKIP() << "kdeedu-kvtml-data is not installed (apt-get install kdeedu-kvtml-data)";
    // Every row read is written or left out.
    const std::regex written(
        R"(: (\d+) rows? read, (\d+) written to (list\d+\.txt)(?: as (\d+) records?)?, (\d+) left out(?:: .*)?\n$)");
    bool notWellFormedSeen = false;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string output = "list" + std::to_string(i) + ".txt";
        const ProgramRun run = import({files[i], output});
        const bool notWellFormed = files[i].find("/sv/animals.kvtml") != std::string::npos;
        std::smatch match;
        if (notWellFormed) {
            EXPECT_EQ(run.errors, files[i] + ":112: error: not well-formed XML: letters that are not the UTF-8 "
                                             "the file declares\n");
            EXPECT_EQ(run.exitStatus, 1);
        } else if (holdsAPair(fileText(files[i]))) {
            EXPECT_EQ(run.exitStatus, 0) << files[i];
            ASSERT_TRUE(std::regex_search(run.output, match, written)) << files[i] << run.output;
            EXPECT_EQ(std::stoul(match[1]), std::stoul(match[2]) + std::stoul(match[5])) << files[i] << run.output;
            const std::string records = match[4].matched ? match[4].str() : match[2].str();
            const ProgramRun check = runProgram({BREVLIN_CHECK_PATH, output}, sandbox.folder());
            EXPECT_EQ(check.output.substr(0, check.output.find('\n')),
                      output + ": accepted, " + records + (records == "1" ? " record" : " records"))
                << files[i];
        } else {
            // No entry with both: the columns chosen are empty in every row, one error that says which.
            EXPECT_EQ(run.exitStatus, 1) << files[i];
            EXPECT_TRUE(std::regex_search(run.errors, std::regex(": error: column [12] is empty in (\\d+) of \\1 rows?; "
                                                                 "the file's columns: 1 ")))
                << files[i] << run.errors;
            EXPECT_EQ(occurrences(run.errors, "\n"), 1u) << files[i] << run.errors;
        }
        EXPECT_EQ(sandbox.exists(output), run.exitStatus == 0) << files[i];
        notWellFormedSeen = notWellFormedSeen || notWellFormed;
    }
    EXPECT_TRUE(notWellFormedSeen) << "the package's one file that is no well-formed XML";
}

// Built without pugixml: a KVTML file, told by its content whatever its
// name, is refused with the reason, nothing written.
TEST_F(Import, WithoutPugixmlKvtmlIsRefusedWithTheReason) {
    if (BREVLIN_KVTML) GTEST_SKIP() << "brevlin-import is built with pugixml";
    sandbox.writeFile("words.xml", "<?xml version=\"1.0\"?><kvtml version=\"2.0\"><entries><entry id=\"0\">"
                                   "<translation id=\"0\"><text>dog</text></translation><translation id=\"1\">"
                                   "<text>Hund</text></translation></entry></entries></kvtml>");
    const ProgramRun run = import({"words.xml", "words.txt"});
    EXPECT_EQ(run.errors, "words.xml: error: KVTML is not built into this brevlin-import: it was built without pugixml\n");
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_FALSE(sandbox.exists("words.txt"));
}

}  // namespace

// A newcomer's export whose words are not its first two columns: read
// without --columns, the words come in and the choice is said once, with
// the --columns that takes others, by number or by the header's names.
TEST_F(Import, TakesTheColumnsWithTheWordsAndTheirNames) {
    sandbox.writeFile("jlpt.csv",
                      "id,expression,reading,meaning\r\n1,\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B,"
                      "\xE3\x81\x9F\xE3\x81\xB9\xE3\x82\x8B,to eat\r\n2,\xE8\xA6\x8B\xE3\x82\x8B,"
                      "\xE3\x81\xBF\xE3\x82\x8B,to see\r\n");
    const ProgramRun told = import({"jlpt.csv", "told.txt"});
    EXPECT_EQ(told.exitStatus, 0);
    EXPECT_EQ(told.output, "jlpt.csv: 3 rows read, 2 written to told.txt, 1 left out: 1 header row\n");
    EXPECT_EQ(told.errors,
              "jlpt.csv: warning: the words from columns 2 and 4 (expression, meaning), told by what the columns "
              "hold; the file's columns: 1 id, 2 expression, 3 reading, 4 meaning; --columns takes others, such as "
              "--columns reading,meaning\n"
              "jlpt.csv:1: warning: header row (id, expression, reading, meaning): left out; --no-header keeps it\n");
    EXPECT_EQ(sandbox.readFile("told.txt"),
              "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B|to eat\n\xE8\xA6\x8B\xE3\x82\x8B|to see");
    const ProgramRun named = import({"--columns", "Reading,meaning", "jlpt.csv", "named.txt"});
    EXPECT_EQ(named.exitStatus, 0);
    EXPECT_EQ(sandbox.readFile("named.txt"),
              "\xE3\x81\x9F\xE3\x81\xB9\xE3\x82\x8B|to eat\n\xE3\x81\xBF\xE3\x82\x8B|to see");
    const ProgramRun unknown = import({"--columns", "kanji,meaning", "jlpt.csv", "unknown.txt"});
    EXPECT_EQ(unknown.exitStatus, 1);
    EXPECT_EQ(unknown.errors.substr(0, unknown.errors.find('\n')),
              "jlpt.csv: error: no column named kanji; the columns: id, expression, reading, meaning");
    EXPECT_FALSE(sandbox.exists("unknown.txt"));
}

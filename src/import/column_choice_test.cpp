#include "column_choice.h"

#include <gtest/gtest.h>

#include <regex>

#include "described_findings.h"
#include "import.h"
#include "imported_records.h"

namespace {

using Lines = std::vector<std::string>;

// As Windows writes "Unicode text": UTF-16LE after its mark.
std::string utf16(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

// Rows as an Anki cloze export with an id column gives them: ganma_001,
// ganma_002...
std::string clozeRowsWithIds(size_t rows) {
    std::string text;
    for (size_t at = 1; at <= rows; ++at) {
        const std::string number = std::to_string(at);
        text += "ganma_00" + number + "\tganma\tword " + number + " is {{c1::w" + number + "}}\t\n";
    }
    return text;
}

ImportOptions as(Format format) {
    ImportOptions options;
    options.format = format;
    return options;
}

const std::string kHeaderNamingAnEmptyColumn =
    utf16("francais,sens2,sens\r\nmaison,,house\r\nchien,,dog\r\nchat,,cat\r\nrouge,,red\r\nvert,,green\r\n"
          "pain,,bread\r\neau,,water\r\nlait,,milk\r\nsel,,salt\r\nrat,rongeur,rat\r\n");

// The shapes of real exports, each read without --columns: the records
// come from the columns with the words, and the choice is said once where
// there was one to make.
TEST(ColumnChoice, TheWordsToldByWhatTheColumnsHold) {
    const struct {
        const char* name;
        ImportOptions options;
        std::string bytes;
        Lines records;       // the first few
        std::string choice;  // the start of the one finding about it; empty: none said
    } cases[] = {
        {"a row number first, as a kanji deck's export", as(Format::Anki),
         "#separator:tab\n#html:true\n1\t\xE3\x81\x9D\xE3\x82\x8C\tthat\n2\t\xE6\x9C\xAC\tbook\n3\t\xE7\x8A\xAC\tdog\n",
         {"\xE3\x81\x9D\xE3\x82\x8C|that", "\xE6\x9C\xAC|book", "\xE7\x8A\xAC|dog"}, "the words from columns 2 and 3"},
        {"an id of a prefix and a counter, then a cloze", as(Format::Anki),
         "#separator:tab\n#html:true\n" +
             clozeRowsWithIds(3),
         {"word 1 is [...]|w1", "word 2 is [...]|w2", "word 3 is [...]|w3"}, "the words from columns 3 and 4"},
        {"a header's words: expression, reading, meaning", {},
         "expression,reading,meaning\n\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B,\xE3\x81\x9F\xE3\x81\xB9\xE3\x82\x8B,"
         "to eat\n\xE8\xA6\x8B\xE3\x82\x8B,\xE3\x81\xBF\xE3\x82\x8B,to see\n",
         {"\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B|to eat", "\xE8\xA6\x8B\xE3\x82\x8B|to see"},
         "the words from columns 1 and 3 (expression, meaning)"},
        {"a header's words, the meaning first", {}, "notes\tmeaning\tword\nx\thouse\tHaus\ny\tdog\tHund\n",
         {"Haus|house", "Hund|dog"}, "the words from columns 3 and 2 (word, meaning)"},
        {"kanji, kana and English, no header", as(Format::Tsv),
         "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B\t\xE3\x81\x9F\xE3\x81\xB9\xE3\x82\x8B\tto eat\n"
         "\xE8\xA6\x8B\xE3\x82\x8B\t\xE3\x81\xBF\xE3\x82\x8B\tto see\n",
         {"\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B|to eat", "\xE8\xA6\x8B\xE3\x82\x8B|to see"},
         "the words from columns 1 and 3"},
        {"Cyrillic beside Latin, after a counter", as(Format::Tsv),
         "1\tdom\t\xD0\xB4\xD0\xBE\xD0\xBC\tnoun\n2\tcat\t\xD0\xBA\xD0\xBE\xD1\x82\tnoun\n",
         {"dom|\xD0\xB4\xD0\xBE\xD0\xBC", "cat|\xD0\xBA\xD0\xBE\xD1\x82"}, "the words from columns 2 and 3"},
        {"a column equal to the one before", as(Format::Tsv), "Haus\tHaus\thouse\nHund\tHund\tdog\n",
         {"Haus|house", "Hund|dog"}, "the words from columns 1 and 3"},
        {"a column empty in most rows", as(Format::Tsv), "Haus\t\thouse\nHund\t\tdog\nKatze\tf\tcat\n",
         {"Haus|house", "Hund|dog", "Katze|cat"}, "the words from columns 1 and 3"},
        {"a sort key first", as(Format::Tsv), "07-02-01\tAfrica\tAfrika\n07-02-02\tAsia\tAsien\n",
         {"Africa|Afrika", "Asia|Asien"}, "the words from columns 2 and 3"},
        {"language names decide", as(Format::Csv), "Page,English,Deutsch\n12,house,Haus\n13,dog,Hund\n",
         {"house|Haus", "dog|Hund"}, "the words from columns 2 and 3 (English, Deutsch)"},
        {"else the first two", as(Format::Tsv), "Haus\thouse\tmaison\nHund\tdog\tchien\n", {"Haus|house", "Hund|dog"},
         "the words from columns 1 and 2"},
        {"a short file whose first record alone has a note: no header", as(Format::Tsv),
         "Haus\thouse\tdas\nHund\tdog\t\nKatze\tcat\t\nMaus\tmouse\t\n",
         {"Haus|house", "Hund|dog", "Katze|cat", "Maus|mouse"}, ""},
        {"two columns: nothing to say", as(Format::Tsv), "Haus\thouse\nHund\tdog\n", {"Haus|house", "Hund|dog"}, ""},
        {"a header in UTF-16 naming a column left empty", {},
         kHeaderNamingAnEmptyColumn,
         {"maison|house", "chien|dog", "chat|cat", "rouge|red", "vert|green", "pain|bread", "eau|water", "lait|milk",
          "sel|salt", "rat|rat"},
         "the words from columns 1 and 3 (francais, sens)"},
    };
    for (const auto& c : cases) {
        const Imported imported = importList(c.bytes, c.options);
        EXPECT_EQ(recordsOf(imported), c.records) << c.name;
        Lines said;
        for (const std::string& finding : described(imported.findings))
            if (finding.find("told by what the columns hold") != std::string::npos) said.push_back(finding);
        ASSERT_EQ(said.size(), c.choice.empty() ? 0U : 1U) << c.name;
        if (c.choice.empty()) continue;
        EXPECT_EQ(said.front().rfind("0 warning " + c.choice, 0), 0U) << c.name << ": " << said.front();
    }
}

ImportOptions named(const std::string& term, const std::string& definition, Format format = Format::Unknown) {
    ImportOptions options = as(format);
    options.fieldNames = {term, definition};
    return options;
}

// --columns by name wherever the file names its columns, in any case; a
// name it does not have is an error that lists the names it has.
TEST(ColumnChoice, ColumnsTakenByTheFileNames) {
    const std::string kvtml =
        "<?xml version=\"1.0\"?><kvtml version=\"2.0\"><identifiers>"
        "<identifier id=\"0\"><name>English</name></identifier><identifier id=\"1\"><name>Deutsch</name>"
        "</identifier><identifier id=\"2\"><name>Fran\xC3\xA7" "ais</name></identifier></identifiers><entries>\n"
        "<entry id=\"0\"><translation id=\"0\"><text>dog</text></translation><translation id=\"1\"><text>Hund"
        "</text></translation><translation id=\"2\"><text>chien</text></translation></entry>\n</entries></kvtml>";
    const struct {
        const char* name;
        ImportOptions options;
        std::string bytes;
        Lines records;
        Lines findings;  // their starts
    } cases[] = {
        {"a recognised header", named("expression", "MEANING"), "expression,reading,meaning\nHaus,haus,house\n",
         {"Haus|house"}, {"1 warning header row"}},
        {"a header of names no list knows, named", named("Vokabel2", "Sinn"), "Sinn,Vokabel2\nhouse,Haus\n",
         {"Haus|house"}, {"1 warning header row"}},
        {"swapped", [] {
             ImportOptions options = named("expression", "meaning");
             options.swap = true;
             return options;
         }(),
         "expression,reading,meaning\nHaus,haus,house\n", {"house|Haus"}, {"1 warning header row"}},
        {"Anki's #columns", named("Back", "Front", Format::Anki),
         "#separator:tab\n#columns:Front\tBack\tTags\nHaus\thouse\tn\n", {"house|Haus"}, {}},
        {"KVTML's languages", named("deutsch", "fran\xC3\xA7" "ais"), kvtml, {"Hund|chien"}, {}},
        {"a name the header lacks", named("expression", "sense"), "expression,reading,meaning\nHaus,haus,house\n", {},
         {"0 error no column named sense; the columns: expression, reading, meaning", "1 warning header row"}},
        {"a file without names", named("word", "meaning", Format::Tsv), "Haus\thouse\n", {},
         {"0 error --columns word: the file names no columns (no header row); give numbers: 1 Haus, 2 house"}},
    };
    for (const auto& c : cases) {
        if (c.options.fieldNames[0] == "deutsch" && !BREVLIN_KVTML) continue;
        const Imported imported = importList(c.bytes, c.options);
        EXPECT_EQ(recordsOf(imported), c.records) << c.name;
        const Lines findings = described(imported.findings);
        ASSERT_EQ(findings.size(), c.findings.size()) << c.name << ": " << (findings.empty() ? "" : findings[0]);
        for (size_t at = 0; at < findings.size(); ++at)
            EXPECT_EQ(findings[at].rfind(c.findings[at], 0), 0U) << c.name << ": " << findings[at];
    }
}

// The columns given are mostly empty: the --columns the finding suggests
// takes the words, and the header stays out of them.
TEST(ColumnChoice, TheSuggestedColumnsLeaveTheHeaderOut) {
    ImportOptions given;
    given.columns = Columns{0, 1};
    const Imported first = importList(kHeaderNamingAnEmptyColumn, given);
    EXPECT_EQ(recordsOf(first), (Lines{"rat|rongeur"}));
    std::smatch match;
    const std::string findings = described(first.findings).front();
    ASSERT_TRUE(std::regex_search(findings, match, std::regex("--columns 1,([0-9]) takes"))) << findings;
    EXPECT_EQ(match[1], "3");
    given.columns = Columns{0, 2};
    const Lines records = recordsOf(importList(kHeaderNamingAnEmptyColumn, given));
    EXPECT_EQ(records.size(), 10U);
    EXPECT_EQ(records.front(), "maison|house");
}

}  // namespace

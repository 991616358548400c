#include "import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "described_findings.h"
#include "imported_records.h"
#include "header_words.h"
#include "import_report.h"
#include "line_starts.h"
#include "vocabulary.h"

namespace {

using Lines = std::vector<std::string>;



ImportOptions as(Format format) {
    ImportOptions options;
    options.format = format;
    return options;
}

ImportOptions withSeparators(Format format, std::string separator, std::string recordSeparator = "\n") {
    ImportOptions options = as(format);
    options.separator = std::move(separator);
    options.recordSeparator = std::move(recordSeparator);
    return options;
}

ImportOptions withColumns(Format format, Columns columns, bool swap = false) {
    ImportOptions options = as(format);
    options.columns = columns;
    options.swap = swap;
    return options;
}

ImportOptions withHeader(Format format) {
    ImportOptions options = as(format);
    options.header = true;
    return options;
}

ImportOptions withEncoding(std::string encoding) {
    ImportOptions options;
    options.encoding = std::move(encoding);
    return options;
}

ImportOptions withoutHeader(Format format) {
    ImportOptions options = as(format);
    options.noHeader = true;
    return options;
}

std::string utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// German sentences as Excel saves them on Windows, and the records they give.
std::string windows1252German() {
    return "Wie hei\xDF" "en Sie?\tWhat is your name?\nDie Stra\xDF" "e ist gr\xFC" "n.\tThe street is green.\n"
           "Sch\xF6nes Wetter heute.\tNice weather today.\nIch m\xF6" "chte ein Br\xF6tchen.\tI would like a roll.";
}

Lines germanRecords() {
    return {"Wie hei\xC3\x9F" "en Sie?|What is your name?",
            "Die Stra\xC3\x9F" "e ist gr\xC3\xBC" "n.|The street is green.",
            "Sch\xC3\xB6nes Wetter heute.|Nice weather today.",
            "Ich m\xC3\xB6" "chte ein Br\xC3\xB6tchen.|I would like a roll."};
}

Lines withFirst(std::string first, Lines rest) {
    rest.insert(rest.begin(), std::move(first));
    return rest;
}

Lines withLast(Lines rest, std::string last) {
    rest.push_back(std::move(last));
    return rest;
}

struct ImportCase {
    const char* name;
    ImportOptions options;
    std::string bytes;
    Lines records;
    Lines findings;  // the start of each
};

void expectImported(const ImportCase& c) {
    const Imported imported = importList(c.bytes, c.options);
    EXPECT_EQ(recordsOf(imported), c.records) << c.name;
    expectLineStarts(described(imported.findings), c.findings, c.name);
}

TEST(ImportList, SpreadsheetText) {
    // A record longer than its row, written while the rows far below it are still to be read.
    const std::string longTerm(40, 'x');
    const ImportCase cases[] = {
        {"tabs", as(Format::Tsv), "a\t1\nb\t2", {"a|1", "b|2"}, {}},
        {"tabs told from the content", {}, "a\t1\r\nb\t2\r\n", {"a|1", "b|2"}, {}},
        {"commas told from the content", {}, "a,1\nb,2\n", {"a|1", "b|2"}, {}},
        {"semicolons told from the content", {}, "a;1,5\nb;2,5", {"a|1,5", "b|2,5"}, {}},
        {"quoted separator", as(Format::Csv), "\"a, b\",1\nc,\"2, 3\"", {"a, b|1", "c|2, 3"}, {}},
        {"doubled quotes", as(Format::Csv), "\"say \"\"hi\"\"\",1", {"say \"hi\"|1"}, {}},
        {"a quote inside an unquoted field", as(Format::Csv), "5\" disk,1", {"5\" disk|1"}, {}},
        {"line breaks in quotes", as(Format::Csv), "\"a\r\nb\",\"1\n\n2\"\nc,3",
         {"a b|1 2", "c|3"},
         {"1 warning line break inside the term: joined", "1 warning line break inside the definition: joined"}},
        {"the line of a row after a quoted line break", as(Format::Csv), "\"a\nb\",1\nc, 3",
         {"a b|1", "c|3"}, {"1 warning line break inside the term", "3 warning blanks at an end of the definition"}},
        {"header given", withHeader(Format::Csv), "Deutsch,English\nHaus,house", {"Haus|house"}, {}},
        {"header recognised", as(Format::Csv), "Term,Definition\nHaus,house", {"Haus|house"},
         {"1 warning header row (Term, Definition): left out"}},
        {"a first row of words is kept", as(Format::Csv), "Haus,house\nHund,dog", {"Haus|house", "Hund|dog"}, {}},
        {"separator given", withSeparators(Format::Csv, ";"), "a;1,5", {"a|1,5"}, {}},
        {"columns", withColumns(Format::Tsv, {2, 0}), "a\tx\t1\nb\ty\t2", {"1|a", "2|b"}, {}},
        {"swap", withColumns(Format::Tsv, {0, 1}, true), "a\t1", {"1|a"}, {}},
        {"one column as term and definition", withColumns(Format::Tsv, {1, 1}), "a\tlong enough to be no short string",
         {"long enough to be no short string|long enough to be no short string"}, {}},
        {"a row too short", as(Format::Tsv), "a\t1\nb\nc\t3", {"a|1", "c|3"},
         {"2 warning only 1 of 2 columns: record left out"}},
        {"blank lines give no row", as(Format::Tsv), "a\t1\n\n\nb\t2\n", {"a|1", "b|2"}, {}},
        // The list is written over the text it is read from while it is no longer than what it was read from.
        {"a record longer than its row, amid shorter ones", withColumns(Format::Tsv, {0, 0}),
         "a\t1\n" + longTerm + "\t2\nb\t1\nc\t1\nd\t1\ne\t1\nf\t1\ng\t1\nh\t1\ni\t1\nj\t1\nk\t1\nl\t1\nm\t1\n",
         {"a|a", longTerm + "|" + longTerm, "b|b", "c|c", "d|d", "e|e", "f|f", "g|g", "h|h", "i|i", "j|j", "k|k", "l|l",
          "m|m"},
         {}},
        {"columns swapped, quotes doubled, CR LF", withColumns(Format::Csv, {1, 0}),
         "\"a\"\"\",1\r\n\"b\",\"2\"\"\"\r\nc,3\r\n", {"1|a\"", "2\"|b", "3|c"}, {}},
        {"a quote never closed runs to the end, told on the line it opened", as(Format::Csv), "a,1\nb,\"2\nc,3",
         {"a|1", "b|2 c,3"},
         {"2 warning a quote opened here is never closed: the field runs to the end of the file",
          "2 warning line break inside the definition: joined"}},
        {"a quote never closed in a file of rows alike is a character, the rows after it rows", as(Format::Csv),
         "a,1\nb,2\nc,\"3\r\nd,4\ne,5\n",
         {"a|1", "b|2", "c|\"3", "d|4", "e|5"},
         {"3 warning a quote opened here is never closed: read as an ordinary character, and the lines after it as "
          "rows"}},
        {"in rows not alike it runs to the end", as(Format::Csv), "a,1,x\nb,2\nc,\"3\nd,4", {"a|1", "b|2", "c|3 d,4"},
         {"1 warning 3 fields where the other rows have 2", "3 warning a quote opened here is never closed: the field "
          "runs to the end of the file", "3 warning line break inside the definition: joined"}},
        {"a quote never closed, opened below its row's first line", as(Format::Csv), "a,1\nb,\"2\n3\",\"x\ny",
         {"a|1", "b|2 3"},
         {"2 warning 3 fields where the other rows have 2: not in the list: x\ny;",
          "2 warning line break inside the definition: joined", "3 warning a quote opened here is never closed"}},
        {"a row with more fields than the others names what is not in the list", {},
         "\xD8\xAB\xD9\x85,then\n\xD9\x81\xD9\x8A \xD8\xA7\xD9\x84\xD9\x86\xD9\x87\xD8\xA7\xD9\x8A\xD8\xA9"
         "\xD8\x8C \xD9\x83\xD9\x84,In the end, everything, changes.\nb,2",
         {"\xD8\xAB\xD9\x85|then",
          "\xD9\x81\xD9\x8A \xD8\xA7\xD9\x84\xD9\x86\xD9\x87\xD8\xA7\xD9\x8A\xD8\xA9\xD8\x8C \xD9\x83\xD9\x84|In the end",
          "b|2"},
         {"2 warning 4 fields where the other rows have 2: not in the list:  everything, changes.; quote"}},
        {"fields beyond the usual that are all empty lose nothing: no finding", as(Format::Tsv),
         "a\t1\nb\t2\t\t \nc\t3", {"a|1", "b|2", "c|3"}, {}},
        {"fields beyond the usual that the columns take are in the list", withColumns(Format::Tsv, {0, 2}),
         "a\tx\nb\ty\t2\tz\nc\tw", {"b|2"},
         {"0 warning column 3 is empty in 2 of 3 rows", "2 warning 4 fields where the other rows have 2: not in the list: z;"}},
    };
    for (const ImportCase& c : cases) expectImported(c);
}

TEST(ImportList, WhatARecordCannotHoldIsMendedAndReported) {
    const ImportCase cases[] = {
        {"a bar in the term", as(Format::Tsv), "a|b\t1", {"a/b|1"}, {"1 warning | in the term: written as /"}},
        {"a bar in the definition stays, told once a list", as(Format::Tsv), "a\t1|2\nb\t2\nc\t|3",
         {"a|1|2", "b|2", "c||3"}, {"1 warning the definition holds | (2 records, the first here): kept"}},
        {"blanks trimmed", as(Format::Tsv), " a \t 1 ", {"a|1"},
         {"1 warning blanks at an end of the term", "1 warning blanks at an end of the definition"}},
        {"empty term", as(Format::Tsv), "\t1\nb\t2", {"b|2"}, {"1 warning empty term: record left out"}},
        {"empty definition", as(Format::Tsv), "a\t \nb\t2", {"b|2"},
         {"1 warning blanks at an end of the definition", "1 warning empty definition: record left out"}},
        {"the same record twice", as(Format::Tsv), "a\t1\na\t1", {"a|1"},
         {"2 warning the same record as on line 1: left out"}},
        {"the same term with another definition", as(Format::Tsv), "a\t1\na\t2", {"a|1", "a|2"},
         {"2 warning the same term as on line 1, with another definition"}},
        {"repeats near and far", as(Format::Tsv),
         "a\t1\nb\t2\nb\t2\nc\t3\nd\t4\ne\t5\nf\t6\ng\t7\nh\t8\ni\t9\nj\t10\nk\t11\nl\t12\na\t1\nb\t0\n\n\n\n\n\n",
         {"a|1", "b|2", "c|3", "d|4", "e|5", "f|6", "g|7", "h|8", "i|9", "j|10", "k|11", "l|12", "b|0"},
         {"3 warning the same record as on line 2: left out", "14 warning the same record as on line 1: left out",
          "15 warning the same term as on line 2, with another definition"}},
        {"a byte-order mark inside a field", as(Format::Tsv), "a\t1\n\xEF\xBB\xBF" "b\t2", {"a|1", "b|2"},
         {"2 warning blanks at an end of the term"}},
        {"sound, images and &nbsp; in spreadsheet text too, runs of blanks one", as(Format::Tsv),
         "perro [sound:perro.mp3]\tdog\ncasa\tthe&nbsp;house\ngato\t<img src=\"gato.jpg\">the  cat",
         {"perro|dog", "casa|the house", "gato|the cat"},
         {"0 warning 2 sound and image references removed: a list holds text only",
          "0 warning 1 &nbsp; written as a blank", "0 warning runs of blanks inside 1 field, the first on line 3"}},
        {"nothing left", as(Format::Tsv), "a\t\n\tb", {},
         {"1 warning empty definition", "2 warning empty term",
          "0 error no record with both a term and a definition"}},
        {"empty input", {}, " \r\n", {}, {"0 error the file is empty"}},
        {"no format to tell", {}, "just words\nand more", {}, {"0 error cannot tell the format"}},
    };
    for (const ImportCase& c : cases) expectImported(c);
}

TEST(ImportList, Encodings) {
    const ImportCase cases[] = {
        {"UTF-8 with a byte-order mark", {}, "\xEF\xBB\xBF" "a\t1", {"a|1"}, {}},
        {"UTF-16 little-endian", {}, utf16(u"Stra\u00DFe\tstreet\r\n\u732B\tcat", false),
         {"Stra\xC3\x9F" "e|street", "\xE7\x8C\xAB|cat"}, {}},
        {"UTF-16 big-endian, a character beyond the first plane", {}, utf16(u"\U0001F600\tsmile", true),
         {"\xF0\x9F\x98\x80|smile"}, {}},
        {"UTF-16 with a lone surrogate", {}, utf16(u"a\xD800\t1", false), {"a\xEF\xBF\xBD|1"},
         {"1 warning a lone UTF-16 surrogate or odd last byte (1 in the file, the first here): written as U+FFFD"}},
        {"lone surrogates of either half, the first on a later line", {},
         utf16(u"a\t1\r\nb\xDC00\t2\r\nc\t\xD83D", true), {"a|1", "b\xEF\xBF\xBD|2", "c|\xEF\xBF\xBD"},
         {"2 warning a lone UTF-16 surrogate or odd last byte (2 in the file, the first here)"}},
        {"a UTF-16 byte-order mark before UTF-8 text", {}, "\xFF\xFE" "Stra\xC3\x9F" "e\tstreet\n\xE7\x8C\xAB\tcat",
         {"Stra\xC3\x9F" "e|street", "\xE7\x8C\xAB|cat"},
         {"0 warning a UTF-16 byte-order mark before UTF-8 text: read as UTF-8"}},
        {"a UTF-8 byte-order mark before UTF-16 text", {}, "\xEF\xBB\xBF" + utf16(u"Stra\u00DFe\tstreet", false),
         {"Stra\xC3\x9F" "e|street"}, {"0 warning a UTF-8 byte-order mark before UTF-16 text: read as UTF-16"}},
        {"a UTF-8 byte-order mark before text that is not UTF-8", {}, "\xEF\xBB\xBF" + windows1252German(),
         germanRecords(), {"0 warning a UTF-8 byte-order mark before text that is not UTF-8: read as "}},
        {"a UTF-8 byte-order mark before NUL bytes", {}, std::string("\xEF\xBB\xBF" "a\0\t\0" "1\0", 9), {},
         {"0 error a UTF-8 byte-order mark before text with NUL bytes"}},
        {"the encoding given", withEncoding("WINDOWS-1252"), "caf\xE9\t\x80 1", {"caf\xC3\xA9|\xE2\x82\xAC 1"}, {}},
        {"Windows-1252 guessed and said", {}, windows1252German(), germanRecords(), {"0 warning not UTF-8: read as "}},
        {"UTF-8 but for a stray byte: the byte alone mended", {},
         "Gr\xC3\xBC\xC3\x9F" "e\tgreetings\nK\xF6ln\tCologne\n\xC3\xA9t\xE9\xE9\tsummer\nStra\xC3\x9F" "e\tstreet",
         {"Gr\xC3\xBC\xC3\x9F" "e|greetings", "K\xEF\xBF\xBDln|Cologne",
          "\xC3\xA9t\xEF\xBF\xBD\xEF\xBF\xBD|summer", "Stra\xC3\x9F" "e|street"},
         {"2 warning a byte that is not UTF-8, as the rest of the file is: written as U+FFFD",
          "3 warning a byte that is not UTF-8"}},
        {"bytes beyond ASCII none of them UTF-8: the whole read in the encoding guessed", {},
         windows1252German() + "\nJa\tyes", withLast(germanRecords(), "Ja|yes"),
         {"0 warning not UTF-8: read as "}},
        {"more stray bytes than UTF-8 characters: the whole read in the encoding guessed", {},
         "Gr\xC3\xBC\xC3\x9F" "e\tgreetings\n" + windows1252German(),
         withFirst("Gr\xC3\x83\xC2\xBC\xC3\x83\xC5\xB8" "e|greetings", germanRecords()),
         {"0 warning not UTF-8: read as "}},
        {"an encoding unknown", withEncoding("NO-SUCH-CODE-PAGE"), "a\t1", {}, {"0 error not in the encoding NO-SUCH"}},
        {"bytes not in the encoding given", withEncoding("UTF-8"), "a\xFF\t1", {}, {"0 error not in the encoding UTF-8"}},
    };
    for (const ImportCase& c : cases) expectImported(c);
}

// Far beyond any buffer: the text is judged and mended as a whole.
TEST(ImportList, EncodingsOfAMegabyteAndMore) {
    constexpr size_t kRows = 40000;  // about 1.2 MB
    const auto rows = [](const char* street, const char* lastStreet) {
        std::string text;
        for (size_t row = 1; row <= kRows; ++row)
            text += std::string(row == kRows ? lastStreet : street) + " " + std::to_string(row) + "\tstreet\n";
        return text;
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* lastRecord;
        Lines findings;
    } cases[] = {
        {"Latin-1 throughout", rows("Stra\xDF" "e", "Stra\xDF" "e"), "Stra\xC3\x9F" "e 40000|street",
         {"0 warning not UTF-8: read as "}},
        {"UTF-8 with a stray byte on the first line and the last", "K\xF6ln\tCologne\n" + rows("Stra\xC3\x9F" "e", "Stra\xDF" "e"),
         "Stra\xEF\xBF\xBD" "e 40000|street",
         {"1 warning a byte that is not UTF-8", "40001 warning a byte that is not UTF-8"}},
    };
    for (const auto& c : cases) {
        const Imported imported = importList(c.bytes, {});
        const Lines records = recordsOf(imported);
        EXPECT_EQ(records.back(), c.lastRecord) << c.name;
        EXPECT_EQ(records.size(), imported.rowsRead) << c.name;
        expectLineStarts(described(imported.findings), c.findings, c.name);
    }
}

TEST(ImportList, Anki) {
    const ImportCase cases[] = {
        {"header lines told from the content", {}, "#separator:tab\n#html:false\na\t1\nb\t2",
         {"a|1", "b|2"}, {}},
        {"HTML: tags, line breaks and references", {},
         "#separator:tab\n#html:true\n<b>bold</b>&nbsp;word\tone<br>two<div>three</div>\n"
         "caf&eacute; &amp; co\t&#8364;&#x41;&lt;&unknown;",
         {"bold word|one two three", "caf\xC3\xA9 & co|\xE2\x82\xAC" "A<&unknown;"},
         {"3 warning line break inside the definition: joined"}},
        {"HTML off keeps the tags", {}, "#html:false\n<b>a</b>\t1", {"<b>a</b>|1"}, {}},
        {"sound and images removed and counted once, &nbsp; a blank, a run of blanks one", {},
         "#separator:tab\n#html:true\nthe cat [sound:gato.mp3]\tel gato <img src=\"gato.jpg\">\n"
         "the &nbsp;house\tla casa\n<img src=\"a.png\">\t[sound:a.mp3]",
         {"the cat|el gato", "the house|la casa"},
         {"0 warning 4 sound and image references removed: a list holds text only",
          "0 warning runs of blanks inside 1 field, the first on line 4: made one blank", "5 warning empty record"}},
        {"separator by name", {}, "#separator:Semicolon\na;1", {"a|1"}, {}},
        {"separator as a character", {}, "#separator:|\na|1", {"a|1"}, {}},
        {"columns that are no fields are skipped", {},
         "#separator:tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n#tags column:6\n"
         "Xy1\tBasic\tGerman\tHaus\thouse\tnoun",
         {"Haus|house"}, {}},
        {"other header lines are read and passed over", {},
         "#separator:comma\n#columns:Front,Back\n#deck:German\n#notetype:Basic\n#tags:vocab\na,1",
         {"a|1"}, {}},
        {"quoted fields", as(Format::Anki), "#separator:comma\n\"a, b\",\"1\"\"\"", {"a, b|1\""}, {}},
        {"CR LF header lines and rows", {}, "#separator:comma\r\n#html:true\r\na,<b>1</b>\r\nb,2\r\n",
         {"a|1", "b|2"}, {}},
        {"lines counted past the header", {}, "#separator:tab\n#html:false\na\t1\n\t2",
         {"a|1"}, {"4 warning empty term"}},
        {"a cloze note: one record per number", {},
         "#separator:tab\n#html:true\nWe {{c2::begin}} the {{c1::day::time}}.\t\nplain\tnote",
         {"We begin the [time].|day", "We [...] the day.|begin", "plain|note"}, {}},
        {"a cloze note's other field is named", {}, "#separator:tab\n{{c1::Rome}} is old\tsee history",
         {"[...] is old|Rome"}, {"2 warning cloze note: its other field left out: see history"}},
        {"more records than lines, one a repeat", as(Format::Anki),
         "{{c1::a}}{{c2::b}}{{c3::c}}{{c4::d}}{{c5::e}}{{c6::f}}\t\n[...]bcdef\ta",
         {"[...]bcdef|a", "a[...]cdef|b", "ab[...]def|c", "abc[...]ef|d", "abcd[...]f|e", "abcde[...]|f"},
         {"2 warning the same record as on line 1: left out"}},
        {"a cloze in the definition's column gives the answer as the term", withColumns(Format::Anki, {1, 0}),
         "#separator:tab\n{{c1::Rome}} is old\t", {"Rome|[...] is old"}, {}},
        {"one deletion in two cards", as(Format::Anki), "{{c1,2::Rome}} and {{c2::Paris}}\t",
         {"[...] and Paris|Rome", "[...] and [...]|Rome, Paris"}, {}},
        {"an Image Occlusion note has no text", {},
         "#separator:tab\n{{c1::image-occlusion:rect:left=.1:top=.2:oi=1}}\t<img src=\"map.png\">\nplain\tnote",
         {"plain|note"}, {"0 warning 1 Image Occlusion note: left out, shapes on an image are no text to learn"}},
    };
    for (const ImportCase& c : cases) expectImported(c);
}

TEST(ImportList, Quizlet) {
    const ImportCase cases[] = {
        {"tab and line end", as(Format::Quizlet), "a\t1\r\nb\t2", {"a|1", "b|2"}, {}},
        {"no quoting", as(Format::Quizlet), "\"a\t\"1\"", {"\"a|\"1\""}, {}},
        {"custom separators", withSeparators(Format::Quizlet, " - ", ";;"), "a - 1;;b - 2\nlines;;c - 3",
         {"a|1", "b|2 lines", "c|3"}, {"1 warning line break inside the definition"}},
        {"comma and semicolon", withSeparators(Format::Quizlet, ",", ";"), "a,1;b,2", {"a|1", "b|2"}, {}},
        {"the separator again stays in the definition", withSeparators(Format::Quizlet, " - "),
         "\xC3\x84hnlich - similar to - lik/liknande\nHaus - house",
         {"\xC3\x84hnlich|similar to - lik/liknande", "Haus|house"}, {}},
    };
    for (const ImportCase& c : cases) expectImported(c);
}

TEST(ImportList, Kvtml) {
    if (!BREVLIN_KVTML) GTEST_SKIP() << "built without pugixml: no KVTML";
    const std::string twoLanguages =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"kvtml2.dtd\">\n"
        "<kvtml version=\"2.0\">\n"
        "<identifiers><identifier id=\"0\"><locale>de</locale></identifier>\n"
        "<identifier id=\"1\"><locale>en</locale></identifier>\n"
        "<identifier id=\"2\"><locale>fr</locale></identifier></identifiers>\n"
        "<entries>\n"
        "<entry id=\"0\"><translation id=\"0\"><text>Haus</text></translation>\n"
        "<translation id=\"1\"><text>house</text></translation>"
        "<translation id=\"2\"><text>maison</text></translation></entry>\n"
        "<entry id=\"1\"><translation id=\"1\"><text>dog</text></translation></entry>\n"
        "<entry id=\"2\"><translation id=\"2\"><text><![CDATA[chat & co]]></text></translation>"
        "<translation id=\"0\"><text>Katze &amp; Co</text></translation></entry>\n"
        "</entries></kvtml>";
    const std::string oneLanguage =
        "<?xml version=\"1.0\"?><kvtml version=\"2.0\"><identifiers><identifier id=\"0\"/></identifiers>\n"
        "<entries><entry id=\"0\"><translation id=\"0\"><text>bear</text><comment>big, brown</comment>"
        "</translation></entry></entries></kvtml>";
    const ImportCase cases[] = {
        {"the first two languages", {}, twoLanguages, {"Haus|house"},
         {"0 warning the words from columns 1 and 2 (de, en), told by what the columns hold", "10 warning empty term",
          "11 warning empty definition"}},
        {"other languages picked", withColumns(Format::Kvtml, {0, 2}), twoLanguages,
         {"Haus|maison", "Katze & Co|chat & co"}, {"10 warning empty record"}},
        {"one language: the word and its comment", {}, oneLanguage, {"bear|big, brown"}, {}},
        {"version 1", {}, "<kvtml><e><o>Haus</o><t>house</t></e>\n<e><o>Hund</o><t></t></e></kvtml>",
         {"Haus|house"}, {"2 warning empty definition"}},
        {"version 1 as kvoctrain wrote it: a lower-case doctype, a comment ending in --->", {},
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!doctype kvtml SYSTEM \"kvoctrain.dtd\">\n"
         "<!--\nThis is a machine generated file.\n--->\n<kvtml encoding=\"UTF-8\" generator=\"kvoctrain v0.7\">\n"
         "<e m=\"1\"><o>Haus</o><t>house</t></e>\n<e><o>Hund</o><t></t></e>\n</kvtml>",
         {"Haus|house"}, {"8 warning empty definition"}},
        {"version 1 as kvoctrain 2.2 wrote it: a comment closed by --, a line end, then >", {},
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kvtml SYSTEM \"kvoctrain.dtd\">\n"
         "<!--\nThis is a machine generated file.\nBe careful when editing here.\n\n"
         "e          entry of dictionary\n  o        original\n  t        translation\n--\n>\n"
         "<kvtml\n encoding=\"UTF-8\"\n generator=\"kvoctrain v0.8.2\"\n cols=\"2\"\n lines=\"2\">\n"
         " <e>\n  <o l=\"en\">house</o>\n  <t l=\"de\">Haus</t>\n </e>\n"
         " <e>\n  <o>-- not a comment's end</o>\n  <t>--</t>\n </e>\n</kvtml>\n",
         {"house|Haus", "-- not a comment's end|--"}, {}},
        {"a comment whose -- is followed by other text runs on to -- and >", {},
         "<!-- a -- b\n-- \t>\n<kvtml><e><o>a</o><t>1</t></e></kvtml>", {"a|1"}, {}},
        {"an internal subset in the document type, a comment with -- inside", {},
         "<!DOCTYPE kvtml [\n<!ENTITY x \"y\">\n]>\n<!-- a -- b -->\n<kvtml><e><o>a</o><t>1</t></e></kvtml>", {"a|1"}, {}},
        {"the lines of an error past a blanked comment", {}, "<!--\n\n--><kvtml>\n<e><o>a</o></t></kvtml>", {},
         {"4 error not well-formed XML"}},
        {"Latin-1 as declared", {},
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><kvtml><e><o>b\xE4r</o><t>bear</t></e></kvtml>",
         {"b\xC3\xA4r|bear"}, {}},
        {"letters that are not the UTF-8 declared", {},
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml>\n<e><o>b\xE4r</o><t>bear</t></e></kvtml>", {},
         {"3 error not well-formed XML: letters that are not the UTF-8"}},
        {"not well-formed", {}, "<kvtml version=\"2.0\">\n<entries>\n<entry></entries></kvtml>", {},
         {"3 error not well-formed XML: "}},
        {"an encoding not read", {}, "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><kvtml/>", {},
         {"0 error the encoding koi8-r is not read"}},
        {"other XML", as(Format::Kvtml), "<?xml version=\"1.0\"?><html/>", {}, {"0 error no <kvtml> element"}},
    };
    for (const ImportCase& c : cases) expectImported(c);
}

TEST(ImportList, HeaderRowsTold) {
    const std::string arabic = "\xD8\xAB\xD9\x85";     // then
    const std::string japanese = "\xE6\x97\xA5";        // day
    const ImportCase cases[] = {
        {"language names", {}, "Spanish;English\ncasa;house\nperro;dog", {"casa|house", "perro|dog"},
         {"1 warning header row (Spanish, English): left out; --no-header keeps it"}},
        {"language names as their speakers write them", {}, "english,deutsch\nhouse,Haus", {"house|Haus"},
         {"1 warning header row (english, deutsch)"}},
        {"column words of the file's language", {}, "Wort\tBedeutung\nHaus\thouse", {"Haus|house"},
         {"1 warning header row (Wort, Bedeutung)"}},
        {"a row unlike the rest: ASCII above another script", {},
         "expression,reading\n" + japanese + "," + japanese + "1\n" + japanese + "2," + japanese + "3\n" + japanese +
             "4,x\n",
         {japanese + "|" + japanese + "1", japanese + "2|" + japanese + "3", japanese + "4|x"},
         {"1 warning header row (expression, reading)"}},
        {"a row unlike the rest, whatever its words", {},
         "Foo,Bar\n" + arabic + ",then\n" + arabic + "1,now\n" + arabic + "2,soon", {
             arabic + "|then", arabic + "1|now", arabic + "2|soon"}, {"1 warning header row (Foo, Bar)"}},
        {"ASCII among other rows of ASCII is a record", {}, "Foo,Bar\n" + arabic + ",then\nx,now\ny,soon",
         {"Foo|Bar", arabic + "|then", "x|now", "y|soon"}, {}},
        {"--no-header keeps it", withoutHeader(Format::Unknown), "Spanish;English\ncasa;house",
         {"Spanish|English", "casa|house"}, {}},
        {"--header forces it out", withHeader(Format::Unknown), "Haus;house\ncasa;house", {"casa|house"}, {}},
    };
    for (const ImportCase& c : cases) expectImported(c);
}

TEST(HeaderWords, LanguageNamesFromIsoCodes) {
    const std::string json = R"({"639-2": [{"alpha_3": "ady", "name": "Adyghe; Adygei"},
        {"alpha_2": "es", "alpha_3": "spa", "name": "Spanish; Castilian"}, {"alpha_3": "tlh", "name": "Klingon"}]})";
    EXPECT_EQ(languageNamesIn(json), (std::set<std::string>{"adyghe", "adygei", "spanish", "castilian", "klingon"}));
}

TEST(ImportList, SeparatorsToldFromNearlyEveryLine) {
    const ImportCase cases[] = {
        {"a pipe table", {}, "word|meaning|note\nHund|dog|noun\nrot|red|adjective", {"Hund|dog", "rot|red"},
         {"0 warning the words from columns 1 and 2 (word, meaning)",
          "1 warning header row (word, meaning, note): left out"}},
        {"a pipe table with HTML", {}, "Hund|<b>dog</b>\nKatze|cat<br>(pet)", {"Hund|dog", "Katze|cat (pet)"},
         {"2 warning line break inside the definition"}},
        {"an old Anki export: tabs and HTML, no header lines", {}, "Hund\t<div>dog</div>\nrot\tred&nbsp;",
         {"Hund|dog", "rot|red"}, {"1 warning line break inside the definition", "2 warning blanks at an end"}},
        {"blank dash blank, split once", {}, "Haus - house\nAhnlich - similar to - lik\nrot - red",
         {"Haus|house", "Ahnlich|similar to - lik", "rot|red"}, {}},
        {"blank equals blank", {}, "un = one\ndeux = two", {"un|one", "deux|two"}, {}},
        {"a colon", {}, "un:one\ndeux:two, 2", {"un|one", "deux|two, 2"}, {}},
        {"five slashes", {}, "un/////one\ndeux/////two", {"un|one", "deux|two"}, {}},
        {"one line in ten off is still told", {},
         "title only\na,1\nb,2\nc,3\nd,4\ne,5\nf,6\ng,7\nh,8\ni,9",
         {"a|1", "b|2", "c|3", "d|4", "e|5", "f|6", "g|7", "h|8", "i|9"}, {"1 warning only 1 of 2 columns"}},
        {"--format csv finds the semicolon", as(Format::Csv), "a;1,5\nb;2,5", {"a|1,5", "b|2,5"}, {}},
        {"--format csv keeps the comma", as(Format::Csv), "a,1;5\nb,2", {"a|1;5", "b|2"}, {}},
        {"no separator at all", {}, "just words\nand more\nand some", {}, {"0 error cannot tell the format"}},
    };
    for (const ImportCase& c : cases) expectImported(c);
}

TEST(ImportList, WhenTheFormatCannotBeToldTheLikeliestOptions) {
    const struct {
        const char* name;
        std::string bytes;
        Lines suggestions;
    } cases[] = {
        {"none splits anything", "just words\nand more", {}},
        {"dashes on half the lines, commas on fewer", "a - 1\nb - 2\nc, d\ne\nf\ng", {
             "--format quizlet --separator ' - '", "--format csv"}},
        {"tabs on some lines", "a\tb\nc\nd\ne\tf\ng", {"--format tsv"}},
    };
    for (const auto& c : cases) {
        const Imported imported = importList(c.bytes, {});
        EXPECT_TRUE((imported.records == 0)) << c.name;
        EXPECT_EQ(imported.suggestions, c.suggestions) << c.name;
    }
}

// Every row read is written or left out, each reason counted once, the
// commonest first; a row of cloze deletions is written as a record a card.
TEST(ImportList, CountsTheRowsReadWrittenAndLeftOut) {
    const struct {
        const char* name;
        ImportOptions options;
        std::string bytes;
        const char* counts;
    } cases[] = {
        {"all written", as(Format::Tsv), "a\t1\nb\t2", "2 rows read, 2 written to out.txt, 0 left out"},
        {"a header, a short row, an empty term, a repeat, an empty definition twice", {},
         "Term,Definition\na,1\nb\n,2\na,1\nc,3\nd,\ne,", 
         "8 rows read, 2 written to out.txt, 6 left out: 2 with an empty definition, 1 header row, "
         "1 with too few columns, 2 for other reasons"},
        {"a cloze note gives more records than rows", as(Format::Anki), "{{c1::a}} {{c2::b}}\t\nc\t3",
         "2 rows read, 2 written to out.txt as 3 records, 0 left out"},
        {"an Image Occlusion note is left out", as(Format::Anki), "{{c1::image-occlusion:rect:left=.1}}\t\nc\t3",
         "2 rows read, 1 written to out.txt, 1 left out: 1 Image Occlusion"},
        {"a cloze row is written when one of its cards is", as(Format::Anki),
         "{{c1::a}}\tx\n{{c1::a}} {{c2::b}}\tx\n{{c1::a}}\tx",
         "3 rows read, 2 written to out.txt as 3 records, 1 left out: 1 repeating an earlier record"},
        {"columns without text in most rows", as(Format::Tsv), "a\t\nb\t\nc\t3",
         "3 rows read, 1 written to out.txt, 2 left out: 2 with no text in the chosen columns"},
        {"one entry a line in KVTML written on one line", as(Format::Kvtml),
         "<kvtml><e><o>a</o><t>1</t></e><e><o>b</o><t>2</t></e><e><o>c</o><t></t></e></kvtml>",
         "3 rows read, 2 written to out.txt, 1 left out: 1 with an empty definition"},
    };
    for (const auto& c : cases) {
        if (c.options.format == Format::Kvtml && !BREVLIN_KVTML) continue;
        const Imported imported = importList(c.bytes, c.options);
        EXPECT_EQ(importedCounts(imported, "out.txt"), c.counts) << c.name;
        EXPECT_EQ(imported.rowsRead, imported.rowsWritten + imported.leftOut.total()) << c.name;
    }
}

// The --columns that a message suggests, from 0; none when it suggests none.
std::optional<Columns> suggestedColumns(const std::string& text) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex("--columns ([0-9]+),([0-9]+) takes"))) return std::nullopt;
    return Columns{std::stoul(match[1]) - 1, std::stoul(match[2]) - 1};
}

// Columns empty in most rows, or beyond the rows' ends: one finding that
// names the file's columns and the --columns that takes the ones with text,
// and that --columns imports the records.
TEST(ImportList, ColumnsWithoutTextAreOneFindingWithTheColumnsToTake) {
    const std::string fiveLanguages =
        "<?xml version=\"1.0\"?><kvtml version=\"2.0\"><identifiers>"
        "<identifier id=\"0\"><name>English</name><locale>en</locale></identifier>"
        "<identifier id=\"1\"><name>Deutsch</name></identifier>"
        "<identifier id=\"2\"><locale>fr</locale></identifier>"
        "<identifier id=\"3\"><name>Espa\xC3\xB1ol</name></identifier>"
        "<identifier id=\"4\"><name>Svenska</name></identifier></identifiers><entries>\n"
        "<entry id=\"0\"><translation id=\"0\"><text>dog</text></translation>"
        "<translation id=\"1\"><text>Hund</text></translation><translation id=\"2\"><text>chien</text></translation>"
        "<translation id=\"3\"><text>perro</text></translation><translation id=\"4\"><text>hund</text></translation>"
        "</entry>\n"
        "<entry id=\"1\"><translation id=\"0\"><text>cat</text></translation>"
        "<translation id=\"1\"><text>Katze</text></translation><translation id=\"2\"><text>chat</text></translation>"
        "<translation id=\"3\"><text>gato</text></translation><translation id=\"4\"><text>katt</text></translation>"
        "</entry>\n</entries></kvtml>";
    const struct {
        const char* name;
        ImportOptions options;
        std::string bytes;
        Lines records;             // with the columns as given
        std::string finding;       // the one finding about them, whole
        Lines suggestedRecords;    // with the --columns it suggests
    } cases[] = {
        {"an empty second column, text in the third", withColumns(Format::Tsv, {0, 1}),
         "Hund\t\tdog\nKatze\t\tcat\nMaus\t\tmouse", {},
         "0 error column 2 is empty in 3 of 3 rows; the file's columns: 1 Hund, 2 (empty), 3 dog; --columns 1,3 "
         "takes the ones with text",
         {"Hund|dog", "Katze|cat", "Maus|mouse"}},
        {"the format told from the content", withColumns(Format::Unknown, {0, 1}), "Hund,,dog\nKatze,,cat\n", {},
         "0 error column 2 is empty in 2 of 2 rows; the file's columns: 1 Hund, 2 (empty), 3 dog; --columns 1,3 "
         "takes the ones with text",
         {"Hund|dog", "Katze|cat"}},
        {"--columns beyond the rows' ends", withColumns(Format::Tsv, {0, 4}), "Hund\tdog\tchien\nKatze\tcat\tchat", {},
         "0 error there is no column 5: the rows have at most 3; the file's columns: 1 Hund, 2 dog, 3 chien; "
         "--columns 1,2 takes the ones with text",
         {"Hund|dog", "Katze|cat"}},
        {"both columns beyond", withColumns(Format::Tsv, {5, 4}), "Hund\tdog\nKatze\tcat", {},
         "0 error there is no column 6: the rows have at most 2 and there is no column 5: the rows have at most 2; "
         "the file's columns: 1 Hund, 2 dog; --columns 1,2 takes the ones with text",
         {"Hund|dog", "Katze|cat"}},
        {"a header names the columns", [] {
             ImportOptions options = withColumns(Format::Tsv, {0, 1});
             options.header = true;
             return options;
         }(), "Deutsch\tNotiz\tEnglish\nHund\t\tdog\nKatze\t\tcat",
         {},
         "0 error column 2 is empty in 2 of 2 rows; the file's columns: 1 Deutsch, 2 Notiz, 3 English; --columns "
         "1,3 takes the ones with text",
         {"Hund|dog", "Katze|cat"}},
        {"Anki's #columns names them", withColumns(Format::Anki, {0, 1}),
         "#separator:tab\n#html:true\n#columns:Front\tBack\tExtra\nHund\t\tdog\nKatze\t\tcat", {},
         "0 error column 2 is empty in 2 of 2 rows; the file's columns: 1 Front, 2 Back, 3 Extra; --columns 1,3 "
         "takes the ones with text",
         {"Hund|dog", "Katze|cat"}},
        {"rows with text in both are imported, with a warning", withColumns(Format::Tsv, {0, 1}),
         "a\t\tx\nb\t2\ty\nc\t\tz",
         {"b|2"},
         "0 warning column 2 is empty in 2 of 3 rows; the file's columns: 1 a, 2 (empty), 3 x; --columns 1,3 takes "
         "the ones with text",
         {"a|x", "b|y", "c|z"}},
        {"--swap: the columns as typed", withColumns(Format::Tsv, {0, 1}, true), "Hund\t\tdog\nKatze\t\tcat", {},
         "0 error column 2 is empty in 2 of 2 rows; the file's columns: 1 Hund, 2 (empty), 3 dog; --columns 1,3 "
         "takes the ones with text",
         {"dog|Hund", "cat|Katze"}},
        {"a term column without text", withColumns(Format::Tsv, {1, 2}), "Hund\t\tdog\nKatze\t\tcat", {},
         "0 error column 2 is empty in 2 of 2 rows; the file's columns: 1 Hund, 2 (empty), 3 dog; --columns 1,3 "
         "takes the ones with text",
         {"Hund|dog", "Katze|cat"}},
        {"long first-row texts shortened", withColumns(Format::Tsv, {0, 1}),
         "Gr\xC3\xB6\xC3\x9F" "enwahnsinnige \xC3\x9C" "bertreibung\t\tx\nb\t\ty", {},
         "0 error column 2 is empty in 2 of 2 rows; the file's columns: 1 Gr\xC3\xB6\xC3\x9F"
         "enwahnsinnige \xC3\x9C" "bertr..., 2 (empty), 3 x; --columns 1,3 takes the ones with text",
         {"Gr\xC3\xB6\xC3\x9F" "enwahnsinnige \xC3\x9C" "bertreibung|x", "b|y"}},
        {"no two columns with text", as(Format::Tsv), "a\t\nb\t\nc\t", {},
         "0 error column 2 is empty in 3 of 3 rows; the file's columns: 1 a, 2 (empty); no two columns have text in "
         "most rows: check the separator",
         {}},
        {"KVTML's languages", withColumns(Format::Kvtml, {3, 5}), fiveLanguages, {},
         "0 error there is no column 6: the rows have at most 5; the file's columns: 1 English, 2 Deutsch, 3 fr, "
         "4 Espa\xC3\xB1ol, 5 Svenska; --columns 4,1 takes the ones with text",
         {"perro|dog", "gato|cat"}},
    };
    for (const auto& c : cases) {
        if (c.options.format == Format::Kvtml && !BREVLIN_KVTML) continue;
        const Imported imported = importList(c.bytes, c.options);
        EXPECT_EQ(recordsOf(imported), c.records) << c.name;
        const Lines findings = described(imported.findings);
        EXPECT_EQ(findings, Lines{c.finding}) << c.name;
        const std::optional<Columns> suggested = suggestedColumns(c.finding);
        EXPECT_EQ(suggested.has_value(), !c.suggestedRecords.empty()) << c.name;
        if (!suggested) continue;
        ImportOptions taken = c.options;
        taken.columns = suggested;
        const Imported again = importList(c.bytes, taken);
        EXPECT_EQ(recordsOf(again), c.suggestedRecords) << c.name;
        EXPECT_TRUE(again.findings.empty()) << c.name << ": " << described(again.findings).front();
    }
}

// A column empty in some rows only is a warning on each of them, as any
// empty field is.
TEST(ImportList, ColumnsWithTextInMostRowsKeepTheirFindingsByLine) {
    const ImportCase cases[] = {
        {"one row of three short", as(Format::Tsv), "a\t1\nb\nc\t3", {"a|1", "c|3"},
         {"2 warning only 1 of 2 columns: record left out"}},
        {"half the rows empty", as(Format::Tsv), "a\t1\nb\t", {"a|1"}, {"2 warning empty definition"}},
    };
    for (const ImportCase& c : cases) expectImported(c);
}

// Fields are read a word at a time: a separator, a quote or a line end
// found wherever it falls against the words.
TEST(ImportList, FieldsEndWhereverTheyFallAgainstWords) {
    for (size_t length = 1; length < 20; ++length) {
        const std::string term(length, 't');
        const Imported tabs = importList(term + "\t1\r\n" + term + "x\t\"2\"\"\"\n", as(Format::Tsv));
        EXPECT_EQ(recordsOf(tabs), (Lines{term + "|1", term + "x|2\""})) << length;
    }
}

// Whatever an import gives, Brevlin's loader takes with the same records.
TEST(ImportedList, IsLoadedWithTheRecordsCounted) {
    const Imported imported = importList("a\t1\n\"b\nc\" \t\"2\r\"\n|x\t|y\n\xEF\xBB\xBF\t3\nd\t\r\r", as(Format::Tsv));
    const std::optional<Vocabulary> vocabulary = vocabularyFrom(imported.list);
    ASSERT_TRUE(vocabulary);
    EXPECT_EQ(vocabulary->size(), imported.records);
    Lines loaded;
    for (size_t i = 0; i < vocabulary->size(); ++i)
        loaded.push_back(std::string(vocabulary->term(i)) + "|" + std::string(vocabulary->definition(i)));
    EXPECT_EQ(loaded, recordsOf(imported));
    EXPECT_EQ(loaded, (Lines{"a|1", "b c|2", "/x||y"}));
}

TEST(ImportList, FilesWrittenByPythonsCsvModule) {
    const Lines expected{"der Hund|the dog", "Komma, das|comma, the", "\"Zitat\"|quote \"marks\"",
                         "zwei Zeilen|two lines", "a/b|pipe"};
    for (const std::string file : {"quoted_all.csv", "semicolon.csv", "excel_tab.tsv"}) {
        std::ifstream in(std::string(BREVLIN_SOURCE_DIR) + "/tests/fixtures/" + file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        ASSERT_FALSE(bytes.str().empty()) << file;
        const Imported imported = importList(bytes.str(), {});
        EXPECT_EQ(recordsOf(imported), expected) << file;
        expectLineStarts(described(imported.findings),
                         {"1 warning header row (term, definition): left out", "5 warning line break inside the term",
                          "5 warning line break inside the definition", "8 warning | in the term",
                          "9 warning empty definition"},
                         file);
    }
}

}  // namespace

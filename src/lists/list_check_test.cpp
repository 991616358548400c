#include "list_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <tuple>

#include "generated_lists.h"
#include "described_findings.h"
#include "line_starts.h"
#include "list_file.h"
#include "temporary_folder.h"
#include "vocabulary.h"

namespace {

using Lines = std::vector<std::string>;

std::vector<Finding> findingsIn(const std::string& bytes) {
    std::vector<Finding> findings;
    forEachFinding(bytes, [&findings](const Finding& finding) { findings.push_back(finding); });
    return findings;
}


TEST(FindingsIn, NameEachFaultByItsLine) {
    const struct {
        const char* name;
        std::string bytes;
        Lines findings;
    } cases[] = {
        {"accepted", "a|1\nb|2", {}},
        {"CR LF line ends", "a|1\r\nb|2", {}},
        {"byte-order mark", "\xEF\xBB\xBF" "a|1", {}},
        {"line end after the last record", "a|1\nb|2\n", {"2 error line end after the last record"}},
        {"CR LF after the last record", "a|1\r\nb|2\r\n", {"2 error line end after the last record"}},
        {"blank lines after the last record", "a|1\n\n \n", {"1 error line end after the last record"}},
        {"empty file", "", {"1 error the file is empty"}},
        {"byte-order mark alone", "\xEF\xBB\xBF", {"1 error the file is empty"}},
        {"only line ends", "\n\r\n", {"1 error no records"}},
        {"last record without a bar", "a|1\nb", {"2 error the last record has no |"}},
        {"last record with an empty definition", "a|1\nb|", {"2 error the last record has no definition"}},
        {"both faults of a last record", "a|1\nb\n",
         {"2 error the last record has no |", "2 error line end after the last record"}},
        {"blank line", "a|1\n\nb|2", {"2 warning blank line"}},
        {"line of blanks", "a|1\n \t\nb|2", {"2 warning blank line"}},
        {"line without a bar", "a|1\nnote\nb|2", {"2 warning no | in this line"}},
        {"bar in a definition", "a|x|y", {"1 warning the definition holds | (1 record, the first here)"}},
        {"bars in definitions told once a list", "a|1\nb|x|y\nc|2|3|4\nd|4",
         {"2 warning the definition holds | (2 records, the first here)"}},
        {"not UTF-8 told once a list, the list still loads", "a|1\nStra\xDF" "e|street\nb|gr\xFCn",
         {"2 warning not UTF-8 from this line on"}},
        {"UTF-8 beyond ASCII is fine", "Stra\xC3\x9F" "e|street", {}},
        {"blanks around a term", " a|1\nb |2", {"1 warning blanks at an end of the term",
                                                "2 warning blanks at an end of the term"}},
        {"blanks around a definition", "a| 1\nb|2\t", {"1 warning blanks at an end of the definition",
                                                     "2 warning blanks at an end of the definition"}},
        {"blanks inside are fine", "good morning|guten Morgen", {}},
        {"the same term, another definition", "a|1\nb|2\na|3", {"3 warning the same term as on line 1"}},
        {"the same term, the same definition", "a|1\na|1", {}},
        {"every repeat is told against the first", "a|1\na|2\na|3",
         {"2 warning the same term as on line 1", "3 warning the same term as on line 1"}},
        {"a term joined over CR LF is the term joined over LF", "x\r\na|1\nx\na|2\nb|3",
         {"1 warning no | in this line", "3 warning no | in this line", "4 warning the same term as on line 2"}},
        {"a CR inside a term is no line end", "a\r|1\na|2", {"1 warning control character 0x0D"}},
        {"a joined term is another term", "a|1\nx\na|2", {"2 warning no | in this line"}},
        {"empty term", "|1", {"1 warning empty term"}},
        {"an empty term made by a blank line is not empty", "a|1\n\n|2", {"2 warning blank line"}},
        {"control characters", "a|\x1b[31m\nb\x7f|2\nc|\r3", {"1 warning control character 0x1B",
                                                           "2 warning control character 0x7F",
                                                           "3 warning control character 0x0D"}},
        {"a tab inside is no control character", "a\tb|1", {}},
        {"NUL byte", std::string("a|\0", 3), {"1 warning control character 0x00"}},
        {"several findings in order", "a|1\n\n b|x|y\nb|2\n",
         {"2 warning blank line", "3 warning blanks at an end of the term", "3 warning the definition holds |",
          "4 error line end after the last record"}},
    };
    for (const auto& c : cases) expectLineStarts(described(findingsIn(c.bytes)), c.findings, c.name);
}

TEST(FindingsIn, AnErrorExactlyWhenTheLoaderRefuses) {
    const TemporaryFolder folder;
    const std::string path = folder.at("list.txt");
    std::mt19937 generator(12);
    for (int round = 0; round < 3000; ++round) {
        const std::string bytes = generatedList(generator);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        const bool accepted = loadVocabulary(path).has_value();
        bool refusedByFindings = false;
        for (const Finding& finding : findingsIn(bytes)) refusedByFindings = refusedByFindings || finding.error;
        ASSERT_EQ(refusedByFindings, !accepted) << ::testing::PrintToString(bytes);
    }
}

// --fix is advised only where it leaves a list that loads.
TEST(FindingsIn, AdviseFixOnlyWhereItMends) {
    const struct {
        const char* name;
        std::string bytes;
        bool advised;
    } cases[] = {
        {"line end after the last record", "a|1\nb|2\n", true},
        {"blank line in a list that loads", "a|1\n\nb|2", true},
        {"blank line and line end after a last record without |", "a|1\n\nb\n", false},
        {"line end after a last record without a definition", "a|1\nb|\n", false},
        {"an export", "Haus,house\nHund,dog\n", false},
    };
    for (const auto& c : cases) {
        bool advised = false;
        for (const Finding& finding : findingsIn(c.bytes))
            advised = advised || finding.text.find("--fix") != std::string::npos;
        EXPECT_EQ(advised, c.advised) << c.name;
    }
}

// Lists made at random: --fix is advised exactly where a blank line or a
// line end after the last record is found and mending makes the list load.
TEST(FindingsIn, AdviseFixExactlyWhereTheMendedListLoads) {
    std::mt19937 generator(18);
    for (int i = 0; i < 3000; ++i) {
        const std::string bytes = generatedList(generator);
        bool advised = false;
        bool mendable = false;
        bool flagged = false;
        for (const Finding& finding : findingsIn(bytes)) {
            advised = advised || finding.text.find("--fix") != std::string::npos;
            mendable = mendable || finding.text.rfind("blank line", 0) == 0 ||
                       finding.text.rfind("line end after the last record", 0) == 0;
            flagged = flagged || finding.fixMends;
        }
        const bool loads = vocabularyFrom(mended(bytes).bytes).has_value();
        EXPECT_EQ(advised, mendable && loads) << ::testing::PrintToString(bytes);
        EXPECT_EQ(flagged, mendable && loads) << ::testing::PrintToString(bytes);
    }
}

// Each finding says what it is about and whether --fix mends it as data; its
// text starts with its kind's subject.
TEST(FindingsIn, TellTheirKindAndWhetherFixMendsThem) {
    using K = FindingKind;
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::tuple<size_t, K, bool>> findings;  // line, kind, --fix mends it
    } cases[] = {
        {"empty file", "", {{1, K::EmptyFile, false}}},
        {"only blank lines", "\n \n", {{1, K::NoRecords, false}}},
        {"mendable line end", "a|1\nb|2\r\n", {{2, K::LineEndAfterLastRecord, true}}},
        {"mendable blank line", "a|1\n\nb|2", {{2, K::BlankLine, true}}},
        {"nothing --fix can mend", "a|1\n\nb\n",
         {{2, K::BlankLine, false}, {3, K::LastRecordWithoutBar, false}, {3, K::LineEndAfterLastRecord, false}}},
        {"no definition", "a|1\nb|", {{2, K::LastRecordWithoutDefinition, false}}},
        {"warnings", "x\n|1\n a|2 \nb|x|y\x01\nb|3",
         {{1, K::LineWithoutBar, false},
          {3, K::BlanksAroundTerm, false},
          {3, K::BlanksAroundDefinition, false},
          {4, K::BarInDefinition, false},
          {4, K::ControlCharacter, false},
          {5, K::RepeatedTerm, false}}},
        {"empty term", "|1", {{1, K::EmptyTerm, false}}},
    };
    for (const auto& c : cases) {
        std::vector<std::tuple<size_t, K, bool>> told;
        for (const Finding& finding : findingsIn(c.bytes)) {
            told.emplace_back(finding.line, finding.kind, finding.fixMends);
            EXPECT_EQ(finding.text.rfind(findingSubject(finding.kind), 0), 0u) << c.name << ": " << finding.text;
        }
        EXPECT_EQ(told, c.findings) << c.name;
    }
}

TEST(FindingLine, IsTheFormEditorsJumpTo) {
    const struct {
        size_t line;
        bool error;
        const char* text;
        std::string shown;
    } cases[] = {
        {3, true, "what; how", "notes/a b.txt:3: error: what; how"},
        {12, false, "blank line", "notes/a b.txt:12: warning: blank line"},
        {0, true, "nothing to import", "notes/a b.txt: error: nothing to import"},
    };
    for (const auto& c : cases) {
        const Finding finding = c.error ? Finding::errorAt(c.line, c.text) : Finding::warningAt(c.line, c.text);
        EXPECT_EQ(findingLine("notes/a b.txt", finding), c.shown);
    }
}

TEST(Mended, MakesOnlyTheMendsWithOneReading) {
    const struct {
        const char* name;
        std::string bytes;
        std::string mended;
        Lines changes;
    } cases[] = {
        {"nothing to mend", "a|1\nb|2", "a|1\nb|2", {}},
        {"line end after the last record", "a|1\nb|2\n", "a|1\nb|2", {"removed 1 line end after the last record"}},
        {"CR LF after the last record", "a|1\r\nb|2\r\n", "a|1\r\nb|2", {"removed 1 line end after the last record"}},
        {"blank lines after the last record", "a|1\n\n \n", "a|1", {"removed 3 line ends after the last record"}},
        {"blank lines", "\na|1\n\n\t\r\nb|2", "a|1\nb|2", {"removed 3 blank lines"}},
        {"byte-order mark", "\xEF\xBB\xBF" "a|1", "a|1", {"removed the byte-order mark"}},
        {"all at once", "\xEF\xBB\xBF" "a|1\n\nb|2\n",
         "a|1\nb|2", {"removed the byte-order mark", "removed 1 blank line", "removed 1 line end after the last record"}},
        {"a line without a bar stays", "a|1\nnote\nb", "a|1\nnote\nb", {}},
        {"a lone CR at the end stays", "a|1\r", "a|1\r", {}},
        {"only blank lines", "\n \n", "", {"removed 3 blank lines"}},
    };
    for (const auto& c : cases) {
        const Mend mend = mended(c.bytes);
        EXPECT_EQ(mend.bytes, c.mended) << c.name;
        EXPECT_EQ(mend.changes, c.changes) << c.name;
    }
}

// The hints that name a companion program name it by the command given.
TEST(FindingsIn, NameTheCompanionProgramsByTheCommandsGiven) {
    const CompanionCommands commands{"./build/brevlin-check", "'/opt/my apps/brevlin-import'", "'my list.txt'"};
    const struct {
        const char* name;
        std::string bytes;
        FindingKind kind;
        std::string hintEnd;
    } cases[] = {
        {"a line end after the last record", "a|1\n", FindingKind::LineEndAfterLastRecord,
         " or run ./build/brevlin-check --fix 'my list.txt'"},
        {"not UTF-8", "b\xE4r|bear", FindingKind::NotUtf8,
         "convert it with '/opt/my apps/brevlin-import' --encoding NAME"},
    };
    for (const auto& c : cases) {
        std::vector<Finding> findings;
        forEachFinding(c.bytes, [&findings](const Finding& finding) { findings.push_back(finding); }, commands);
        ASSERT_EQ(findings.size(), 1u) << c.name;
        EXPECT_EQ(findings[0].kind, c.kind) << c.name;
        const std::string& text = findings[0].text;
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), c.hintEnd.size())), c.hintEnd) << c.name;
    }
}

}  // namespace

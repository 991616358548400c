#include "import_report.h"

#include <gtest/gtest.h>

#include "described_findings.h"

namespace {

using Lines = std::vector<std::string>;

Finding lineBreak(size_t line) {
    return Finding::warningAt(line, "line break inside the term: joined on one line", FindingKind::ImportLineBreak);
}

Finding sameRecord(size_t line) {
    return Finding::warningAt(line, "the same record as on line 1: left out", FindingKind::ImportSameRecord);
}

std::vector<Finding> lineBreaksOn(size_t lines) {
    std::vector<Finding> findings;
    for (size_t line = 1; line <= lines; ++line) findings.push_back(lineBreak(line));
    return findings;
}

std::vector<Finding> wholeFileWarnings(size_t count) {
    std::vector<Finding> findings;
    for (size_t at = 0; at < count; ++at) findings.push_back(Finding::warningAt(0, "doubt " + std::to_string(at)));
    return findings;
}

std::vector<Finding> operator+(std::vector<Finding> first, const std::vector<Finding>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

}  // namespace

TEST(ImportReport, SaysAKindOnManyLinesOnceAndAScreenfulAtMost) {
    const Finding header = Finding::warningAt(1, "header row (a, b): left out; --no-header keeps it");
    const Finding nothing = Finding::errorAt(0, "no record with both a term and a definition: nothing to import");
    const struct {
        const char* name;
        std::vector<Finding> findings;
        bool notes;
        Lines said;
    } cases[] = {
        {"a kind on one line said as it is", {header, lineBreak(4), sameRecord(6)}, false,
         {"1 warning header row (a, b): left out; --no-header keeps it",
          "4 warning line break inside the term: joined on one line",
          "6 warning the same record as on line 1: left out"}},
        {"a kind on many lines said once, where it first stands, with the first five lines",
         std::vector<Finding>{header} + lineBreaksOn(7) + std::vector<Finding>{sameRecord(9)}, false,
         {"1 warning header row (a, b): left out; --no-header keeps it",
          "1 warning line breaks inside a field on 7 lines (1, 2, 3, 4, 5, ...): joined on one line",
          "9 warning the same record as on line 1: left out"}},
        {"two of a kind on one line count the line once", {lineBreak(3), lineBreak(3), lineBreak(5)}, false,
         {"3 warning line breaks inside a field on 2 lines (3, 5): joined on one line"}},
        {"the same kind on one line alone is said as it is", {lineBreak(3), lineBreak(3)}, false,
         {"3 warning line break inside the term: joined on one line",
          "3 warning line break inside the term: joined on one line"}},
        {"a package's notes", {sameRecord(2), sameRecord(3)}, true,
         {"2 warning the same record as an earlier one on 2 notes (2, 3): left out"}},
        {"past a screenful the warnings cut, the error kept, the cut said",
         wholeFileWarnings(25) + std::vector<Finding>{nothing}, false,
         [] {
             Lines said;
             for (size_t at = 0; at < 18; ++at) said.push_back("0 warning doubt " + std::to_string(at));
             said.push_back("0 error no record with both a term and a definition: nothing to import");
             said.push_back("0 warning 7 more findings not shown; --verbose shows every one");
             return said;
         }()},
        {"a screenful exactly is said whole", wholeFileWarnings(20), false,
         [] {
             Lines said;
             for (size_t at = 0; at < 20; ++at) said.push_back("0 warning doubt " + std::to_string(at));
             return said;
         }()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(described(summarizedFindings(c.findings, c.notes, kFindingsOnAScreen)), c.said) << c.name;
}

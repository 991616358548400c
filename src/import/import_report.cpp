#include "import_report.h"

#include <algorithm>
#include <map>

#include "counted.h"

namespace {

// A kind of finding said once for all its lines: what it is, and what
// was done.
struct Summary {
    FindingKind kind;
    const char* subject;
    const char* done;
};

const Summary kSummaries[] = {
    {FindingKind::ImportStrayBytes, "bytes that are not UTF-8, as the rest of the file is",
     "written as U+FFFD; mend the letters"},
    {FindingKind::ImportLineBreak, "line breaks inside a field", "joined on one line"},
    {FindingKind::ImportBlanksAtEnds, "blanks at an end of a field", "trimmed"},
    {FindingKind::ImportBarInTerm, "| in the term", "written as /"},
    {FindingKind::ImportEmptyRecord, "empty records", "left out"},
    {FindingKind::ImportEmptyTerm, "empty terms", "records left out"},
    {FindingKind::ImportEmptyDefinition, "empty definitions", "records left out"},
    {FindingKind::ImportSameRecord, "the same record as an earlier one", "left out"},
    {FindingKind::ImportSameTerm, "the same term as an earlier record, with another definition",
     "both kept; merge the two or tell the terms apart"},
    {FindingKind::ImportExtraFields, "more fields than the other rows have",
     "the fields beyond not in the list; quote a field that holds the separator"},
    {FindingKind::ImportTooFewColumns, "fewer columns than the record takes",
     "records left out; check the separator and --columns"},
    {FindingKind::ImportClozeOtherField, "cloze notes with text in their other field", "that text left out"},
    {FindingKind::ImportUnclosedQuote, "quotes opened and never closed",
     "read as ordinary characters, and the lines after them as rows"},
};

const Summary* summaryOf(FindingKind kind) {
    for (const Summary& summary : kSummaries)
        if (summary.kind == kind) return &summary;
    return nullptr;
}

// The first lines of a kind said: more only make the line longer.
constexpr size_t kLinesNamed = 5;

// The lines a kind stands on, each once.
struct Lines {
    size_t count = 0;
    std::vector<size_t> first;
};

std::string summaryText(const Summary& summary, const Lines& lines, bool notes) {
    std::string named;
    for (const size_t line : lines.first) named += (named.empty() ? "" : ", ") + std::to_string(line);
    if (lines.count > lines.first.size()) named += ", ...";
    return std::string(summary.subject) + " on " + counted(lines.count, notes ? "note" : "line") + " (" + named +
           "): " + summary.done;
}

std::map<FindingKind, Lines> linesByKind(const std::vector<Finding>& findings) {
    std::map<FindingKind, Lines> kinds;
    for (const Finding& finding : findings) {
        if (!summaryOf(finding.kind)) continue;
        Lines& lines = kinds[finding.kind];
        if (!lines.first.empty() && lines.first.back() == finding.line) continue;
        ++lines.count;
        if (lines.first.size() < kLinesNamed) lines.first.push_back(finding.line);
    }
    return kinds;
}

// Warnings past the limit cut, errors kept, and the cut said.
std::vector<Finding> withinLimit(std::vector<Finding> findings, size_t limit) {
    if (findings.size() <= limit) return findings;
    std::vector<Finding> shown;
    size_t warningsLeft = limit - 1 - std::min<size_t>(limit - 1, std::count_if(findings.begin(), findings.end(),
                                                                                [](const Finding& f) { return f.error; }));
    size_t cut = 0;
    for (Finding& finding : findings) {
        if (finding.error || warningsLeft > 0) {
            if (!finding.error) --warningsLeft;
            shown.push_back(std::move(finding));
        } else {
            ++cut;
        }
    }
    shown.push_back(Finding::warningAt(0, counted(cut, "more finding", "more findings") + " not shown; --verbose shows every one"));
    return shown;
}

}  // namespace

std::vector<Finding> summarizedFindings(const std::vector<Finding>& findings, bool notes, size_t limit) {
    const std::map<FindingKind, Lines> kinds = linesByKind(findings);
    std::vector<Finding> said;
    std::map<FindingKind, bool> summarized;
    for (const Finding& finding : findings) {
        const Summary* summary = summaryOf(finding.kind);
        const auto lines = kinds.find(finding.kind);
        if (!summary || lines->second.count < 2) {
            said.push_back(finding);
        } else if (!summarized[finding.kind]) {
            summarized[finding.kind] = true;
            said.push_back(Finding::warningAt(finding.line, summaryText(*summary, lines->second, notes), finding.kind));
        }
    }
    return withinLimit(std::move(said), limit);
}

namespace {

// Why rows were left out, after their count: "3 with an empty term".
const char* reasonText(LeftOutReason reason) {
    switch (reason) {
    case LeftOutReason::HeaderRow: return "header row";
    case LeftOutReason::TooFewColumns: return "with too few columns";
    case LeftOutReason::ColumnsWithoutText: return "with no text in the chosen columns";
    case LeftOutReason::EmptyRecord: return "empty";
    case LeftOutReason::EmptyTerm: return "with an empty term";
    case LeftOutReason::EmptyDefinition: return "with an empty definition";
    case LeftOutReason::SameRecord: return "repeating an earlier record";
    case LeftOutReason::ImageOcclusion: return "Image Occlusion";
    case LeftOutReason::UpdateNotice: return "Anki's notice to update it";
    case LeftOutReason::NoteTypeWithoutFields: return "of a note type without the chosen fields";
    case LeftOutReason::UnknownNoteType: return "of a note type the package does not describe";
    }
    return "";
}

// The reasons named in the closing line; the rest are counted together.
constexpr size_t kReasonsNamed = 3;

// "180 with no text in the chosen columns, 8 repeating an earlier record".
std::string reasons(const LeftOut& leftOut) {
    std::vector<LeftOutReason> given;
    for (size_t reason = 0; reason < kLeftOutReasons; ++reason)
        if (leftOut.rows[reason] > 0) given.push_back(static_cast<LeftOutReason>(reason));
    std::stable_sort(given.begin(), given.end(),
                     [&leftOut](LeftOutReason a, LeftOutReason b) { return leftOut.of(a) > leftOut.of(b); });
    std::string text;
    size_t others = 0;
    for (size_t at = 0; at < given.size(); ++at) {
        if (at >= kReasonsNamed) {
            others += leftOut.of(given[at]);
            continue;
        }
        text += (text.empty() ? "" : ", ") + std::to_string(leftOut.of(given[at])) + " " + reasonText(given[at]);
    }
    return others > 0 ? text + ", " + std::to_string(others) + " for other reasons" : text;
}

}  // namespace

std::string importedCounts(const Imported& imported, const std::string& output) {
    std::string text = counted(imported.rowsRead, imported.notes ? "note" : "row") + " read, " +
                       std::to_string(imported.rowsWritten) + " written to " + output;
    if (imported.records != imported.rowsWritten) text += " as " + counted(imported.records, "record");
    const size_t leftOut = imported.leftOut.total();
    text += ", " + std::to_string(leftOut) + " left out";
    return leftOut > 0 ? text + ": " + reasons(imported.leftOut) : text;
}

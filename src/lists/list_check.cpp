#include "list_check.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "blanks.h"
#include "caret_notation.h"
#include "counted.h"
#include "list_records.h"
#include "unicode_text.h"

namespace {

constexpr size_t kNone = std::string_view::npos;

std::string_view withoutByteOrderMark(const std::string& bytes) {
    return std::string_view(bytes).substr(byteOrderMarkLength(bytes));
}

bool isBlankLine(std::string_view text) {
    for (const char c : text)
        if (!isBlank(c)) return false;
    return true;
}

bool hasOuterBlanks(std::string_view part) { return !part.empty() && (isBlank(part.front()) || isBlank(part.back())); }

bool hasBar(const Line& line) { return line.text.find('|') != kNone; }

// The lines of a text and where its records' terms start: each at the
// start of the line after the previous record's line, lines without | being
// part of the term.
struct Outline {
    size_t lines = 0;
    size_t lastRecordLine = 0;        // the index of the last line that is not blank; lines if none
    std::string_view lastRecordText;  // that line's
    std::vector<size_t> termStarts;   // in line order
    size_t definitionsWithBar = 0;    // records whose definition holds a | of its own
};

Outline outlineOf(std::string_view text) {
    Outline outline;
    bool anyRecordLine = false;
    size_t termStart = 0;
    Line line;
    for (LineReader reader(text); reader.next(line); ++outline.lines) {
        if (!isBlankLine(line.text)) {
            outline.lastRecordLine = outline.lines;
            outline.lastRecordText = line.text;
            anyRecordLine = true;
        }
        if (!hasBar(line)) continue;
        if (line.text.find('|', line.text.find('|') + 1) != kNone) ++outline.definitionsWithBar;
        outline.termStarts.push_back(termStart);
        termStart = line.start + line.text.size() + line.ending.size();
    }
    if (!anyRecordLine) outline.lastRecordLine = outline.lines;
    return outline;
}

// Whether the list loads once --fix has mended it: its last line that is
// not blank, which --fix makes the end of the file, holds a | with a
// definition after it.
bool loadsOnceMended(const Outline& outline) {
    const size_t bar = outline.lastRecordText.find('|');
    return bar != kNone && bar + 1 < outline.lastRecordText.size();
}

// Compares texts as the loader holds them, each CR LF folded into a line
// feed: a term joined from lines may hold line ends of either kind.
int compareFolded(std::string_view a, std::string_view b) {
    if (a.find('\r') == kNone && b.find('\r') == kNone) return a.compare(b);
    const auto next = [](std::string_view text, size_t& at) {
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        return static_cast<unsigned char>(text[at++]);
    };
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const unsigned char x = next(a, i);
        const unsigned char y = next(b, j);
        if (x != y) return x < y ? -1 : 1;
    }
    return (i < a.size() ? 1 : 0) - (j < b.size() ? 1 : 0);
}

std::string_view termAt(std::string_view text, size_t start) { return text.substr(start, text.find('|', start) - start); }

std::string_view definitionAt(std::string_view text, size_t start) {
    Line line;
    LineReader(text.substr(text.find('|', start) + 1)).next(line);
    return line.text;
}

// A record whose term an earlier record has, with another definition.
struct Repeat {
    size_t termStart;
    size_t firstTermStart;  // the earlier record's
};

// A term's hash over its bytes as the loader holds them (CR LF folded when
// the list holds a CR), so that equal terms hash alike. FNV-1a.
uint64_t termHash(std::string_view term, bool foldCrLf) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < term.size(); ++i) {
        if (foldCrLf && term[i] == '\r' && i + 1 < term.size() && term[i + 1] == '\n') continue;
        hash = (hash ^ static_cast<unsigned char>(term[i])) * 1099511628211ull;
    }
    return hash;
}

// The repeats, in line order. Each term is looked up in an open-addressed
// table of record numbers, four bytes a slot: a fraction of the list's own
// size, where a map of strings would cost many times it.
std::vector<Repeat> repeatsWithOtherDefinitions(std::string_view text, const std::vector<size_t>& termStarts) {
    const bool foldCrLf = text.find('\r') != kNone;
    const auto same = [foldCrLf](std::string_view x, std::string_view y) {
        return foldCrLf ? compareFolded(x, y) == 0 : x == y;
    };
    size_t slots = 16;
    while (slots < 2 * termStarts.size()) slots *= 2;
    constexpr uint32_t kEmpty = UINT32_MAX;
    std::vector<uint32_t> firstWithTerm(slots, kEmpty);
    std::vector<Repeat> repeats;
    for (size_t record = 0; record < termStarts.size(); ++record) {
        const std::string_view term = termAt(text, termStarts[record]);
        size_t slot = termHash(term, foldCrLf) & (slots - 1);
        while (firstWithTerm[slot] != kEmpty && !same(termAt(text, termStarts[firstWithTerm[slot]]), term))
            slot = (slot + 1) & (slots - 1);
        if (firstWithTerm[slot] == kEmpty) {
            firstWithTerm[slot] = static_cast<uint32_t>(record);
            continue;
        }
        const size_t first = termStarts[firstWithTerm[slot]];
        if (definitionAt(text, termStarts[record]) != definitionAt(text, first))
            repeats.push_back({termStarts[record], first});
    }
    return repeats;
}

// Where the first byte stands that a terminal takes as control rather than
// text; npos when there is none. A line holds no line feed.
size_t firstControlCharacter(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (isControlByte(text[i])) return i;
    return std::string_view::npos;
}

std::string hexByte(unsigned char byte) {
    const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[byte >> 4] + digits[byte & 0xF];
}

const char kMustMatchBlanks[] = ": answers must match them; delete them unless meant";

bool refusesTheList(FindingKind kind) {
    switch (kind) {
    case FindingKind::EmptyFile:
    case FindingKind::NoRecords:
    case FindingKind::LastRecordWithoutBar:
    case FindingKind::LastRecordWithoutDefinition:
    case FindingKind::LineEndAfterLastRecord: return true;
    default: return false;
    }
}

// Walks the lines in order, telling each finding as soon as it is known.
class Checker {
public:
    Checker(std::vector<Repeat> repeats, size_t definitionsWithBar, bool fixMends, const FindingSink& found,
            const std::string& importCommand)
        : repeats_(std::move(repeats)),
          found_(found),
          importCommand_(importCommand),
          fixMends_(fixMends),
          definitionsWithBar_(definitionsWithBar) {
        for (const Repeat& repeat : repeats_) firstTermStarts_.push_back(repeat.firstTermStart);
        std::sort(firstTermStarts_.begin(), firstTermStarts_.end());
        firstTermStarts_.erase(std::unique(firstTermStarts_.begin(), firstTermStarts_.end()), firstTermStarts_.end());
        firstLines_.resize(firstTermStarts_.size());
    }

    void checkJoiningLine(size_t number, const Line& line, bool last) {
        if (last) {
            add(number, FindingKind::LastRecordWithoutBar, "; write it as term|definition");
        } else if (isBlankLine(line.text)) {
            add(number, FindingKind::BlankLine,
                std::string(": it joins the term of the next record; delete it") + (fixMends_ ? " (--fix does)" : ""),
                fixMends_);
        } else {
            add(number, FindingKind::LineWithoutBar,
                ": it joins the term of the next record; write it as term|definition, or join it to the line above");
        }
        checkControlCharacters(number, line.text);
        checkEncoding(number, line.text);
        termJoined_ = true;
    }

    void checkRecord(size_t number, const Line& line, bool last) {
        const std::string_view text = line.text;
        const size_t bar = text.find('|');
        const std::string_view definition = text.substr(bar + 1);
        if (!termJoined_ && bar == 0) add(number, FindingKind::EmptyTerm, "; write the term before |");
        if (hasOuterBlanks(text.substr(0, bar)))
            add(number, FindingKind::BlanksAroundTerm, kMustMatchBlanks);
        if (last && definition.empty())
            add(number, FindingKind::LastRecordWithoutDefinition, "; write it after |");
        if (hasOuterBlanks(definition)) add(number, FindingKind::BlanksAroundDefinition, kMustMatchBlanks);
        if (definition.find('|') != std::string_view::npos && !barReported_) {
            add(number, FindingKind::BarInDefinition,
                " (" + counted(definitionsWithBar_, "record") +
                    ", the first here); Brevlin shows it as written; if two records run together, put a line end "
                    "between them");
            barReported_ = true;
        }
        checkControlCharacters(number, text);
        checkEncoding(number, text);
        checkRepeatedTerm(number);
        termJoined_ = false;
        termStart_ = line.start + line.text.size() + line.ending.size();
    }

private:
    void add(size_t line, FindingKind kind, const std::string& rest, bool fixMends = false) {
        found_(Finding::checked(line, kind, rest, fixMends));
    }

    // Once a list: any single-byte code page loads, but letters typed at a
    // UTF-8 terminal match none of its letters beyond ASCII.
    void checkEncoding(size_t number, std::string_view text) {
        if (encodingReported_ || firstNonUtf8(text) == std::string_view::npos) return;
        add(number, FindingKind::NotUtf8,
            ": Brevlin shows its bytes as they are, and letters typed at a UTF-8 terminal will not match them; "
            "convert it with " + importCommand_ + " --encoding NAME");
        encodingReported_ = true;
    }

    void checkControlCharacters(size_t number, std::string_view text) {
        const size_t at = firstControlCharacter(text);
        if (at != std::string_view::npos)
            add(number, FindingKind::ControlCharacter,
                " " + hexByte(static_cast<unsigned char>(text[at])) + "; nobody can type it in an answer, delete it");
    }

    // The record whose term starts at termStart_ has its line at number.
    void checkRepeatedTerm(size_t number) {
        const auto first = std::lower_bound(firstTermStarts_.begin(), firstTermStarts_.end(), termStart_);
        if (first != firstTermStarts_.end() && *first == termStart_)
            firstLines_[static_cast<size_t>(first - firstTermStarts_.begin())] = number;
        if (nextRepeat_ == repeats_.size() || repeats_[nextRepeat_].termStart != termStart_) return;
        const auto earlier = std::lower_bound(firstTermStarts_.begin(), firstTermStarts_.end(),
                                              repeats_[nextRepeat_++].firstTermStart);
        add(number, FindingKind::RepeatedTerm,
            " as on line " + std::to_string(firstLines_[static_cast<size_t>(earlier - firstTermStarts_.begin())]) +
                ", with another definition; merge the two or tell the terms apart");
    }

    std::vector<Repeat> repeats_;
    size_t nextRepeat_ = 0;
    std::vector<size_t> firstTermStarts_;  // of the records that repeats repeat, sorted
    std::vector<size_t> firstLines_;       // their lines, known once passed
    const FindingSink& found_;
    const std::string& importCommand_;  // brevlin-import as typed here
    const bool fixMends_;      // whether --fix makes the list one that loads, and is worth advising
    size_t termStart_ = 0;     // where the current record's term starts
    const size_t definitionsWithBar_;
    bool termJoined_ = false;        // lines without | joined the current record's term
    bool barReported_ = false;       // a | in a definition is told once a list
    bool encodingReported_ = false;  // and so are bytes that are no UTF-8
};

}  // namespace

std::string findingSubject(FindingKind kind) {
    switch (kind) {
    case FindingKind::Import:
    case FindingKind::ImportColumnsWithoutText:
    case FindingKind::ImportColumnsChosen:
    case FindingKind::ImportStrayBytes:
    case FindingKind::ImportLineBreak:
    case FindingKind::ImportBlanksAtEnds:
    case FindingKind::ImportBarInTerm:
    case FindingKind::ImportEmptyRecord:
    case FindingKind::ImportEmptyTerm:
    case FindingKind::ImportEmptyDefinition:
    case FindingKind::ImportSameRecord:
    case FindingKind::ImportSameTerm:
    case FindingKind::ImportExtraFields:
    case FindingKind::ImportTooFewColumns:
    case FindingKind::ImportClozeOtherField:
    case FindingKind::ImportUnclosedQuote: break;  // an import's, told by their text
    case FindingKind::EmptyFile: return "the file is empty";
    case FindingKind::NoRecords: return "no records, only blank lines";
    case FindingKind::LastRecordWithoutBar: return "the last record has no |";
    case FindingKind::LastRecordWithoutDefinition: return "the last record has no definition";
    case FindingKind::LineEndAfterLastRecord: return "line end after the last record";
    case FindingKind::BlankLine: return "blank line";
    case FindingKind::LineWithoutBar: return "no | in this line";
    case FindingKind::EmptyTerm: return "empty term";
    case FindingKind::BlanksAroundTerm: return "blanks at an end of the term";
    case FindingKind::BlanksAroundDefinition: return "blanks at an end of the definition";
    case FindingKind::BarInDefinition: return "the definition holds |";
    case FindingKind::ControlCharacter: return "control character";
    case FindingKind::NotUtf8: return "not UTF-8 from this line on";
    case FindingKind::RepeatedTerm: return "the same term";
    }
    return "";
}

Finding Finding::errorAt(size_t line, std::string text, FindingKind kind) {
    return {line, true, std::move(text), kind, false};
}

Finding Finding::warningAt(size_t line, std::string text, FindingKind kind) {
    return {line, false, std::move(text), kind, false};
}

Finding Finding::checked(size_t line, FindingKind kind, const std::string& rest, bool fixMends) {
    return {line, refusesTheList(kind), findingSubject(kind) + rest, kind, fixMends};
}

std::string findingLine(const std::string& file, const Finding& finding) {
    return file + (finding.line > 0 ? ":" + std::to_string(finding.line) : "") +
           (finding.error ? ": error: " : ": warning: ") + finding.text;
}

Finding unreadFinding(ListRead outcome) {
    switch (outcome) {
    case ListRead::Missing: return Finding::errorAt(0, "no such file; check the name and the folder");
    case ListRead::NotRegular:
        return Finding::errorAt(0, "not a regular file (a folder, a FIFO or a device); name a text file");
    case ListRead::TooLarge: return Finding::errorAt(0, "too large for memory; split it into smaller lists");
    default: return Finding::errorAt(0, "cannot be read; check its permission bits");
    }
}

namespace {

// The list as the last word of a command, after a blank.
std::string listWord(const CompanionCommands& commands) { return commands.list.empty() ? "" : " " + commands.list; }

}  // namespace

void forEachFinding(const std::string& bytes, const FindingSink& found, const CompanionCommands& commands) {
    const std::string_view text = withoutByteOrderMark(bytes);
    Outline outline = outlineOf(text);
    const size_t last = outline.lastRecordLine;
    if (last == outline.lines) {
        found(Finding::checked(1, text.empty() ? FindingKind::EmptyFile : FindingKind::NoRecords,
                               "; write one term|definition record per line", false));
        return;
    }
    const bool fixMends = loadsOnceMended(outline);
    Checker checker(repeatsWithOtherDefinitions(text, std::move(outline.termStarts)), outline.definitionsWithBar,
                    fixMends, found, commands.import);
    LineReader reader(text);
    Line line;
    for (size_t i = 0; i <= last && reader.next(line); ++i) {
        if (hasBar(line)) checker.checkRecord(i + 1, line, i == last);
        else checker.checkJoiningLine(i + 1, line, i == last);
    }
    if (last + 1 < outline.lines)
        found(
            Finding::checked(last + 1, FindingKind::LineEndAfterLastRecord,
                             std::string(": it makes one more, empty record; save without a final line end (vim: :set "
                                         "nofixeol noeol)") +
                                 (fixMends ? " or run " + commands.check + " --fix" + listWord(commands) : ""),
                             fixMends));
}

Mend mended(const std::string& bytes) {
    Mend mend;
    const std::string_view text = withoutByteOrderMark(bytes);
    if (text.size() != bytes.size()) mend.changes.push_back("removed the byte-order mark");
    const Outline outline = outlineOf(text);
    const size_t last = outline.lastRecordLine;
    size_t blankLines = 0;
    LineReader reader(text);
    Line line;
    for (size_t i = 0; i <= last && reader.next(line); ++i) {
        if (isBlankLine(line.text)) {
            ++blankLines;
            continue;
        }
        mend.bytes.append(line.text);
        if (i != last) mend.bytes.append(line.ending);
    }
    if (blankLines > 0) mend.changes.push_back("removed " + counted(blankLines, "blank line"));
    if (last + 1 < outline.lines)
        mend.changes.push_back("removed " + counted(outline.lines - 1 - last, "line end") + " after the last record");
    return mend;
}

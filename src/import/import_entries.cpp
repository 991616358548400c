#include "import_entries.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "blanks.h"
#include "counted.h"
#include "large_buffers.h"

namespace {

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

void warn(std::vector<Finding>& findings, size_t line, FindingKind kind, std::string text) {
    findings.push_back(Finding::warningAt(line, std::move(text), kind));
}

// Each run of line breaks, with the blanks around it, becomes one blank;
// at either end of the field, nothing. False, and joined untouched, when
// the field has no line break.
bool joinLines(std::string_view field, std::string& joined) {
    if (std::none_of(field.begin(), field.end(), isLineBreak)) return false;
    joined.clear();
    for (size_t at = 0; at < field.size();) {
        if (!isLineBreak(field[at])) {
            joined += field[at++];
            continue;
        }
        while (!joined.empty() && isBlank(joined.back())) joined.pop_back();
        while (at < field.size() && (isLineBreak(field[at]) || isBlank(field[at]))) ++at;
        if (!joined.empty() && at < field.size()) joined += ' ';
    }
    return true;
}

// Blanks, and the zero-width no-break space that is a byte-order mark out
// of place, at either end of the field.
bool trim(std::string_view& field) {
    static constexpr std::string_view kInvisible = "\xEF\xBB\xBF";
    const size_t size = field.size();
    while (!field.empty() && isBlank(field.back())) field.remove_suffix(1);
    for (;;) {
        if (!field.empty() && isBlank(field.front())) field.remove_prefix(1);
        else if (field.substr(0, kInvisible.size()) == kInvisible) field.remove_prefix(kInvisible.size());
        else break;
    }
    return field.size() != size;
}

// The bytes that may start a mend inside a field: a blank (when another
// follows), a line break, and what may start a reference.
struct MendStarts {
    bool byByte[256] = {};
    constexpr MendStarts() {
        for (const char c : {' ', '\t', '\n', '\r', '[', '<', '&'}) byByte[static_cast<unsigned char>(c)] = true;
    }
};
constexpr MendStarts kMendStarts;

// Whether the field may need more than its ends trimmed: told in one
// pass of a lookup a byte, as a million fields need nothing.
bool mayNeedMending(std::string_view field) {
    for (size_t at = 0; at < field.size(); ++at) {
        const char c = field[at];
        if (!kMendStarts.byByte[static_cast<unsigned char>(c)]) continue;
        if (!isBlank(c) || (at + 1 < field.size() && isBlank(field[at + 1]))) return true;
    }
    return false;
}

// Each run of blanks inside the field made one blank, into single; false,
// and single untouched, where it has none.
bool singleBlanks(std::string_view field, std::string& single) {
    const auto runAt = [&field](size_t at) { return isBlank(field[at]) && isBlank(field[at + 1]); };
    size_t at = 0;
    while (at + 1 < field.size() && !runAt(at)) ++at;
    if (at + 1 >= field.size()) return false;
    single.assign(field.substr(0, at));
    for (; at < field.size(); ++at) {
        if (!isBlank(field[at])) single += field[at];
        else if (single.empty() || single.back() != ' ') single += ' ';
    }
    return true;
}

// A term holds no |, so that the first one of a record ends it.
bool replaceBars(std::string& term) {
    bool changed = false;
    for (char& c : term)
        if (c == '|') {
            c = '/';
            changed = true;
        }
    return changed;
}

// Why the entry is left out for a part it lacks; none when it lacks none.
std::optional<LeftOutReason> lackedPart(size_t line, std::string_view term, std::string_view definition,
                                        std::vector<Finding>& findings) {
    if (term.empty() && definition.empty()) {
        warn(findings, line, FindingKind::ImportEmptyRecord, "empty record: left out");
        return LeftOutReason::EmptyRecord;
    }
    if (term.empty()) {
        warn(findings, line, FindingKind::ImportEmptyTerm, "empty term: record left out");
        return LeftOutReason::EmptyTerm;
    }
    if (definition.empty()) {
        warn(findings, line, FindingKind::ImportEmptyDefinition, "empty definition: record left out");
        return LeftOutReason::EmptyDefinition;
    }
    return std::nullopt;
}

size_t tableSizeFor(size_t records) {
    size_t size = 2;
    while (size < 2 * records) size *= 2;
    return size;
}

}  // namespace

size_t LeftOut::total() const {
    size_t all = 0;
    for (const size_t count : rows) all += count;
    return all;
}

LeftOut& LeftOut::operator+=(const LeftOut& other) {
    for (size_t reason = 0; reason < kLeftOutReasons; ++reason) rows[reason] += other.rows[reason];
    return *this;
}

ListMaker::ListMaker(std::vector<Finding>& findings, size_t expectedRecords, std::string& text)
    : findings_(findings), text_(text) {
    kept_.reserve(expectedRecords);
    preferHugePages(kept_.data(), expectedRecords * sizeof(KeptRecord));
    makeRoomForTerms(expectedRecords);
}

std::string_view ListMaker::list() const {
    return inText_ ? std::string_view(text_).substr(0, written_) : std::string_view(ownList_);
}

std::string_view ListMaker::termOf(size_t record) const {
    const std::string_view rest = list().substr(kept_[record].start);
    return rest.substr(0, rest.find('|'));
}

std::string_view ListMaker::definitionOf(size_t record) const {
    const size_t start = kept_[record].start + termOf(record).size() + 1;
    const size_t end = record + 1 < kept_.size() ? kept_[record + 1].start - 1 : list().size();
    return list().substr(start, end - start);
}

// Where the term stands in the table, or would stand. Its hash's high bits
// are compared before its text, which lies elsewhere in memory.
ListMaker::TermSlot& ListMaker::slotOfTerm(std::string_view term, size_t hash) {
    const auto check = static_cast<uint32_t>(hash >> 32);
    const size_t mask = firstWithTerm_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        TermSlot& slot = firstWithTerm_[at];
        if (slot.record == 0) {
            slot.check = check;
            return slot;
        }
        if (slot.check == check && termOf(slot.record - 1) == term) return slot;
    }
}

void ListMaker::makeRoomForTerms(size_t records) {
    if (records >= UINT32_MAX) throw std::length_error("more records than a list can number");
    if (2 * records <= firstWithTerm_.size()) return;
    const size_t size = tableSizeFor(records);
    std::vector<TermSlot> table;
    table.reserve(size);
    preferHugePages(table.data(), size * sizeof(TermSlot));
    table.resize(size);
    firstWithTerm_ = std::move(table);
    for (size_t record = 0; record < kept_.size(); ++record) {
        const std::string_view term = termOf(record);
        TermSlot& slot = slotOfTerm(term, std::hash<std::string_view>{}(term));
        if (slot.record == 0) slot.record = static_cast<uint32_t>(record + 1);
    }
}

// The reader has passed the end of each field it hands on that lies in
// the text.
void ListMaker::noteReaderPassed(std::string_view field) {
    const char* const start = text_.data();
    const std::less_equal<const char*> notAfter;
    if (notAfter(start, field.data()) && notAfter(field.data(), start + text_.size()))
        readerPassed_ = std::max(readerPassed_, static_cast<size_t>(field.data() - start) + field.size());
}

// The field without the references a list cannot hold, with its line
// breaks joined, its ends trimmed and its runs of blanks made one.
std::string_view ListMaker::mendedField(std::string_view field, const char* name, size_t line) {
    const bool inside = mayNeedMending(field);
    if (inside && withoutReferences(field, plain_, references_)) field = plain_;
    if (inside && joinLines(field, joined_)) {
        field = joined_;
        warn(findings_, line, FindingKind::ImportLineBreak,
             std::string("line break inside the ") + name + ": joined on one line");
    }
    if (trim(field))
        warn(findings_, line, FindingKind::ImportBlanksAtEnds, std::string("blanks at an end of the ") + name + ": trimmed");
    if (inside && singleBlanks(field, single_)) {
        field = single_;
        if (fieldsWithBlankRuns_++ == 0) firstBlankRunLine_ = line;
    }
    return field;
}

void ListMaker::add(size_t line, std::string_view term, std::string_view definition, bool ofRowBefore) {
    // The oldest is settled before the new entry's fields count as passed:
    // its record may take the text up to the fields handed on before, never
    // these, which are yet to be copied.
    if (waiting_ == kLookAhead) settle(pending_[firstWaiting_++ % kLookAhead]), --waiting_;
    noteReaderPassed(term);
    noteReaderPassed(definition);
    // Copied, as the caller's texts may be gone when the entry is settled.
    Pending& entry = pending_[(firstWaiting_ + waiting_) % kLookAhead];
    entry.line = line;
    entry.ofRowBefore = ofRowBefore;
    entry.term.assign(mendedField(term, "term", line));
    if (replaceBars(entry.term)) warn(findings_, line, FindingKind::ImportBarInTerm, "| in the term: written as /");
    entry.definition.assign(mendedField(definition, "definition", line));
    // Waits too, so that its row is counted in order.
    entry.lacking = lackedPart(line, entry.term, entry.definition, findings_);
    entry.hash = std::hash<std::string_view>{}(entry.term);
    if (!entry.lacking) prefetch(&firstWithTerm_[entry.hash & (firstWithTerm_.size() - 1)]);
    ++waiting_;
}

// A row counts once its last entry is settled: written, or left out.
void ListMaker::tally(const Pending& entry, std::optional<LeftOutReason> reason) {
    if (!entry.ofRowBefore) closeRow();
    rowOpen_ = true;
    if (reason) rowReason_ = *reason;
    else rowKept_ = true;
}

void ListMaker::closeRow() {
    if (!rowOpen_) return;
    if (rowKept_) ++rowsWritten_;
    else leftOut_.add(rowReason_);
    rowOpen_ = rowKept_ = false;
}

void ListMaker::settle(const Pending& entry) {
    if (entry.lacking) {
        tally(entry, entry.lacking);
        return;
    }
    makeRoomForTerms(kept_.size() + 1);
    TermSlot& slot = slotOfTerm(entry.term, entry.hash);
    if (slot.record != 0) {
        const size_t first = slot.record - 1;
        const std::string firstLine = std::to_string(kept_[first].line);
        if (definitionOf(first) == entry.definition) {
            warn(findings_, entry.line, FindingKind::ImportSameRecord,
                 "the same record as on line " + firstLine + ": left out");
            tally(entry, LeftOutReason::SameRecord);
            return;
        }
        warn(findings_, entry.line, FindingKind::ImportSameTerm,
             "the same term as on line " + firstLine + ", with another definition: both kept; merge the two or "
             "tell the terms apart");
    } else {
        slot.record = static_cast<uint32_t>(kept_.size() + 1);
    }
    if (entry.definition.find('|') != std::string_view::npos && barredDefinitions_++ == 0) firstBarredLine_ = entry.line;
    const size_t start = kept_.empty() ? 0 : list().size() + 1;
    kept_.push_back({start, entry.line});
    write(entry.term, entry.definition);
    tally(entry, std::nullopt);
}

// The record goes over the text where the reader has passed it, else, from
// then on, into a list of its own.
void ListMaker::write(std::string_view term, std::string_view definition) {
    const size_t length = (written_ > 0 ? 1 : 0) + term.size() + 1 + definition.size();
    if (inText_ && written_ + length > readerPassed_) {
        ownList_.reserve(text_.size());
        preferHugePages(ownList_.data(), text_.size());
        ownList_.assign(text_, 0, written_);
        inText_ = false;
    }
    if (!inText_) {
        if (!ownList_.empty()) ownList_ += '\n';
        ownList_.append(term).append(1, '|').append(definition);
        return;
    }
    char* out = text_.data() + written_;
    if (written_ > 0) *out++ = '\n';
    out = std::copy(term.begin(), term.end(), out);
    *out++ = '|';
    std::copy(definition.begin(), definition.end(), out);
    written_ += length;
}

std::string ListMaker::finished() {
    readerPassed_ = text_.size();  // the reader is done
    for (; waiting_ > 0; --waiting_) settle(pending_[firstWaiting_++ % kLookAhead]);
    closeRow();
    // Said once for the file, each of them.
    if (references_.media > 0) warn(findings_, 0, FindingKind::Import, mediaRemovedText(references_.media));
    if (references_.noBreakSpaces > 0)
        warn(findings_, 0, FindingKind::Import,
             counted(references_.noBreakSpaces, "&nbsp;", "&nbsp;s") + " written as a blank");
    if (fieldsWithBlankRuns_ > 0)
        warn(findings_, 0, FindingKind::Import,
             "runs of blanks inside " + counted(fieldsWithBlankRuns_, "field") + ", the first on line " +
                 std::to_string(firstBlankRunLine_) + ": made one blank, as an answer is typed");
    if (barredDefinitions_ > 0)
        warn(findings_, firstBarredLine_, FindingKind::Import,
             "the definition holds | (" + std::to_string(barredDefinitions_) +
                 (barredDefinitions_ == 1 ? " record" : " records") + ", the first here): kept; Brevlin shows it as written");
    if (!inText_) return std::move(ownList_);
    text_.resize(written_);
    return std::move(text_);
}

// What an import makes of another program's rows: term and definition pairs
// mended into what a Brevlin record can hold, each mend reported in the
// checker's finding form, and appended to the list's bytes as they come.
// Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "html_text.h"
#include "list_check.h"

struct Entry {
    size_t line = 0;  // where it stands in the input, from 1
    std::string term;
    std::string definition;
};

// The columns that hold term and definition, from 0.
struct Columns {
    size_t term = 0;
    size_t definition = 1;
};

// Where a reader hands on each entry it finds, as it finds it; a row may
// give several (a cloze note, one a card), each after the first ofRowBefore.
using EntryVisitor =
    std::function<void(size_t line, std::string_view term, std::string_view definition, bool ofRowBefore)>;

// Why a row (a note, a KVTML entry) gave no record.
enum class LeftOutReason {
    HeaderRow,
    TooFewColumns,
    ColumnsWithoutText,  // the chosen columns, empty in most rows, are empty in this one
    EmptyRecord,
    EmptyTerm,
    EmptyDefinition,
    SameRecord,  // an earlier record, exactly
    ImageOcclusion,
    UpdateNotice,  // Anki's notice to update Anki
    NoteTypeWithoutFields,
    UnknownNoteType,
};
constexpr size_t kLeftOutReasons = static_cast<size_t>(LeftOutReason::UnknownNoteType) + 1;

// The rows left out, by reason.
struct LeftOut {
    size_t rows[kLeftOutReasons] = {};

    void add(LeftOutReason reason, size_t count = 1) { rows[static_cast<size_t>(reason)] += count; }
    size_t of(LeftOutReason reason) const { return rows[static_cast<size_t>(reason)]; }
    size_t total() const;
    LeftOut& operator+=(const LeftOut& other);
};

// How many of a file's rows (notes, KVTML entries) a reader read and left
// out, each of those reported.
struct SourceCounts {
    size_t rows = 0;
    LeftOut leftOut;
    std::optional<Columns> columns;  // the rows' columns the entries came from, where the rows have columns
};

// The list, made one entry at a time: sound and image references removed,
// &nbsp; a blank, line breaks inside a field joined with a blank, blanks at
// either end trimmed, runs of blanks made one, a | in a term written as /,
// entries with an empty term or definition left out, and an entry that
// repeats an earlier one left out; each mend is reported. A row is written
// when one of its entries is, else left out for the last one's reason. The list is term|
// definition records, one a line, no line end after the last.
//
// The list is written over the text the entries are read from, behind the
// reader, for as long as the entries come from that text in order and no
// record outgrows the text it was read from, as with spreadsheet rows: an
// import then holds its input and little more. From the first entry that
// does not, the list is written into a string of its own. The reader must
// not read the text behind the last entry it handed on.
class ListMaker {
public:
    // The records expected make room once: millions grown step by step
    // would hold about twice themselves at each step.
    ListMaker(std::vector<Finding>& findings, size_t expectedRecords, std::string& text);

    void add(size_t line, std::string_view term, std::string_view definition, bool ofRowBefore);

    // The list's bytes, once every entry is added; a | kept in definitions
    // is reported once, as brevlin-check tells it.
    std::string finished();

    // Once finished.
    size_t records() const { return kept_.size(); }
    size_t rowsWritten() const { return rowsWritten_; }
    const LeftOut& leftOut() const { return leftOut_; }

private:
    struct KeptRecord {
        size_t start;  // in the list
        size_t line;
    };

    // An entry mended and waiting to be looked up among the terms, which
    // it is a few entries later: its place in the table is fetched from
    // memory meanwhile, and a million lookups do not each wait for it.
    struct Pending {
        size_t line = 0;
        bool ofRowBefore = false;
        std::optional<LeftOutReason> lacking;  // left out for a part it lacks
        std::string term;
        std::string definition;
        size_t hash = 0;  // the term's
    };
    static constexpr size_t kLookAhead = 8;

    struct TermSlot {
        uint32_t record = 0;  // the first with the term, plus one; 0: an empty slot
        uint32_t check = 0;   // high bits of the term's hash
    };

    std::string_view mendedField(std::string_view field, const char* name, size_t line);
    std::string_view list() const;
    void noteReaderPassed(std::string_view field);
    void write(std::string_view term, std::string_view definition);
    std::string_view termOf(size_t record) const;
    std::string_view definitionOf(size_t record) const;
    TermSlot& slotOfTerm(std::string_view term, size_t hash);
    void settle(const Pending& entry);
    void makeRoomForTerms(size_t records);
    void tally(const Pending& entry, std::optional<LeftOutReason> reason);
    void closeRow();

    std::vector<Finding>& findings_;
    std::string& text_;
    bool inText_ = true;
    size_t written_ = 0;       // the list's bytes in the text
    size_t readerPassed_ = 0;  // in the text: nothing before it is read again
    std::string ownList_;      // the list, once it is no longer in the text
    std::vector<KeptRecord> kept_;
    // Each term's first record, in a flat table at least twice as long as
    // the records and a power of two: one record of a million is looked up a
    // million times.
    std::vector<TermSlot> firstWithTerm_;
    LeftOut leftOut_;
    size_t rowsWritten_ = 0;
    bool rowOpen_ = false;  // the row of the entries settled last, yet to be counted
    bool rowKept_ = false;  // an entry of it written
    LeftOutReason rowReason_ = LeftOutReason::EmptyRecord;  // else why
    size_t barredDefinitions_ = 0;
    size_t firstBarredLine_ = 0;
    References references_;  // removed and replaced, in every field
    size_t fieldsWithBlankRuns_ = 0;
    size_t firstBlankRunLine_ = 0;
    // A field as each mend leaves it, where it changes it.
    std::string plain_;   // its sound and image references removed
    std::string joined_;  // its line breaks joined
    std::string single_;  // its runs of blanks made one
    Pending pending_[kLookAhead];
    size_t firstWaiting_ = 0;  // counts on, taken modulo kLookAhead
    size_t waiting_ = 0;
};

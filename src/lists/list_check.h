// Why a vocabulary list is refused, or loads other than meant: findings by
// line, read from the list's bytes by the loader's own rules, and the mends
// that have one sound reading. Pure: no files, no console.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "list_file.h"

// What a finding is about. The checker's findings name their kind, and so
// do an import's that may stand on many lines; an import's others are told
// by their text alone.
enum class FindingKind {
    Import,
    ImportColumnsWithoutText,  // an import's chosen columns are empty or missing in most rows
    ImportColumnsChosen,       // the columns an import took, told by what they hold
    // an import's mends and doubts of a line, which many lines of a file may share
    ImportStrayBytes,
    ImportLineBreak,
    ImportBlanksAtEnds,
    ImportBarInTerm,
    ImportEmptyRecord,
    ImportEmptyTerm,
    ImportEmptyDefinition,
    ImportSameRecord,
    ImportSameTerm,
    ImportExtraFields,
    ImportTooFewColumns,
    ImportClozeOtherField,
    ImportUnclosedQuote,
    // errors: why Brevlin refuses the list
    EmptyFile,
    NoRecords,
    LastRecordWithoutBar,
    LastRecordWithoutDefinition,
    LineEndAfterLastRecord,
    // warnings: the list loads, but probably not as meant
    BlankLine,
    LineWithoutBar,
    EmptyTerm,
    BlanksAroundTerm,
    BlanksAroundDefinition,
    BarInDefinition,
    ControlCharacter,
    NotUtf8,
    RepeatedTerm,
};

struct Finding {
    size_t line = 0;     // from 1; 0 for the whole file
    bool error = false;  // an error refuses the list; a warning does not
    std::string text;    // what is wrong, then a hint of the mend
    FindingKind kind = FindingKind::Import;
    bool fixMends = false;  // brevlin-check --fix mends it, and the list then loads

    // An import's findings: an error when nothing could be imported, a
    // warning for each mend and doubt.
    static Finding errorAt(size_t line, std::string text, FindingKind kind = FindingKind::Import);
    static Finding warningAt(size_t line, std::string text, FindingKind kind = FindingKind::Import);
    // The checker's: its kind's subject, then the rest of its text; an error
    // exactly where the kind refuses the list.
    static Finding checked(size_t line, FindingKind kind, const std::string& rest, bool fixMends);
};

// What a finding of this kind is about, as its text starts: "blank line".
std::string findingSubject(FindingKind kind);

// The finding as editors jump to it: "FILE:LINE: error: TEXT" or
// "FILE:LINE: warning: TEXT", without ":LINE" for the whole file, and no
// line end.
std::string findingLine(const std::string& file, const Finding& finding);

using FindingSink = std::function<void(const Finding&)>;

// Why a list file was not read (any outcome of readListFile but kRead), as
// an error about the whole file: every program reports an unread list so.
Finding unreadFinding(ListRead outcome);

// How the findings' hints name the companion programs, as typed where they
// are read.
struct CompanionCommands {
    std::string check = "brevlin-check";
    std::string import = "brevlin-import";
    std::string list;  // the list as one word of those commands; empty: not named
};

// Tells found every finding in a list of these bytes, in line order, each as
// soon as it is known, so that the findings of a list of millions of lines
// are never all held at once. An error among them exactly when the loader
// refuses the bytes. Besides the bytes it holds one offset per record.
void forEachFinding(const std::string& bytes, const FindingSink& found, const CompanionCommands& commands = {});

struct Mend {
    std::string bytes;                 // the list with the mends made
    std::vector<std::string> changes;  // what was changed, one phrase each
};

// Drops a byte-order mark, blank lines and the line ends after the last
// record; everything else stays byte for byte.
Mend mended(const std::string& bytes);

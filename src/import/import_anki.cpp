// Anki's "Notes in Plain Text": #key:value lines at the top, then one note
// a row, its fields and the columns that are not fields (tags, guid, note
// type, deck) as the header lines say.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "case_folding.h"
#include "cloze.h"
#include "html_text.h"
#include "import_parsers.h"

namespace {

struct AnkiHeader {
    char separator = '\t';
    bool html = true;                    // Anki keeps fields as HTML
    std::set<size_t> columnsNotFields;  // from 0
    size_t lines = 0;                    // how many lines the header takes
    size_t end = 0;                      // where the notes start
    std::string columns;                 // #columns: the columns' names, parted by the separator
};

const struct {
    const char* name;
    char separator;
} kSeparatorNames[] = {{"tab", '\t'}, {"comma", ','}, {"semicolon", ';'},
                       {"space", ' '}, {"pipe", '|'}, {"colon", ':'}};

// A separator by its name in the header, or the one character given.
bool separatorNamed(const std::string& value, char& separator) {
    for (const auto& known : kSeparatorNames)
        if (lettersInLowerCase(value) == known.name) {
            separator = known.separator;
            return true;
        }
    if (value.size() != 1) return false;
    separator = value[0];
    return true;
}

bool isKeyValueLine(const std::string& line, std::string& key, std::string& value) {
    const size_t colon = line.find(':');
    if (line.empty() || line[0] != '#' || colon == std::string::npos) return false;
    key = lettersInLowerCase(line.substr(1, colon - 1));
    value = line.substr(colon + 1);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    return true;
}

void obey(AnkiHeader& header, const std::string& key, const std::string& value, size_t line,
          std::vector<Finding>& findings) {
    if (key == "separator") {
        if (!separatorNamed(value, header.separator))
            findings.push_back(Finding::warningAt(line, "unknown separator " + value + ": tab taken"));
    } else if (key == "columns") {
        header.columns = value;
    } else if (key == "html") {
        header.html = lettersInLowerCase(value) == "true";
    } else if (key == "tags column" || key == "guid column" || key == "notetype column" || key == "deck column") {
        const long column = std::strtol(value.c_str(), nullptr, 10);
        if (column >= 1) header.columnsNotFields.insert(static_cast<size_t>(column - 1));
    }
    // Every other line (#deck, #notetype, #tags...) names what
    // only Anki keeps: read and passed over.
}

AnkiHeader readHeader(const std::string& text, std::vector<Finding>& findings) {
    AnkiHeader header;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string key;
        std::string value;
        if (!isKeyValueLine(text.substr(start, end - start), key, value)) break;
        ++header.lines;
        obey(header, key, value, header.lines, findings);
        start = end + 1;
        header.end = std::min(start, text.size());
    }
    return header;
}

// The fields of a row that hold the note's fields, as text: as HTML shows
// it, without the sound and image references, counted in mediaRemoved.
void takeFields(const std::vector<std::string_view>& row, const AnkiHeader& header, std::vector<std::string>& fields,
                size_t& mediaRemoved) {
    fields.clear();
    for (size_t column = 0; column < row.size(); ++column)
        if (header.columnsNotFields.count(column) == 0)
            fields.push_back(header.html ? htmlText(withoutMedia(row[column], mediaRemoved)) : std::string(row[column]));
}

// The notes: each row with only the columns that hold its fields, and in
// noteMedia, the media removed from the note being visited.
RowSource notesOf(std::string_view text, const AnkiHeader& header, size_t& noteMedia) {
    return [text, &header, &noteMedia](const RowVisitor& visit) {
        std::vector<std::string> fields;
        RowView note;
        forEachQuotedRow(text.substr(header.end), header.separator, {}, [&](const RowView& row) {
            noteMedia = 0;
            takeFields(row.fields, header, fields, noteMedia);
            note.line = row.line + header.lines;
            note.fields.assign(fields.begin(), fields.end());
            visit(note);
        });
    };
}

// The fields' names that #columns gives, without the columns that are no
// fields.
std::vector<std::string> fieldNames(const AnkiHeader& header) {
    std::vector<std::string> names;
    size_t uncounted = 0;
    const std::vector<Row> named = quotedRows(header.columns, header.separator);
    if (!named.empty())
        takeFields(std::vector<std::string_view>(named.front().fields.begin(), named.front().fields.end()), header,
                   names, uncounted);
    return names;
}

// A cloze note's records, one a cloze number: the text with that deletion
// hidden, and its answer. The cloze may stand in either column (--swap);
// the answer takes the other one's place, whose own text is reported.
// False for an Image Occlusion note, which gives none.
bool addClozeEntries(size_t line, std::string_view term, std::string_view definition, const EntryVisitor& add,
                     std::vector<Finding>& findings) {
    const ClozeNote note = clozeNote(term, definition);
    if (note.imageOcclusion) return false;
    if (note.records.empty()) {
        add(line, term, definition, false);
        return true;
    }
    if (hasText(note.leftOut))
        findings.push_back(
            Finding::warningAt(line, "cloze note: its other field left out: " + std::string(note.leftOut),
                               FindingKind::ImportClozeOtherField));
    for (const ClozeRecord& record : note.records)
        add(line, record.term, record.definition, &record != &note.records.front());
    return true;
}

}  // namespace

SourceCounts ankiEntries(const std::string& text, const ImportOptions& options, std::vector<Finding>& findings,
                         const EntryVisitor& add) {
    AnkiHeader header = readHeader(text, findings);
    if (options.separator.size() == 1) header.separator = options.separator[0];
    size_t noteMedia = 0;
    const RowSource notes = notesOf(text, header, noteMedia);
    // Columns not given yet are chosen with a cloze column first: a note
    // with a cloze anywhere stands alone.
    const Columns picked = pickedColumns(options);
    const bool given = options.columns.has_value();
    const RowTest isCloze = [picked, given](const RowView& row) {
        for (size_t column = 0; column < row.fields.size() && column < kColumnsWeighed; ++column)
            if ((!given || column == picked.term || column == picked.definition) &&
                row.fields[column].find("{{") != std::string_view::npos && !clozeCards(row.fields[column]).empty())
                return true;
        return false;
    };
    const RowReading reading{fieldNames(header), isCloze, header.separator};
    size_t imageOcclusions = 0;
    // The media of the notes that give records, whose text they stood in.
    size_t mediaRemoved = 0;
    SourceCounts counts = pickedEntries(notes, surveyed(notes, isCloze), options, reading, findings,
                                        [&](size_t line, std::string_view term, std::string_view definition, bool) {
                                            if (addClozeEntries(line, term, definition, add, findings))
                                                mediaRemoved += noteMedia;
                                            else
                                                ++imageOcclusions;
                                        });
    if (imageOcclusions > 0) findings.push_back(Finding::warningAt(0, imageOcclusionsLeftOut(imageOcclusions)));
    if (mediaRemoved > 0) findings.push_back(Finding::warningAt(0, mediaRemovedText(mediaRemoved)));
    counts.leftOut.add(LeftOutReason::ImageOcclusion, imageOcclusions);
    return counts;
}

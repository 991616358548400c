#include "anki_notes.h"

#include <algorithm>
#include <map>

#include "case_folding.h"
#include "cloze.h"
#include "counted.h"
#include "html_text.h"
#include "import_parsers.h"
#include "column_choice.h"
#include "row_survey.h"

namespace {

const char kUpdateNotice[] = "Please update to the latest Anki version";

bool startsWith(std::string_view text, size_t at, std::string_view start) {
    return text.compare(at, start.size(), start) == 0;
}

bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

std::vector<std::string_view> split(std::string_view fields) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = fields.find('\x1f', start);
        parts.push_back(fields.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::optional<size_t> fieldNamed(const NoteType& type, const std::string& name) {
    const std::string wanted = lettersInLowerCase(name);
    for (size_t at = 0; at < type.fields.size(); ++at)
        if (!wanted.empty() && lettersInLowerCase(type.fields[at]) == wanted) return at;
    return std::nullopt;
}

bool inDecks(const Note& note, const std::set<int64_t>& decks) {
    return std::any_of(note.decks.begin(), note.decks.end(), [&decks](int64_t deck) { return decks.count(deck); });
}

std::string deckList(const Collection& collection) {
    std::vector<Deck> decks = collection.decks;
    std::sort(decks.begin(), decks.end(), [](const Deck& a, const Deck& b) { return a.name < b.name; });
    std::string list;
    for (const Deck& deck : decks) {
        const std::set<int64_t> under = decksUnder(collection.decks, deck.name);
        const auto notes = std::count_if(collection.notes.begin(), collection.notes.end(),
                                         [&under](const Note& note) { return inDecks(note, under); });
        list += (list.empty() ? "" : ", ") + deck.name + " (" +
                counted(static_cast<size_t>(notes), "note", "notes") + ")";
    }
    return list;
}

std::string noteTypeList(const Collection& collection) {
    std::string list;
    for (const NoteType& type : collection.noteTypes) {
        list += (list.empty() ? "" : "; ") + type.name + ":";
        for (const std::string& field : type.fields) list += " " + field + (&field == &type.fields.back() ? "" : ",");
    }
    return list;
}

struct TypeCount {
    const NoteType* type = nullptr;
    std::optional<Columns> columns;
    bool columnsWithoutText = false;  // the chosen fields are empty in most of its notes: said once
    size_t leftOut = 0;            // its notes without the chosen fields
    size_t otherFieldLeftOut = 0;  // its cloze notes with text in the field no record holds
    std::string otherField;        // that field's name
};

// What the notes of the collection make, and what was left of them.
struct Reading {
    std::vector<Entry> entries;
    size_t mediaRemoved = 0;
    size_t unknownType = 0;
    size_t imageOcclusions = 0;
    bool updateNotice = false;
    LeftOut notesLeftOut;
};

std::string fieldText(std::string_view field, Furigana furigana, size_t& mediaRemoved) {
    return furiganaText(htmlText(withoutMedia(field, mediaRemoved)), furigana);
}

void addClozeRecords(const ClozeNote& cloze, size_t number, TypeCount& type, Reading& reading) {
    if (hasText(cloze.leftOut)) {
        ++type.otherFieldLeftOut;
        type.otherField = type.type->fields[cloze.termLeftOut ? type.columns->term : type.columns->definition];
    }
    for (const ClozeRecord& record : cloze.records)
        reading.entries.push_back({number, record.term, record.definition});
}

void readNote(const Note& note, size_t number, TypeCount& type, const ImportOptions& options, Reading& reading) {
    const std::vector<std::string_view> fields = split(note.fields);
    if (startsWith(fields[0], 0, kUpdateNotice)) {
        reading.updateNotice = true;
        reading.notesLeftOut.add(LeftOutReason::UpdateNotice);
        return;
    }
    if (!type.columns || std::max(type.columns->term, type.columns->definition) >= fields.size()) {
        ++type.leftOut;
        reading.notesLeftOut.add(LeftOutReason::NoteTypeWithoutFields);
        return;
    }
    // Where most notes lack the text, the one finding tells of them all.
    if (type.columnsWithoutText &&
        (!hasText(fields[type.columns->term]) || !hasText(fields[type.columns->definition]))) {
        reading.notesLeftOut.add(LeftOutReason::ColumnsWithoutText);
        return;
    }
    // The media of a field no record holds are not counted as removed.
    size_t termMedia = 0;
    size_t definitionMedia = 0;
    std::string term = fieldText(fields[type.columns->term], options.furigana, termMedia);
    std::string definition = fieldText(fields[type.columns->definition], options.furigana, definitionMedia);
    // A cloze note gives a record per cloze number, as Anki gives a card.
    const ClozeNote cloze = type.type->cloze ? clozeNote(term, definition) : ClozeNote();
    if (cloze.imageOcclusion) {
        ++reading.imageOcclusions;
        reading.notesLeftOut.add(LeftOutReason::ImageOcclusion);
    } else if (cloze.records.empty()) {
        reading.mediaRemoved += termMedia + definitionMedia;
        reading.entries.push_back({number, std::move(term), std::move(definition)});
    } else {
        reading.mediaRemoved += cloze.termLeftOut ? definitionMedia : termMedia;
        addClozeRecords(cloze, number, type, reading);
    }
}

std::string choiceText(const ImportOptions& options) {
    if (!options.fieldNames.empty()) return options.fieldNames[0] + "," + options.fieldNames[1];
    const Columns columns = pickedColumns(options);
    return std::to_string(columns.term + 1) + "," + std::to_string(columns.definition + 1);
}

void report(const Reading& reading, const std::map<int64_t, TypeCount>& types, const ImportOptions& options,
            std::vector<Finding>& findings) {
    if (reading.updateNotice)
        findings.push_back(Finding::warningAt(0, "Anki's notice to update Anki: left out, it is no word"));
    if (reading.imageOcclusions > 0)
        findings.push_back(Finding::warningAt(0, imageOcclusionsLeftOut(reading.imageOcclusions)));
    if (reading.unknownType > 0)
        findings.push_back(Finding::warningAt(0, counted(reading.unknownType, "note", "notes") +
                                                     " of a note type the package "
                                                     "does not describe: left out"));
    for (const auto& [id, type] : types)
        if (type.leftOut > 0)
            findings.push_back(Finding::warningAt(0, counted(type.leftOut, "note", "notes") + " of the note type " +
                                                         type.type->name + " without the fields " +
                                                         choiceText(options) + ": left out"));
    for (const auto& [id, type] : types)
        if (type.otherFieldLeftOut > 0)
            findings.push_back(Finding::warningAt(0, counted(type.otherFieldLeftOut, "cloze note", "cloze notes") +
                                                         " of the note type " + type.type->name + ": the field " +
                                                         type.otherField + " left out"));
    if (reading.mediaRemoved > 0)
        findings.push_back(Finding::warningAt(0, mediaRemovedText(reading.mediaRemoved)));
}

}  // namespace

std::string furiganaText(std::string_view text, Furigana shown) {
    std::string out;
    size_t copied = 0;  // text before it is in out
    for (size_t open = text.find('['); open != std::string_view::npos; open = text.find('[', open + 1)) {
        const size_t close = text.find(']', open + 1);
        if (close == std::string_view::npos) break;
        size_t base = open;
        while (base > copied && text[base - 1] != ' ' && text[base - 1] != '>') --base;
        if (base == open || close == open + 1 || isAscii(text[open - 1])) continue;
        const bool blankBefore = base > copied && text[base - 1] == ' ';
        out.append(text.substr(copied, base - copied - (blankBefore ? 1 : 0)));
        const std::string_view baseText = text.substr(base, open - base);
        const std::string_view reading = text.substr(open + 1, close - open - 1);
        if (shown != Furigana::Reading) out.append(baseText);
        if (shown == Furigana::Both) out.append("(");
        if (shown != Furigana::Base) out.append(reading);
        if (shown == Furigana::Both) out.append(")");
        copied = close + 1;
        open = close;
    }
    out.append(text.substr(copied));
    return out;
}

std::set<int64_t> decksUnder(const std::vector<Deck>& decks, const std::string& name) {
    const std::string wanted = lettersInLowerCase(name);
    std::set<int64_t> ids;
    for (const Deck& deck : decks) {
        const std::string named = lettersInLowerCase(deck.name);
        if (named == wanted || startsWith(named, 0, wanted + "::")) ids.insert(deck.id);
    }
    return ids;
}

std::optional<Columns> fieldColumns(const NoteType& type, const ImportOptions& options) {
    Columns columns = pickedColumns(options);
    if (!options.fieldNames.empty()) {
        const auto term = fieldNamed(type, options.fieldNames[options.swap ? 1 : 0]);
        const auto definition = fieldNamed(type, options.fieldNames[options.swap ? 0 : 1]);
        if (!term || !definition || *term == *definition) return std::nullopt;
        columns = {*term, *definition};
    }
    if (std::max(columns.term, columns.definition) >= type.fields.size()) return std::nullopt;
    return columns;
}

namespace {

// The raw fields of the chosen notes, surveyed by note type.
std::map<int64_t, RowSurvey> surveyedByType(const Collection& collection, const ImportOptions& options,
                                            const std::set<int64_t>& decks) {
    std::map<int64_t, RowSurvey> surveys;
    RowView note;
    for (size_t at = 0; at < collection.notes.size(); ++at) {
        if (options.deck && !inDecks(collection.notes[at], decks)) continue;
        note.line = at + 1;
        note.fields = split(collection.notes[at].fields);
        surveyRow(surveys[collection.notes[at].type], note, false);
    }
    return surveys;
}

// The type's fields as the options give them, else as their content tells,
// the choice said where there was one; and whether they are empty in most of
// its notes, said once. A cloze note's other field may well be empty.
TypeCount typeCount(const NoteType& type, const RowSurvey& survey, const ImportOptions& options,
                    std::vector<Finding>& findings) {
    TypeCount count{&type, fieldColumns(type, options), false, 0, 0, {}};
    const bool given = options.columns || !options.fieldNames.empty();
    if (!given && survey.rows > 0 && type.fields.size() >= 2) {
        const Columns chosen = chosenColumns(survey, type.fields);
        if (choiceToSay(survey, chosen))
            findings.push_back(columnChoiceFinding(survey, type.fields, chosen, type.name));
        count.columns = options.swap ? Columns{chosen.definition, chosen.term} : chosen;
    }
    if (!count.columns || type.cloze || survey.rowsLookedAt == 0) return count;
    count.columnsWithoutText =
        emptyInMostRows(survey, count.columns->term) || emptyInMostRows(survey, count.columns->definition);
    if (count.columnsWithoutText) {
        ImportOptions typed = options;  // the fields as --columns would take them
        typed.columns = options.swap ? Columns{count.columns->definition, count.columns->term} : *count.columns;
        Finding said = columnsWithoutTextFinding(survey, typed, type.fields, false);
        said.text = "the note type " + type.name + ": " + said.text;
        findings.push_back(std::move(said));
    }
    return count;
}

}  // namespace

std::vector<Entry> collectionEntries(const Collection& collection, const ImportOptions& options,
                                     std::vector<Finding>& findings, LeftOut& notesLeftOut) {
    std::set<int64_t> decks;
    if (options.deck) {
        decks = decksUnder(collection.decks, *options.deck);
        if (decks.empty()) {
            findings.push_back(
                Finding::errorAt(0, "no deck named " + *options.deck + "; the decks: " + deckList(collection)));
            return {};
        }
    }
    std::map<int64_t, RowSurvey> surveys = surveyedByType(collection, options, decks);
    std::map<int64_t, TypeCount> types;
    for (const NoteType& type : collection.noteTypes)
        types[type.id] = typeCount(type, surveys[type.id], options, findings);
    if (!options.fieldNames.empty() &&
        std::none_of(types.begin(), types.end(), [](const auto& type) { return type.second.columns.has_value(); })) {
        findings.push_back(Finding::errorAt(0, "no note type has the fields " + choiceText(options) +
                                                   "; the note types and their fields: " + noteTypeList(collection)));
        return {};
    }
    Reading reading;
    for (size_t at = 0; at < collection.notes.size(); ++at) {
        const Note& note = collection.notes[at];
        if (options.deck && !inDecks(note, decks)) continue;
        const auto type = types.find(note.type);
        if (type == types.end()) ++reading.unknownType;
        else readNote(note, at + 1, type->second, options, reading);
    }
    report(reading, types, options, findings);
    notesLeftOut = reading.notesLeftOut;
    notesLeftOut.add(LeftOutReason::UnknownNoteType, reading.unknownType);
    return std::move(reading.entries);
}

std::vector<CardEntry> cardEntries(const Collection& collection, const std::vector<Entry>& entries) {
    std::map<int64_t, size_t> noteNumbers;  // from 1, as entries number them
    for (size_t i = 0; i < collection.notes.size(); ++i) noteNumbers.emplace(collection.notes[i].id, i + 1);
    std::map<size_t, std::vector<size_t>> entriesOfNote;
    for (size_t i = 0; i < entries.size(); ++i) entriesOfNote[entries[i].line].push_back(i);
    std::map<size_t, std::vector<const AnkiCard*>> cardsOfNote;
    for (const AnkiCard& card : collection.cards) {
        const auto number = noteNumbers.find(card.note);
        if (number != noteNumbers.end()) cardsOfNote[number->second].push_back(&card);
    }
    std::map<int64_t, bool> clozeTypes;
    for (const NoteType& type : collection.noteTypes) clozeTypes[type.id] = type.cloze;
    std::vector<CardEntry> found;
    for (auto& [number, cards] : cardsOfNote) {
        const auto made = entriesOfNote.find(number);
        if (made == entriesOfNote.end()) continue;
        const std::vector<size_t>& noteEntries = made->second;
        std::sort(cards.begin(), cards.end(), [](const AnkiCard* a, const AnkiCard* b) { return a->ord < b->ord; });
        if (clozeTypes[collection.notes[number - 1].type]) {
            if (cards.size() != noteEntries.size()) continue;  // which card asks which deletion is not known
            for (size_t i = 0; i < cards.size(); ++i) found.push_back({cards[i]->id, noteEntries[i], false});
        } else if (noteEntries.size() == 1) {
            for (const AnkiCard* card : cards)
                if (card->ord <= 1) found.push_back({card->id, noteEntries[0], card->ord == 1});
        }
    }
    std::sort(found.begin(), found.end(), [](const CardEntry& a, const CardEntry& b) { return a.card < b.card; });
    return found;
}

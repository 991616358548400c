#include "anki_notes.h"

#include <gtest/gtest.h>

#include "described_findings.h"

namespace {

using Lines = std::vector<std::string>;

TEST(AnkiNotes, FuriganaAsBaseReadingOrBoth) {
    const struct {
        std::string text;
        std::string base, reading, both;
    } cases[] = {
        {"漢字[かんじ]", "漢字", "かんじ", "漢字(かんじ)"},
        {"私[わたし]は 日本[にほん]です", "私は日本です", "わたしはにほんです", "私(わたし)は日本(にほん)です"},
        {" 日本[にほん] 語[ご]", "日本語", "にほんご", "日本(にほん)語(ご)"},
        {"中文[zhōngwén]", "中文", "zhōngwén", "中文(zhōngwén)"},
        // no furigana: a base of ASCII, no base, an empty reading, no closing bracket
        {"array[i] and verb[s]", "array[i] and verb[s]", "array[i] and verb[s]", "array[i] and verb[s]"},
        {"[かんじ] 漢字 [かんじ]", "[かんじ] 漢字 [かんじ]", "[かんじ] 漢字 [かんじ]", "[かんじ] 漢字 [かんじ]"},
        {"漢字[]", "漢字[]", "漢字[]", "漢字[]"},
        {"漢字[かんじ", "漢字[かんじ", "漢字[かんじ", "漢字[かんじ"},
        {"plain text", "plain text", "plain text", "plain text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(furiganaText(c.text, Furigana::Base), c.base) << c.text;
        EXPECT_EQ(furiganaText(c.text, Furigana::Reading), c.reading) << c.text;
        EXPECT_EQ(furiganaText(c.text, Furigana::Both), c.both) << c.text;
    }
}

const std::vector<Deck> kDecks = {
    {1, "Default"}, {2, "Japanese"}, {3, "Japanese::Verbs"}, {4, "Japanese Extra"}, {5, "French"}};

TEST(AnkiNotes, TakesADeckWithItsSubdecks) {
    const struct {
        std::string name;
        std::set<int64_t> ids;
    } cases[] = {
        {"Japanese", {2, 3}}, {"japanese", {2, 3}}, {"Japanese::Verbs", {3}}, {"French", {5}},
        {"Verbs", {}},        {"Japan", {}},         {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(decksUnder(kDecks, c.name), c.ids) << c.name;
}

ImportOptions named(const std::string& term, const std::string& definition, bool swap = false) {
    ImportOptions options;
    options.fieldNames = {term, definition};
    options.swap = swap;
    return options;
}

ImportOptions numbered(size_t term, size_t definition) {
    ImportOptions options;
    options.columns = Columns{term, definition};
    return options;
}

const NoteType kVocabulary = {7, "Vocabulary", false, {"Kanji", "Reading", "Meaning", "Example", "Notes"}};

TEST(AnkiNotes, PicksFieldsByNumberOrName) {
    const struct {
        ImportOptions options;
        NoteType type;
        std::optional<size_t> term, definition;
    } cases[] = {
        {ImportOptions{}, kVocabulary, 0, 1},
        {numbered(2, 4), kVocabulary, 2, 4},
        {named("Kanji", "Meaning"), kVocabulary, 0, 2},
        {named("kanji", "MEANING"), kVocabulary, 0, 2},
        {named("Kanji", "Meaning", true), kVocabulary, 2, 0},
        {numbered(2, 5), kVocabulary, std::nullopt, std::nullopt},
        {named("Kanji", "Front"), kVocabulary, std::nullopt, std::nullopt},
        {named("Kanji", ""), kVocabulary, std::nullopt, std::nullopt},
        {named("Kanji", "Kanji"), kVocabulary, std::nullopt, std::nullopt},
        {ImportOptions{}, NoteType{8, "One field", false, {"Only"}}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<Columns> columns = fieldColumns(c.type, c.options);
        ASSERT_EQ(columns.has_value(), c.term.has_value()) << c.type.name;
        if (columns) {
            EXPECT_EQ(columns->term, *c.term);
            EXPECT_EQ(columns->definition, *c.definition);
        }
    }
}

Lines records(const std::vector<Entry>& entries) {
    Lines lines;
    for (const Entry& entry : entries)
        lines.push_back(std::to_string(entry.line) + ":" + entry.term + "|" + entry.definition);
    return lines;
}

const Collection kCollection = {
    {{1, "Basic", false, {"Front", "Back"}}, kVocabulary, {4, "Cloze", true, {"Text", "Back Extra"}}},
    kDecks,
    {
        {1, "dog\x1f<b>Hund</b>[sound:hund.mp3]", {1}},
        {7, "食べる[たべる]\x1f" "taberu\x1f" "to eat\x1f\x1f", {3}},
        {7, "日本[にほん]\x1fnihon\x1fJapan<img src=\"flag.png\">\x1f\x1f", {2, 5}},
        {99, "lost\x1fnote", {1}},
        {1, "Please update to the latest Anki version, then import the .colpkg/.apkg file again.\x1f", {1}},
        {1, "only a front", {5}},
        {4, "{{c1::Berlin}} is the capital of {{c2::Germany::country}}\x1f" "extra", {1}},
        {4, "no deletion\x1f" "extra", {1}},
        {1, "{{c1::not}} a cloze note\x1f" "back", {1}},
    },
};

TEST(AnkiNotes, MakesNotesIntoEntries) {
    const struct {
        std::string name;
        ImportOptions options;
        Lines records;
        Lines findings;
        size_t notesLeftOut;
    } cases[] = {
        {"every note, the fields told by what they hold",
         ImportOptions{},
         {"1:dog|Hund", "2:食べる|to eat", "3:日本|Japan", "7:[...] is the capital of Germany|Berlin",
          "7:Berlin is the capital of [country]|Germany", "8:no deletion|extra", "9:{{c1::not}} a cloze note|back"},
         {"0 warning the note type Vocabulary: the words from fields 1 and 3 (Kanji, Meaning), told by what the "
          "fields hold; its fields: 1 Kanji, 2 Reading, 3 Meaning, 4 Example, 5 Notes; --columns takes "
          "others, such as --columns Reading,Meaning",
          "0 warning Anki's notice to update Anki: left out, it is no word",
          "0 warning 1 note of a note type the package does not describe: left out",
          "0 warning 1 note of the note type Basic without the fields 1,2: left out",
          "0 warning 1 cloze note of the note type Cloze: the field Back Extra left out",
          "0 warning 2 sound and image references removed: a list holds text only"},
         3},
        {"a deck with its subdecks, fields by name, readings",
         [] {
             ImportOptions options = named("Kanji", "Meaning");
             options.deck = "Japanese";
             options.furigana = Furigana::Reading;
             return options;
         }(),
         {"2:たべる|to eat", "3:にほん|Japan"},
         {"0 warning 1 sound or image reference removed: a list holds text only"},
         0},
        {"names some types lack",
         [] {
             ImportOptions options = named("Kanji", "Meaning");
             options.deck = "French";
             return options;
         }(),
         {"3:日本|Japan"},
         {"0 warning 1 note of the note type Basic without the fields Kanji,Meaning: left out",
          "0 warning 1 sound or image reference removed: a list holds text only"},
         1},
        {"an unknown deck",
         [] {
             ImportOptions options;
             options.deck = "Spanish";
             return options;
         }(),
         {},
         {"0 error no deck named Spanish; the decks: Default (6 notes), French (2 notes), Japanese (2 notes), "
          "Japanese Extra (0 notes), Japanese::Verbs (1 note)"},
         0},
        {"names no note type has",
         named("Kanji", "Front"),
         {},
         {"0 error no note type has the fields Kanji,Front; the note types and their fields: Basic: Front, Back; "
          "Vocabulary: Kanji, Reading, Meaning, Example, Notes; Cloze: Text, Back Extra"},
         0},
    };
    for (const auto& c : cases) {
        std::vector<Finding> findings;
        LeftOut notesLeftOut;
        EXPECT_EQ(records(collectionEntries(kCollection, c.options, findings, notesLeftOut)), c.records) << c.name;
        EXPECT_EQ(described(findings), c.findings) << c.name;
        EXPECT_EQ(notesLeftOut.total(), c.notesLeftOut) << c.name;
    }
}

ImportOptions swapped() {
    ImportOptions options;
    options.swap = true;
    return options;
}

// Cloze notes as the text export reads them: the answer takes the other
// field's place when the fields are swapped; the other field left out is
// said once, its media not counted as removed; Image Occlusion's shapes
// are no text.
const Collection kClozeNotes = {
    {{4, "Cloze", true, {"Text", "Back Extra"}}, {6, "Image Occlusion", true, {"Occlusion", "Image", "Header"}}},
    kDecks,
    {
        {4, "Canberra was founded in {{c1::1913}}.\x1f" "history", {1}},
        {4, "{{c1,2::Rome}} and {{c2::Paris}}\x1f" "capitals", {1}},
        {4, "{{c1::Bern}}\x1f[sound:bern.mp3]", {1}},
        {4, "{{c1::Oslo}}<img src=\"oslo.png\">\x1f", {1}},
        {6, "{{c1::image-occlusion:rect:left=.1:top=.2:width=.3:height=.4:oi=1}}\x1f<img src=\"map.png\">\x1f",
         {1}},
    },
};

TEST(AnkiNotes, ReadsClozeNotesAsTheTextExport) {
    const std::string backExtra = "0 warning 2 cloze notes of the note type Cloze: the field Back Extra left out";
    const std::string occlusion = "0 warning 1 Image Occlusion note: left out, shapes on an image are no text to learn";
    const std::string image = "0 warning 1 sound or image reference removed: a list holds text only";
    const struct {
        std::string name;
        ImportOptions options;
        Lines records;
        Lines findings;
    } cases[] = {
        {"as written",
         {},
         {"1:Canberra was founded in [...].|1913", "2:[...] and Paris|Rome", "2:[...] and [...]|Rome, Paris",
          "3:[...]|Bern", "4:[...]|Oslo"},
         {occlusion, backExtra, image}},
        {"swapped",
         swapped(),
         {"1:1913|Canberra was founded in [...].", "2:Rome|[...] and Paris", "2:Rome, Paris|[...] and [...]",
          "3:Bern|[...]", "4:Oslo|[...]"},
         {occlusion, backExtra, image}},
    };
    for (const auto& c : cases) {
        std::vector<Finding> findings;
        LeftOut notesLeftOut;
        EXPECT_EQ(records(collectionEntries(kClozeNotes, c.options, findings, notesLeftOut)), c.records) << c.name;
        EXPECT_EQ(described(findings), c.findings) << c.name;
        EXPECT_EQ(notesLeftOut.of(LeftOutReason::ImageOcclusion), 1U) << c.name;
        EXPECT_EQ(notesLeftOut.total(), 1U) << c.name;
    }
}

}  // namespace

// Each card asks the entry its note gives, from the side its template
// shows; a cloze note's cards its deletions in the order of their numbers.
TEST(AnkiNotes, CardsAskTheirNotesEntries) {
    Collection collection{{{1, "Basic", false, {"Front", "Back"}}, {4, "Cloze", true, {"Text", "Back Extra"}}},
                          {{1, "Default"}},
                          {{1, "dog\x1fHund", {1}, 100},
                           {1, "cat\x1f" "Katze", {1}, 200},
                           {4, "{{c1::Berlin}} and {{c2::Bonn}}\x1f", {1}, 300},
                           {4, "{{c1::Rome}}\x1f", {1}, 400},
                           {1, "\x1f" "empty", {1}, 500}}};
    collection.cards = {{11, 100, 0}, {21, 200, 1}, {20, 200, 0}, {22, 200, 2},
                        {31, 300, 1}, {30, 300, 0}, {40, 400, 0}, {41, 400, 1}, {50, 500, 0}, {60, 999, 0}};
    std::vector<Finding> findings;
    LeftOut leftOut;
    const std::vector<Entry> entries = collectionEntries(collection, {}, findings, leftOut);
    std::vector<std::string> asked;
    for (const CardEntry& card : cardEntries(collection, entries)) {
        const Entry& entry = entries[card.entry];
        asked.push_back(std::to_string(card.card) + ":" + (card.termAsked ? entry.definition + ">" + entry.term
                                                                           : entry.term + ">" + entry.definition));
    }
    // A third template, and a cloze note with more cards than deletions, ask
    // nothing known; an empty field is for the list's maker to leave out.
    EXPECT_EQ(asked, (std::vector<std::string>{"11:dog>Hund", "20:cat>Katze", "21:Katze>cat",
                                               "30:[...] and Bonn>Berlin", "31:Berlin and [...]>Bonn", "50:>empty"}));
}

// Packages made here with sqlite3, zstd and zip, in each layout Anki writes,
// read back through the import; and packages made to hurt.
#include "anki_package.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "described_findings.h"
#include "format_detection.h"
#include "import_report.h"
#include "imported_records.h"

#include "anki_packages.h"
#include "temporary_folder.h"

namespace {

using Lines = std::vector<std::string>;

const PackageNoteType kVocabulary = {5, "Vocabulary", false, {"Kanji", "Reading", "Meaning", "Example", "Notes"}, 1};

PackageContents sharedDeck() {
    return {{basicType(), reversedType(), typeInType(), clozeType(), kVocabulary},
            {{1, "Default"}, {20, "Japanese"}, {21, "Japanese::Verbs"}},
            {
                {1, {"dog", "<b>Hund</b>[sound:hund.mp3]"}, 1, 1},
                {2, {"cat", "Katze<br>die"}, 1, 2},
                {3, {"house", "Haus&nbsp;(das)"}, 1, 1},
                {4, {"{{c1::Paris}} is in {{c2::France}}", "Back Extra"}, 1, 2},
                {5, {"食べる[たべる]", "taberu", "to eat", "", ""}, 21, 1},
                {5, {" 日本[にほん] 語[ご]", "nihongo", "Japanese<img src=\"flag.png\">", "", ""}, 20, 1},
            },
            {"hund.mp3", "flag.png"}};
}


class AnkiPackage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!BREVLIN_ANKI_PACKAGES) GTEST_SKIP() << "built without SQLite, libzip or libzstd";
    }

    Imported imported(const std::string& package, const ImportOptions& options = {}) const {
        return importList(fileBytes(package), options);
    }

    TemporaryFolder folder;
};

const PackageLayout kLayouts[] = {PackageLayout::Anki2, PackageLayout::Anki21, PackageLayout::Anki21b,
                                  PackageLayout::Anki21bByHand};

TEST_F(AnkiPackage, ReadsEveryLayoutAlike) {
    for (const PackageLayout layout : kLayouts) {
        const std::string package = writeAnkiPackage(folder.path(), "shared.apkg", sharedDeck(), layout);
        const Imported all = imported(package);
        EXPECT_EQ(recordsOf(all),
                  (Lines{"dog|Hund", "cat|Katze die", "house|Haus (das)", "[...] is in France|Paris",
                         "Paris is in [...]|France", "食べる|to eat", "日本語|Japanese"}))
            << static_cast<int>(layout);
        ImportOptions japanese;
        japanese.deck = "Japanese";
        japanese.fieldNames = {"Kanji", "Meaning"};
        japanese.furigana = Furigana::Both;
        const Imported some = imported(package, japanese);
        EXPECT_EQ(recordsOf(some), (Lines{"食べる(たべる)|to eat", "日本(にほん)語(ご)|Japanese"}));
        EXPECT_EQ(described(some.findings),
                  (Lines{"0 warning 1 sound or image reference removed: a list holds text only"}));
    }
}

// Anki writes its current collection as it keeps it: in WAL mode (header
// bytes 18 and 19 hold 2), its names COLLATE unicase, which Anki registers.
TEST_F(AnkiPackage, ReadsTheCollectionAsAnkiKeepsIt) {
    writeCollection(folder.path(), "anki.db", sharedDeck(), 18, CollectionWriter::AsAnki);
    const std::string database = fileBytes(folder.at("anki.db"));
    ASSERT_EQ(database.substr(18, 2), std::string("\x02\x02"));
    ASSERT_NE(database.find("name text not null collate unicase"), std::string::npos);
    ImportOptions verbs;
    verbs.deck = "japanese::VERBS";
    verbs.fieldNames = {"kanji", "MEANING"};
    for (const std::string name : {"deck.apkg", "collection.colpkg"}) {
        const std::string package = writeAnkiPackage(folder.path(), name, sharedDeck(), PackageLayout::Anki21b);
        const Imported all = imported(package);
        EXPECT_EQ(all.records, 7U) << name;
        EXPECT_EQ(described(all.findings),
                  (Lines{"0 warning the note type Vocabulary: the words from fields 1 and 3 (Kanji, Meaning), told "
                         "by what the fields hold; its fields: 1 Kanji, 2 Reading, 3 Meaning, 4 Example, "
                         "5 Notes; --columns takes others, such as --columns Reading,Meaning",
                         "0 warning 1 cloze note of the note type Cloze: the field Back Extra left out",
                         "0 warning 2 sound and image references removed: a list holds text only",
                         "2 warning line break inside the definition: joined on one line"}))
            << name;
        const Imported some = imported(package, verbs);
        EXPECT_EQ(recordsOf(some), Lines{"食べる|to eat"}) << name;
        EXPECT_EQ(described(some.findings), Lines{}) << name;
    }
}

// The same cloze notes give the same records from a package as from Anki's
// text export, the fields swapped or not.
TEST_F(AnkiPackage, ReadsClozeNotesAsTheTextExport) {
    const PackageContents notes = {{clozeType()},
                                   {{1, "Default"}},
                                   {{4, {"Canberra was founded in {{c1::1913}}.", "history"}, 1, 1},
                                    {4, {"{{c1,2::Rome}} and {{c2::Paris}}", ""}, 1, 2}},
                                   {}};
    const std::string text = "#separator:tab\n#html:true\nCanberra was founded in {{c1::1913}}.\thistory\n"
                             "{{c1,2::Rome}} and {{c2::Paris}}\t\n";
    const std::string package = writeAnkiPackage(folder.path(), "cloze.apkg", notes, PackageLayout::Anki21b);
    for (const bool swap : {false, true}) {
        ImportOptions options;
        options.swap = swap;
        const Imported fromPackage = imported(package, options);
        EXPECT_EQ(recordsOf(fromPackage), recordsOf(importList(text, options))) << swap;
        EXPECT_EQ(recordsOf(fromPackage).front(),
                  swap ? "1913|Canberra was founded in [...]." : "Canberra was founded in [...].|1913");
        EXPECT_EQ(fromPackage.records, 3U) << swap;
    }
}

// Notes are numbered as lines are: a note that repeats an earlier one's
// record is left out, a term with another definition kept, each said.
TEST_F(AnkiPackage, LeavesOutANoteThatRepeatsARecord) {
    const PackageContents notes = {{basicType()},
                                   {{1, "Default"}},
                                   {{1, {"dog", "Hund"}, 1, 1},
                                    {1, {"dog", "Hund"}, 1, 1},
                                    {1, {"dog", "Rüde"}, 1, 1}},
                                   {}};
    for (const PackageLayout layout : kLayouts) {
        const Imported package = imported(writeAnkiPackage(folder.path(), "repeats.apkg", notes, layout));
        EXPECT_EQ(recordsOf(package), (Lines{"dog|Hund", "dog|Rüde"})) << static_cast<int>(layout);
        EXPECT_EQ(described(package.findings),
                  (Lines{"2 warning the same record as on line 1: left out",
                         "3 warning the same term as on line 1, with another definition: both kept; merge the two "
                         "or tell the terms apart"}))
            << static_cast<int>(layout);
        EXPECT_EQ(package.leftOut.of(LeftOutReason::SameRecord), 1U) << static_cast<int>(layout);
        EXPECT_EQ(package.leftOut.total(), 1U) << static_cast<int>(layout);
    }
}

// A line break in every note, as a shared deck's definitions often hold
// one: said once, by the notes it stands in, and the notes counted.
TEST_F(AnkiPackage, SaysAFindingOfEveryNoteOnce) {
    PackageContents notes = {{basicType(), clozeType()}, {{1, "Default"}}, {}, {}};
    for (int note = 1; note <= 7; ++note)
        notes.notes.push_back({1, {"word" + std::to_string(note), "one<br>two"}, 1, 1});
    notes.notes.push_back({4, {"{{c1::Paris}} is in {{c2::France}}", ""}, 1, 1});
    const Imported package =
        imported(writeAnkiPackage(folder.path(), "breaks.apkg", notes, PackageLayout::Anki21b));
    EXPECT_EQ(described(summarizedFindings(package.findings, package.notes, kFindingsOnAScreen)),
              (Lines{"1 warning line breaks inside a field on 7 notes (1, 2, 3, 4, 5, ...): joined on one line"}));
    EXPECT_EQ(importedCounts(package, "list.txt"), "8 notes read, 8 written to list.txt as 9 records, 0 left out");
}

TEST_F(AnkiPackage, IsToldFromItsContent) {
    const std::string package = writeAnkiPackage(folder.path(), "any name.txt", sharedDeck(), PackageLayout::Anki21b);
    EXPECT_EQ(exportFormatOf(fileBytes(package)), Format::AnkiPackage);
    EXPECT_EQ(imported(package).records, 7U);
}

TEST_F(AnkiPackage, NeverReadsTheDummyBesideACurrentCollection) {
    // A current package without its collection, the dummy beside it alone.
    const std::string package = writeAnkiPackage(folder.path(), "current.apkg", sharedDeck(), PackageLayout::Anki21b);
    runInFolder(folder.path(), "zip -q -d current.apkg collection.anki21b");
    const Imported dummy = imported(package);
    EXPECT_TRUE((dummy.records == 0));
    EXPECT_EQ(described(dummy.findings), (Lines{"0 error its meta entry names a collection the zip does not hold"}));
}

// A card per template, two for a reversed note: still one note, one record.
TEST_F(AnkiPackage, TakesANoteOnceWhateverItsCards) {
    const PackageContents twoCards = {{basicType(), reversedType()},
                                      {{1, "Default"}},
                                      {{2, {"cat", "Katze"}, 1, 2}, {1, {"dog", "Hund"}, 1, 1}},
                                      {}};
    for (const PackageLayout layout : kLayouts) {
        const Imported all = imported(writeAnkiPackage(folder.path(), "cards.apkg", twoCards, layout));
        EXPECT_EQ(recordsOf(all), (Lines{"cat|Katze", "dog|Hund"})) << static_cast<int>(layout);
        EXPECT_EQ(described(all.findings), Lines{}) << static_cast<int>(layout);
        EXPECT_EQ(all.rowsRead, 2U) << static_cast<int>(layout);
        EXPECT_EQ(all.rowsWritten, 2U) << static_cast<int>(layout);
        EXPECT_EQ(all.leftOut.total(), 0U) << static_cast<int>(layout);
    }
}

// From schema 15 on, Anki keeps note types and decks in tables of their own
// (a deck's name parts split by 0x1f), whichever entry holds the collection.
TEST_F(AnkiPackage, ReadsEachSchemaInItsOwnLayout) {
    ImportOptions verbs;
    verbs.deck = "Japanese::Verbs";
    verbs.fieldNames = {"Kanji", "Meaning"};
    for (const int schema : {11, 15, 16, 17, 18}) {
        writeCollection(folder.path(), "collection.anki21", sharedDeck(), schema);
        runInFolder(folder.path(), "rm -f package.apkg && zip -q package.apkg collection.anki21");
        const std::string package = folder.at("package.apkg");
        EXPECT_EQ(recordsOf(imported(package)).size(), 7U) << schema;
        const Imported japanese = imported(package, verbs);
        EXPECT_EQ(recordsOf(japanese), Lines{"食べる|to eat"})
            << schema << "\n" << ::testing::PrintToString(described(japanese.findings));
    }
}

// Each hostile package: a fault of its own, made by changing a good one.
struct Hostile {
    std::string name;
    std::string make;  // shell commands run in the folder holding good.apkg (schema 11) and good.anki2
    std::string error;
};

TEST_F(AnkiPackage, RefusesHostilePackagesWithTheReason) {
    const PackageContents small = {{basicType()}, {{1, "Default"}}, {{1, {"a", "b"}, 1, 1}}, {}};
    const std::string work = folder.at("work");
    runInFolder(folder.path(), "mkdir work");
    const std::string good = writeAnkiPackage(work, "good.apkg", small, PackageLayout::Anki2);
    writeCollection(work, "good.anki2", small, 11);
    const std::string missingTable = "mkdir m && cp good.anki2 m/collection.anki2 && sqlite3 m/collection.anki2 "
                                     "'DROP TABLE notes' && cd m && zip -q ../package.apkg collection.anki2";
    const Hostile cases[] = {
        {"zip bomb",
         "head -c 300M /dev/zero | zip -q package.apkg - && "
         "printf '@ -\\n@=collection.anki2\\n' | zipnote -w package.apkg",
         "0 error collection.anki2 would be larger than 256 MiB once decompressed: not read (a zip or zstd bomb?)"},
        {"zstd bomb, its size untold",
         "printf '\010\003' > meta && head -c 300M /dev/zero | zstd -q -c > collection.anki21b && "
         "zip -q -0 package.apkg meta collection.anki21b",
         "0 error collection.anki21b would be larger than 256 MiB once decompressed: not read (a zip or zstd "
         "bomb?)"},
        {"an entry that climbs out",
         "mkdir -p a/b && echo x > x && cp good.anki2 collection.anki2 && zip -q package.apkg collection.anki2 x && "
         "printf '@ x\\n@=../../x\\n' | zipnote -w package.apkg",
         "0 error an entry named ../../x, which Anki never writes: not a package to trust"},
        {"not SQLite",
         "echo 'no database here, just text that goes on for a while' > collection.anki2 && "
         "zip -q package.apkg collection.anki2",
         "0 error collection.anki2 is not an SQLite database: not an Anki collection Brevlin can read"},
        {"a damaged page",
         "cp good.anki2 collection.anki2 && printf '\377%.0s' $(seq 1 200) | "
         "dd of=collection.anki2 bs=1 seek=$((4096 * 2 + 8)) conv=notrunc status=none && "
         "zip -q package.apkg collection.anki2",
         "0 error collection.anki2 is damaged (SQLite's quick check: On tree page "},
        {"a missing table", missingTable,
         "0 error collection.anki2 cannot be read: no such table: notes: not an Anki collection Brevlin can read"},
        {"a field of 17 MiB",
         "cp good.anki2 collection.anki2 && sqlite3 collection.anki2 \"UPDATE notes SET flds = "
         "replace(hex(zeroblob(17 * 524288)), '0', 'x')\" && zip -q package.apkg collection.anki2",
         "0 error collection.anki2 holds a field larger than 16 MiB: not an Anki collection Brevlin can read"},
        {"no zip", "echo 'PK\x03\x04 but nothing more' > package.apkg",
         "0 error not a zip archive that can be read: "},
        {"no collection", "echo hello > media && zip -q package.apkg media",
         "0 error no Anki collection in the zip (collection.anki21b, .anki21 or .anki2)"},
        {"zstd data cut short",
         "printf '\010\003' > meta && zstd -q -c good.anki2 | head -c 600 > collection.anki21b && "
         "zip -q -0 package.apkg meta collection.anki21b",
         "0 error collection.anki21b is damaged: its zstd data ends early"},
    };
    for (const Hostile& c : cases) {
        runInFolder(work, "rm -rf package.apkg collection.* meta x a m && " + c.make);
        const Imported hostile = imported(work + "/package.apkg");
        EXPECT_TRUE((hostile.records == 0)) << c.name;
        ASSERT_EQ(hostile.findings.size(), 1U) << c.name;
        EXPECT_EQ(described(hostile.findings)[0].substr(0, c.error.size()), c.error) << c.name;
    }
    EXPECT_EQ(recordsOf(imported(good)), Lines{"a|b"});
}

// A collection may be any multiple of its page size once decompressed, a
// multiple of the decompression buffer (128 KiB) among them: its zstd
// frame's end is told whatever the size. (SQLite reads no byte past the
// pages its header counts, so the file is made each size with zeros.)
TEST_F(AnkiPackage, ReadsACollectionOfAnySizeOnceDecompressed) {
    constexpr size_t kBuffer = size_t{128} << 10;
    const PackageContents small = {{basicType()}, {{1, "Default"}}, {{1, {"a", "b"}, 1, 1}}, {}};
    for (size_t k = 1; k <= 3; ++k)
        for (const size_t size : {k * kBuffer - 1, k * kBuffer, k * kBuffer + 1}) {
            writeCollection(folder.path(), "collection.db", small, 18);
            runInFolder(folder.path(), "truncate -s " + std::to_string(size) + " collection.db");
            ASSERT_EQ(fileBytes(folder.at("collection.db")).size(), size);
            runInFolder(folder.path(), "rm -f package.apkg && printf '\\010\\003' > meta && "
                                       "zstd -q -f --rm collection.db -o collection.anki21b && "
                                       "zip -q -0 package.apkg meta collection.anki21b");
            const Imported package = imported(folder.at("package.apkg"));
            EXPECT_EQ(recordsOf(package), Lines{"a|b"}) << size;
            EXPECT_EQ(described(package.findings), Lines{}) << size;
        }
}

// The sizes a zip's local and central headers give its entries, made size:
// libzip reads an entry to the end of its data whatever they say.
std::string withDeclaredSizes(std::string zip, uint32_t size) {
    const auto put = [&zip, size](size_t at) {
        for (size_t i = 0; i < 4; ++i) zip[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    const auto read = [&zip](size_t at, size_t width) {
        size_t value = 0;
        for (size_t i = 0; i < width; ++i) value |= size_t{static_cast<unsigned char>(zip[at + i])} << (8 * i);
        return value;
    };
    const size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    size_t central = read(end + 16, 4);
    for (size_t entries = read(end + 10, 2); entries > 0; --entries) {
        put(central + 24);
        put(read(central + 42, 4) + 22);
        central += 46 + read(central + 28, 2) + read(central + 30, 2) + read(central + 32, 2);
    }
    return zip;
}

TEST_F(AnkiPackage, ReadsNoEntryPastTheBoundWhateverItsHeadersDeclare) {
    runInFolder(folder.path(), "head -c 300M /dev/zero > collection.anki2 && zip -q package.apkg collection.anki2 && "
                               "rm collection.anki2");
    const std::string package = folder.at("package.apkg");
    writeBytes(package, withDeclaredSizes(fileBytes(package), 4096));
    EXPECT_EQ(described(imported(package).findings),
              Lines{"0 error collection.anki2 would be larger than 256 MiB once decompressed: not read (a zip or zstd "
                    "bomb?)"});
}

}  // namespace

namespace {

PackageContents deckOfShapes() {
    const PackageNoteType geography = {6, "Geography", false, {"Sort", "Country", "Land"}, 1};
    const PackageNoteType japanese = {7, "Japanese", false, {"Expression", "Reading", "Meaning"}, 1};
    const PackageNoteType shared = {8, "Shared", false, {"Front", "Back", "Notes"}, 1};
    const PackageNoteType spoken = {9, "Spoken", false, {"A", "B", "C"}, 1};
    return {{geography, japanese, shared, spoken},
            {{1, "Default"}},
            {
                {6, {"07-02-01", "Africa", "Afrika"}, 1, 1},
                {6, {"07-02-02", "Asia", "Asien"}, 1, 1},
                {7, {"食べる", "食べる", "to eat"}, 1, 1},
                {7, {"見る", "見る", "to see"}, 1, 1},
                {8, {"Haus", "", "house"}, 1, 1},
                {8, {"Hund", "", "dog"}, 1, 1},
                {8, {"Katze", "Tier", "cat"}, 1, 1},
                {9, {"Maus", "[sound:maus.mp3]", "mouse"}, 1, 1},
                {9, {"Baum", "<img src=\"baum.png\">", "tree"}, 1, 1},
            },
            {"maus.mp3", "baum.png"}};
}

// A sort key, a field the same as the one before and a field empty in most
// notes (or of sound and images alone) are passed over, each note type's choice said once; fields given
// that most notes leave empty are one finding, not one a note.
TEST_F(AnkiPackage, TakesTheFieldsWithTheWords) {
    const std::string package = writeAnkiPackage(folder.path(), "shapes.apkg", deckOfShapes(), PackageLayout::Anki21b);
    const Imported told = imported(package);
    EXPECT_EQ(recordsOf(told), (Lines{"Africa|Afrika", "Asia|Asien", "食べる|to eat", "見る|to see", "Haus|house",
                                      "Hund|dog", "Katze|cat", "Maus|mouse", "Baum|tree"}));
    EXPECT_EQ(described(told.findings),
              (Lines{"0 warning the note type Geography: the words from fields 2 and 3 (Country, Land), told by what "
                     "the fields hold; its fields: 1 Sort, 2 Country, 3 Land; --columns takes others, such as "
                     "--columns Sort,Land",
                     "0 warning the note type Japanese: the words from fields 1 and 3 (Expression, Meaning), told by "
                     "what the fields hold; its fields: 1 Expression, 2 Reading, 3 Meaning; --columns takes others, "
                     "such as --columns Reading,Meaning",
                     "0 warning the note type Shared: the words from fields 1 and 3 (Front, Notes), told by what the "
                     "fields hold; its fields: 1 Front, 2 Back, 3 Notes; --columns takes others, such as --columns "
                     "Notes,Front",
                     "0 warning the note type Spoken: the words from fields 1 and 3 (A, C), told by what the fields "
                     "hold; its fields: 1 A, 2 B, 3 C; --columns takes others, such as --columns C,A"}));
    ImportOptions firstTwo;
    firstTwo.columns = Columns{0, 1};
    const Imported given = imported(package, firstTwo);
    EXPECT_EQ(recordsOf(given),
              (Lines{"07-02-01|Africa", "07-02-02|Asia", "食べる|食べる", "見る|見る", "Katze|Tier"}));
    EXPECT_EQ(described(given.findings),
              (Lines{"0 warning the note type Shared: column 2 is empty in 2 of 3 rows; the file's columns: 1 Front, "
                     "2 Back, 3 Notes; --columns 1,3 takes the ones with text",
                     "0 warning 2 sound and image references removed: a list holds text only",
                     "8 warning empty definition: record left out", "9 warning empty definition: record left out"}));
    EXPECT_EQ(given.rowsRead, 9U);
    EXPECT_EQ(given.leftOut.total(), 4U);
}

}  // namespace

// Packages made here with sqlite3, zstd and zip, in each layout Anki writes,
// read back through the import; and packages made to hurt.
#include "anki_package.h"

#include <gtest/gtest.h>

#include "anki_packages.h"
#include "temporary_folder.h"

namespace {

using Lines = std::vector<std::string>;

const PackageNoteType kVocabulary = {5, "Vocabulary", false, {"Kanji", "Reading", "Meaning", "Example", "Notes"}, 1};

PackageContents sharedDeck() {
    return {{basicType(), reversedType(), typeInType(), kVocabulary},
            {{1, "Default"}, {20, "Japanese"}, {21, "Japanese::Verbs"}},
            {
                {1, {"dog", "<b>Hund</b>[sound:hund.mp3]"}, 1, 1},
                {2, {"cat", "Katze<br>die"}, 1, 2},
                {3, {"house", "Haus&nbsp;(das)"}, 1, 1},
                {5, {"食べる[たべる]", "taberu", "to eat", "", ""}, 21, 1},
                {5, {" 日本[にほん] 語[ご]", "nihongo", "Japanese<img src=\"flag.png\">", "", ""}, 20, 1},
            },
            {"hund.mp3", "flag.png"}};
}

Lines records(const std::vector<Entry>& entries) {
    Lines lines;
    for (const Entry& entry : entries) lines.push_back(entry.term + "|" + entry.definition);
    return lines;
}

Lines texts(const std::vector<Finding>& findings) {
    Lines lines;
    for (const Finding& finding : findings) lines.push_back((finding.error ? "error: " : "warning: ") + finding.text);
    return lines;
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

const PackageLayout kLayouts[] = {PackageLayout::anki2, PackageLayout::anki21, PackageLayout::anki21b};

TEST_F(AnkiPackage, ReadsEveryLayoutAlike) {
    for (const PackageLayout layout : kLayouts) {
        const std::string package = writeAnkiPackage(folder.path(), "shared.apkg", sharedDeck(), layout);
        const Imported all = imported(package);
        EXPECT_EQ(records(all.entries), (Lines{"dog|Hund", "cat|Katze die", "house|Haus (das)", "食べる|taberu",
                                               "日本語|nihongo"}))
            << static_cast<int>(layout);
        ImportOptions japanese;
        japanese.deck = "Japanese";
        japanese.fieldNames = {"Kanji", "Meaning"};
        japanese.furigana = Furigana::both;
        const Imported some = imported(package, japanese);
        EXPECT_EQ(records(some.entries), (Lines{"食べる(たべる)|to eat", "日本(にほん)語(ご)|Japanese"}));
        EXPECT_EQ(texts(some.findings), (Lines{"warning: 1 sound or image reference removed: a list holds text only"}));
    }
}

TEST_F(AnkiPackage, IsToldFromItsContent) {
    const std::string package = writeAnkiPackage(folder.path(), "any name.txt", sharedDeck(), PackageLayout::anki21b);
    EXPECT_EQ(exportFormatOf(fileBytes(package)), Format::ankiPackage);
    EXPECT_EQ(imported(package).entries.size(), 5U);
}

TEST_F(AnkiPackage, NeverImportsTheNoticeToUpdate) {
    // A current package without its collection, the dummy beside it alone.
    const std::string package = writeAnkiPackage(folder.path(), "current.apkg", sharedDeck(), PackageLayout::anki21b);
    runInFolder(folder.path(), "zip -q -d current.apkg collection.anki21b");
    const Imported dummy = imported(package);
    EXPECT_TRUE(dummy.entries.empty());
    EXPECT_EQ(texts(dummy.findings), (Lines{"error: its meta entry names a collection the zip does not hold"}));
}

}  // namespace

// brevlin-import with Anki packages made here: a list Brevlin loads from each
// layout, the deck and field choices, and hostile packages refused with
// status 1 and nothing written.
#include <gtest/gtest.h>

#include "anki_packages.h"
#include "harness.h"

namespace {

class ImportPackage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!BREVLIN_ANKI_PACKAGES) GTEST_SKIP() << "brevlin-import is built without Anki packages";
    }

    ProgramRun import(const std::vector<std::string>& arguments) const {
        return runProgram(BREVLIN_IMPORT_PATH, arguments, sandbox.folder());
    }

    Sandbox sandbox;
};

const PackageNoteType kJapanese = {9, "Japanese", false, {"Kanji", "Reading", "Meaning", "Example", "Notes"}, 1};

PackageContents twoDecks() {
    return {{basicType(), clozeType(), kJapanese},
            {{1, "Default"}, {30, "Japanese"}, {31, "Japanese::Verbs"}},
            {{1, {"dog", "Hund[sound:hund.mp3]"}, 1, 1},
             {4, {"{{c1::Rome}} is in Italy", ""}, 1, 1},
             {9, {"食べる[たべる]", "taberu", "to eat", "", ""}, 31, 1},
             {9, {"水[みず]", "mizu", "water", "", ""}, 30, 1}},
            {"hund.mp3"}};
}

TEST_F(ImportPackage, WritesAListBrevlinLoadsFromEachLayout) {
    const struct {
        PackageLayout layout;
        std::string name;
    } layouts[] = {{PackageLayout::Anki2, "old.apkg"}, {PackageLayout::Anki21, "older.apkg"},
                   {PackageLayout::Anki21b, "current.colpkg"}};
    for (const auto& layout : layouts) {
        writeAnkiPackage(sandbox.folder(), layout.name, twoDecks(), layout.layout);
        const ProgramRun run = import({layout.name, "list.txt", "--force"});
        EXPECT_EQ(run.output, layout.name + ": 4 notes read, 4 written to list.txt, 0 left out\n");
        EXPECT_EQ(run.errors, layout.name +
                                  ": warning: the note type Japanese: the words from fields 1 and 3 (Kanji, Meaning), "
                                  "told by what the fields hold; its fields: 1 Kanji, 2 Reading, 3 Meaning, 4 Example, "
                                  "5 Notes; --columns takes others, such as --columns Reading,Meaning\n" +
                                  layout.name +
                                  ": warning: 1 sound or image reference removed: a list holds text only\n");
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(sandbox.readFile("list.txt"), "dog|Hund\n[...] is in Italy|Rome\n食べる|to eat\n水|water");
    }
    sandbox.writeFile("notes/imported.txt", sandbox.readFile("list.txt"));
    EXPECT_EQ(sandbox.run("imported\n").output, namePrompt() + menuScreen());
}

TEST_F(ImportPackage, TakesADeckAndFieldsByName) {
    writeAnkiPackage(sandbox.folder(), "deck.apkg", twoDecks(), PackageLayout::Anki21b);
    const ProgramRun run = import({"--deck", "japanese", "--columns", "Kanji,Meaning", "--furigana", "reading",
                                   "deck.apkg"});
    EXPECT_EQ(run.output, "deck.apkg: 2 notes read, 2 written to notes/deck.txt, 0 left out\n");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(sandbox.readFile("notes/deck.txt"), "たべる|to eat\nみず|water");
}

// Cloze notes from a current package as from a text export: swapped, the
// answer is the term; an Image Occlusion note is left out and counted.
TEST_F(ImportPackage, SwapsClozeNotesAndLeavesOutImageOcclusion) {
    const PackageNoteType occlusion = {10, "Image Occlusion", true, {"Occlusion", "Image", "Header"}, 1};
    const PackageContents notes = {
        {clozeType(), occlusion},
        {{1, "Default"}},
        {{4, {"Canberra was founded in {{c1::1913}}.", "history"}, 1, 1},
         {10, {"{{c1::image-occlusion:rect:left=.1:top=.2:width=.3:height=.4:oi=1}}", "<img src=\"map.png\">", ""}, 1,
          1}},
        {"map.png"}};
    writeAnkiPackage(sandbox.folder(), "cloze.apkg", notes, PackageLayout::Anki21b);
    const ProgramRun run = import({"--swap", "cloze.apkg", "list.txt"});
    EXPECT_EQ(run.output, "cloze.apkg: 2 notes read, 1 written to list.txt, 1 left out: 1 Image Occlusion\n");
    EXPECT_EQ(run.errors,
              "cloze.apkg: warning: 1 Image Occlusion note: left out, shapes on an image are no text to learn\n"
              "cloze.apkg: warning: 1 cloze note of the note type Cloze: the field Back Extra left out\n");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(sandbox.readFile("list.txt"), "1913|Canberra was founded in [...].");
}

TEST_F(ImportPackage, AnUnknownChoiceListsWhatThePackageHolds) {
    writeAnkiPackage(sandbox.folder(), "deck.apkg", twoDecks(), PackageLayout::Anki21);
    const struct {
        std::vector<std::string> arguments;
        std::string errors;
    } cases[] = {
        {{"--deck", "Spanish", "deck.apkg"},
         "deck.apkg: error: no deck named Spanish; the decks: Default (2 notes), Japanese (2 notes), "
         "Japanese::Verbs (1 note)\n"},
        {{"--columns", "Kanji,Meanings", "deck.apkg"},
         "deck.apkg: error: no note type has the fields Kanji,Meanings; the note types and their fields: Basic: "
         "Front, Back; Cloze: Text, Back Extra; Japanese: Kanji, Reading, Meaning, Example, Notes\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = import(c.arguments);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_FALSE(sandbox.exists("notes/deck.txt"));
    }
}

TEST_F(ImportPackage, RefusesHostilePackagesWritingNothing) {
    writeAnkiPackage(sandbox.folder(), "good.apkg", twoDecks(), PackageLayout::Anki2);
    const struct {
        std::string make;
        std::string error;
    } cases[] = {
        {"head -c 300M /dev/zero | zip -q package.apkg - && printf '@ -\\n@=collection.anki2\\n' | zipnote -w "
         "package.apkg",
         "package.apkg: error: collection.anki2 would be larger than 256 MiB once decompressed: not read (a zip "
         "or zstd bomb?)\n"},
        {"cp good.apkg package.apkg && echo x > x && zip -q package.apkg x && printf '@ x\\n@=../../x\\n' | "
         "zipnote -w package.apkg",
         "package.apkg: error: an entry named ../../x, which Anki never writes: not a package to trust\n"},
    };
    for (const auto& c : cases) {
        runInFolder(sandbox.folder(), "rm -f package.apkg && " + c.make);
        const ProgramRun run = import({"package.apkg"});
        EXPECT_EQ(run.errors, c.error);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_FALSE(sandbox.exists("notes/package.txt"));
        EXPECT_FALSE(sandbox.exists("../x"));
    }
}

// A second opinion on the older layout: a package from an independent hand,
// the registry package anki-apkg-export, where node finds it.
TEST_F(ImportPackage, ReadsAPackageOfAnIndependentWriter) {
    if (runProgram({"node", "-e", "require.resolve('anki-apkg-export')"}, sandbox.folder()).exitStatus != 0)
        GTEST_SKIP() << "node or the npm package anki-apkg-export is missing (npm install anki-apkg-export, "
                        "then NODE_PATH=its node_modules folder)";
    sandbox.writeFile("write.js",
                      "const AnkiExport = require('anki-apkg-export').default;\n"
                      "const deck = new AnkiExport('Independent');\n"
                      "deck.addCard('dog', '<b>Hund</b>');\n"
                      "deck.addCard('猫[ねこ]', '[sound:neko.mp3]cat');\n"
                      "deck.save().then(zip => require('fs').writeFileSync('independent.apkg', zip, 'binary'));\n");
    ASSERT_EQ(runProgram({"node", "write.js"}, sandbox.folder()).exitStatus, 0);
    const ProgramRun run = import({"--furigana", "both", "independent.apkg"});
    EXPECT_EQ(run.errors, "independent.apkg: warning: 1 sound or image reference removed: a list holds text only\n");
    EXPECT_EQ(run.output, "independent.apkg: 2 notes read, 2 written to notes/independent.txt, 0 left out\n");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(sandbox.readFile("notes/independent.txt"), "dog|Hund\n猫(ねこ)|cat");
}

// Built without SQLite, libzip or libzstd: a package is still told by its
// content, and refused with the reason, nothing written.
TEST(ImportPackageNotBuilt, APackageIsRefusedWithTheReason) {
    if (BREVLIN_ANKI_PACKAGES) GTEST_SKIP() << "brevlin-import is built with Anki packages";
    Sandbox sandbox;
    for (const PackageLayout layout : {PackageLayout::Anki2, PackageLayout::Anki21b}) {
        writeAnkiPackage(sandbox.folder(), "deck.apkg", twoDecks(), layout);
        const ProgramRun run = runProgram(BREVLIN_IMPORT_PATH, {"deck.apkg", "deck.txt"}, sandbox.folder());
        EXPECT_EQ(run.errors, "deck.apkg: error: Anki packages (.apkg, .colpkg) are not built into this "
                              "brevlin-import: it was built without SQLite, libzip or libzstd\n");
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_FALSE(sandbox.exists("deck.txt"));
    }
}

}  // namespace

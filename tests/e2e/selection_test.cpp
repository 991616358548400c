// Choosing a list at start-up, the warnings about a refused one, and data.bin.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "harness.h"

namespace {

// Runs the whole program in a sandbox folder with scripted input and checks what it prints at
// start-up and what data.bin holds afterwards. The table test sets data.bin up anew for each case,
// runs once, then compares exit status, complete output and data.bin; lists written before the
// loop stay for all its cases. The other two tests follow a refused list further, into its warning
// and into a study mode. Because input is a fixed stream, each prompt or one-character wait
// consumes what the previous one left, so every character in an input string counts.
class Selection : public ::testing::Test {
protected:
    void SetUp() override { sandbox.writeList("animals", "cat|Katze\ndog|Hund"); }
    Sandbox sandbox;
};

// data.bin before and after a run; absent where no text is given.
using DataBin = std::optional<std::string>;

TEST_F(Selection, OffersTheRememberedListOrAsksForANameAndRemembersTheListAccepted) {
    sandbox.writeList("fruit", "apple|Apfel");
    // Lets "Yes" be told apart from "Y": the question takes only the Y, and the remaining "es"
    // must then name a list that loads.
    sandbox.writeList("es", "uno|one");
    sandbox.writeList("broken", "a|1\nb|2\n");
    // A list really called exit, so the EXIT cases show that the word ends the program even when a
    // list of that name could be opened.
    sandbox.writeList("exit", "a|1");
    // Lies outside notes and does not end in .txt, so it opens only if the remembered path gets no
    // folder or ending added.
    sandbox.writeFile("mine.list", "sun|Sonne");
    const std::string animals = "notes/animals.txt";
    const std::string remembered = rememberedQuestion(animals);
    // What appears when n keeps a remembered list that cannot be loaded, up to the wait for a key;
    // two cases go on from there, one with a name, one with the input ended.
    const std::string goneRefused =
        rememberedQuestion("notes/gone.txt") + banner() + "Type EXIT to quit program\n\n" + refusalWarnings("notes/gone.txt");
    const struct {
        const char* name;
        DataBin before;
        // The 5 leaves the menu. After EXIT it stays unread, so a program that carried on would
        // print more than expected.
        std::string input;
        std::string output;
        DataBin after;
    } cases[] = {
        {"first run", {}, "animals\n5\n", namePrompt() + menuScreen(), animals},
        {"n keeps the list", animals, "n\n5\n", remembered + menuScreen(), animals},
        {"N keeps the list", animals, "N\n5\n", remembered + menuScreen(), animals},
        {"any letter but y keeps it", animals, "x\n5\n", remembered + menuScreen(), animals},
        {"blank lines before the answer", animals, "\n\n  n\n5\n", remembered + menuScreen(), animals},
        {"a digit keeps it", animals, "1\n5\n", remembered + menuScreen(), animals},
        {"y asks for a name", animals, "y\nfruit\n5\n", remembered + namePrompt() + menuScreen(), "notes/fruit.txt"},
        {"Y asks for a name", animals, "Y\nfruit\n5\n", remembered + namePrompt() + menuScreen(), "notes/fruit.txt"},
        {"Yes takes Y and tries es at once", animals, "Yes\n5\n", remembered + namePrompt() + menuScreen(),
         "notes/es.txt"},
        // Two words: the second is taken at the next prompt; the wait takes one character.
        {"a refused name warns and asks again", {}, "broken animals\n5\n",
         namePrompt() + refusalWarnings("notes/broken.txt") + namePrompt() + menuScreen(), animals},
        // The wait takes the line end after "nothere"; "animals" is the next name.
        {"a missing list", {}, "nothere\nanimals\n5\n",
         namePrompt() + refusalWarnings("notes/nothere.txt") + namePrompt() + menuScreen(), animals},
        {"EXIT ends at once", animals, "y\nEXIT\n5\n", remembered + namePrompt(), animals},
        {"exit ends at once", animals, "y\nexit\n5\n", remembered + namePrompt(), animals},
        {"Exit ends at once", animals, "y\nExit\n5\n", remembered + namePrompt(), animals},
        {"only the first line of data.bin", "notes/animals.txt\nnotes/other.txt\n", "n\n5\n",
         remembered + menuScreen(), animals},
        {"a CR LF ends the first line", "notes/animals.txt\r\nx", "n\n5\n", remembered + menuScreen(), animals},
        {"a remembered path is used unchanged", "mine.list", "n\n5\n", rememberedQuestion("mine.list") + menuScreen(),
         "mine.list"},
        {"an empty data.bin, n", "", "n\nanimals\n5\n", rememberedQuestion("") + namePrompt() + menuScreen(), animals},
        {"an empty data.bin, y", "", "y\nanimals\n5\n", rememberedQuestion("") + namePrompt() + menuScreen(), animals},
        {"a refused remembered list is named", "notes/gone.txt", "n\nanimals\n5\n",
         goneRefused + namePrompt() + menuScreen(), animals},
        {"end of input at the question", animals, "", remembered + menuScreen(), animals},
        {"end of input at the name", {}, "", namePrompt(), {}},
        {"end of input at the wait", "notes/gone.txt", "n", goneRefused, "notes/gone.txt"},
    };
    for (const auto& c : cases) {
        // An empty string still counts as given: it writes an empty data.bin, which brings up the
        // question, while no value removes the file and leads straight to the name prompt.
        if (c.before) sandbox.writeFile("data.bin", *c.before);
        else sandbox.remove("data.bin");
        const RunResult result = sandbox.run(c.input);
        EXPECT_EQ(result.exitStatus, 0) << c.name;
        EXPECT_EQ(result.output, c.output) << c.name;
        // Comparing optionals keeps a missing data.bin distinct from an empty one, as the case
        // whose input ends at the name needs.
        EXPECT_EQ(sandbox.exists("data.bin") ? DataBin(sandbox.readFile("data.bin")) : DataBin(), c.after) << c.name;
    }
}

TEST_F(Selection, AWarningLongerThanTheWindowIsShownWhole) {
    // 6 + 60 + 4 = 70 characters, and no list is written there, so keeping it with n brings the
    // warning.
    const std::string longPath = "notes/" + std::string(60, 'p') + ".txt";
    sandbox.writeFile("data.bin", longPath);
    const RunResult result = sandbox.run("n\nanimals\n5\n");
    // 86 characters, neither cut nor padded: the next band follows at once.
    EXPECT_NE(result.output.find(longPath + " corrupt or missing! Please check directory"), std::string::npos);
}

TEST_F(Selection, ARefusedListLeavesNothingForTheStudyModes) {
    // Refused for the line feed at its end; its entries must not be asked.
    sandbox.writeList("broken", "zebra|Zebra\nyak|Yak\n");
    sandbox.writeList("one", "cat|Katze");
    const RunResult result = sandbox.run("broken\none\n4\na\nKatze\nkk5\n");
    // Had zebra and yak stayed loaded, the count would read 1/3 instead of 1/1.
    EXPECT_EQ(occurrences(result.output, " Question: 1/1 "), 1u) << result.output;
    EXPECT_EQ(occurrences(result.output, "That's correct!"), 1u);
    EXPECT_EQ(occurrences(result.output, "Quiz Grade: 100%"), 1u);
}

}  // namespace

// The practice drills and the judging of answers, end to end.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

// Compared as the whole band, not the bare words, so a count of it also checks the line around
// them.
const std::string kCorrect = band("That's correct!");
const std::string kGoOn = "\nPractice some more? [Y]es or [N]o?";

// The text takes the list's own spelling, not the typed one, so finding it also proves which side
// of the record was asked for.
std::string wrongAnswer(const std::string& expected) {
    return "Sorry, that's wrong!\n\nThe correct answer was " + expected + "\n";
}

class Practice : public ::testing::Test {
protected:
    // Without a data.bin the run opens with the name prompt, which takes the line drill; input
    // therefore starts at the menu. A data.bin left by an earlier call in the same test would
    // bring up the question about the remembered list instead.
    RunResult drill(const std::string& list, const std::string& input) {
        sandbox.writeList("drill", list);
        sandbox.remove("data.bin");
        return sandbox.run("drill\n" + input);
    }
    Sandbox sandbox;
};

TEST_F(Practice, OneQuestionScreenByScreen) {
    const RunResult right = drill("cat|Katze", "1\nkatze\nn\n5\n");
    EXPECT_EQ(right.output, namePrompt() + menuScreen() + waitingScreen() + banner() +
                                "What is the definition of cat: " + kCorrect + kGoOn + menuScreen());

    // Choice 2 turns the record round: Katze is shown and cat expected, so typing Katze back is
    // wrong.
    const RunResult wrong = drill("cat|Katze", "2\nKatze\nn\n5\n");
    EXPECT_EQ(wrong.output, namePrompt() + menuScreen() + waitingScreen() + banner() +
                                "What term can be described as Katze: " + wrongAnswer("cat") + kGoOn + menuScreen());
}

// Blanks at either end count, and a tab must match a tab. Bytes outside ASCII are not folded: \xe9
// matches itself in CAF\xe9 but not \xc9.
TEST_F(Practice, AnswersMatchLetterForLetterIgnoringOnlyTheCaseOfAToZ) {
    const struct {
        std::string expected;
        std::string answer;
        bool correct;
    } cases[] = {
        {"Paris", "Paris", true},          {"Paris", "PARIS", true},        {"Paris", "pArIs", true},
        {"Paris", " Paris", false},        {"Paris", "Paris ", false},      {"Paris", "Paris.", false},
        {"Paris", "Pa ris", false},        {"Paris", "", false},            {"abc-Xyz-123", "ABC-XYZ-123", true},
        {"caf\xe9", "CAF\xc9", false},     {"caf\xe9", "CAF\xe9", true},    {"x\ty", "X\tY", true},
    };
    for (const auto& c : cases) {
        const RunResult result = drill("q|" + c.expected, "1\n" + c.answer + "\nn\n5\n");
        // Both verdicts are counted, so a case also fails when it shows two verdicts or none.
        EXPECT_EQ(occurrences(result.output, kCorrect), c.correct ? 1u : 0u) << c.expected << " / " << c.answer;
        EXPECT_EQ(occurrences(result.output, wrongAnswer(c.expected)), c.correct ? 0u : 1u) << c.answer;
    }
}

TEST_F(Practice, AnEmptyAnswerIsRightOnlyForAnEmptyEntry) {
    // Every term is empty, so every term question expects an empty line.
    const RunResult result = drill("|one\n|two", "2\n\nn\n5\n");
    // Whichever record is drawn first, the empty line matches its term. The reverse, an empty
    // answer where Paris is expected, is a case of the test above.
    EXPECT_EQ(occurrences(result.output, kCorrect), 1u);
}

TEST_F(Practice, ANewOrderIsDrawnAfterEveryCycle) {
    // Four questions over three terms: the first order serves three, and the y after them draws
    // the second. Every definition is d, so the input suits any order.
    const RunResult three = drill("a|d\nb|d\nc|d", "1\nd\ny\nd\nY\nd\ny\nd\nn\n5\n");
    EXPECT_EQ(occurrences(three.output, "What is the definition of "), 4u);
    EXPECT_EQ(occurrences(three.output, "Please wait, preparing list..."), 2u);
    // The second order begins right after the third question.
    const size_t secondWait = three.output.find("Please wait", three.output.find("Please wait") + 1);
    EXPECT_EQ(occurrences(three.output.substr(0, secondWait), "What is the definition of "), 3u);

    // With a single term each question uses up a whole order, so three questions need three
    // waiting screens.
    const RunResult one = drill("a|d", "1\nd\ny\nd\ny\nd\nn\n5\n");
    EXPECT_EQ(occurrences(one.output, "What is the definition of a: "), 3u);
    EXPECT_EQ(occurrences(one.output, "Please wait, preparing list..."), 3u);
}

TEST_F(Practice, EveryTermComesOnceInACycle) {
    const RunResult result = drill("t0|d\nt1|d\nt2|d\nt3|d\nt4|d", "1\nd\ny\nd\ny\nd\ny\nd\ny\nd\nn\n5\n");
    // Four y and a final n give exactly five questions, so a repeated term would leave another one
    // at 0.
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(occurrences(result.output, "definition of t" + std::to_string(t) + ": "), 1u) << t;
}

TEST_F(Practice, OnlyYGoesOn) {
    // The reply 1 must be used up here: if it reached the menu it would start the drill again and
    // show a second question.
    for (const char* reply : {"n", "N", "x", "1", "?", "\xe9", "no thanks"}) {
        const RunResult result = drill("a|d", std::string("1\nd\n") + reply + "\n5\n");
        EXPECT_EQ(occurrences(result.output, "What is the definition of "), 1u) << reply;
        EXPECT_EQ(result.exitStatus, 0);
    }
    // Blank lines are no reply, and what follows the y is dropped before the next answer.
    const RunResult result = drill("a|d", "1\nd\n\n  \nyes please\nd\nn\n5\n");
    EXPECT_EQ(occurrences(result.output, kCorrect), 2u);
}

TEST_F(Practice, OnlyEightyCharactersArePassedOverBeforeTheAnswer) {
    // The menu line holds 80 characters after the 1: all are dropped and
    // the answer is read from the same line without waiting.
    const RunResult exact = drill("a|d", "1" + std::string(80, 'x') + "d\nn\n5\n");
    // One character fewer dropped would make the answer xd, one more would leave it empty; both
    // would be judged wrong.
    EXPECT_EQ(occurrences(exact.output, kCorrect), 1u);

    const RunResult shortLine = drill("a|d", "1 rest\nd\nn\n5\n");
    EXPECT_EQ(occurrences(shortLine.output, kCorrect), 1u);
}

TEST_F(Practice, ARestartedDrillDrawsANewOrder) {
    // The first drill stops with one of its two terms still unasked, yet the second waits for a
    // new order rather than using up the old one. The verdict on a does not matter.
    const RunResult result = drill("a|d\nb|d", "1\nd\nn\n2\na\nn\n5\n");
    EXPECT_EQ(occurrences(result.output, "Please wait, preparing list..."), 2u);
}

TEST_F(Practice, EndOfInputEndsRightAfterTheLastRead) {
    // Both terms read a, so that every question reads the same.
    const std::string question = banner() + "What is the definition of a: ";
    const std::string start = namePrompt() + menuScreen() + waitingScreen() + question;
    const struct {
        const char* input;
        std::string output;
    } cases[] = {
        {"1\n", start},
        {"1\nd", start + kCorrect + kGoOn},
        {"1\nd\n", start + kCorrect + kGoOn},
        {"1\nd\ny\n", start + kCorrect + kGoOn + question},
    };
    // Input that ends at a question gives no verdict, while a d without a line end is still
    // judged. After the y no waiting screen comes, since the order of two has one question left.
    for (const auto& c : cases) {
        const RunResult result = drill("a|d\na|d", c.input);
        EXPECT_EQ(result.exitStatus, 0) << c.input;
        EXPECT_EQ(result.output, c.output) << c.input;
        EXPECT_EQ(sandbox.readFile("data.bin"), "notes/drill.txt");
    }
}

}  // namespace

// The quiz and the full test, end to end.
#include <gtest/gtest.h>

#include <set>

#include "harness.h"

namespace {

// The pause takes a single character and needs no line end, so in the inputs below whatever
// follows a k is already read by the next prompt.
const std::string kPause = "\nPress any key to continue . . . \n";
const std::string kQuizSetUp = "How many questions do you want your quiz to be? ";
const std::string kTestSetUp = "What type of test do you want to take?\n";

// A list of n terms t0, t1, ... whose definitions are all d, so that every
// definition question has the same right answer.
std::string sameDefinitions(int n) {
    // The line end goes before each record but the first, so none follows the last one, which
    // would get the list refused. For n = 2 the text is t0|d, a line end, t1|d.
    std::string list;
    for (int t = 0; t < n; ++t) list += (t ? "\n" : "") + std::string("t") + std::to_string(t) + "|d";
    return list;
}

// Answers for questions: `right` lines of d and `wrong` lines of x, each
// followed by the key for its pause.
std::string answers(int right, int wrong) {
    // The wrong answers come first. One of each gives x, a line end, kd, a line end, k: the k
    // closes the pause and the d on the same line answers the next question. The pause after the
    // grade is not covered, so callers add one more k.
    std::string lines;
    for (int i = 0; i < wrong; ++i) lines += "x\nk";
    for (int i = 0; i < right; ++i) lines += "d\nk";
    return lines;
}

// googletest builds a new fixture for each test, so only the sessions within one test share a
// sandbox; that is why session removes data.bin before it runs.
class Graded : public ::testing::Test {
protected:
    RunResult session(const std::string& list, const std::string& input, int timeoutSeconds = 120) {
        sandbox.writeList("quiz", list);
        sandbox.remove("data.bin");
        return sandbox.run("quiz\n" + input, timeoutSeconds);
    }
    Sandbox sandbox;
};

// After the answer, the first k closes the question's pause and the second the grade's, and 5 then
// leaves from the menu.
TEST_F(Graded, OneQuestionQuizScreenByScreen) {
    const RunResult result = session("cat|Katze", "3\n1\na\nKatze\nkk5\n");
    EXPECT_EQ(result.output,
              namePrompt() + menuScreen() + waitingScreen() + banner() + kQuizSetUp +
                  "\n What type of quiz do you want to take?\na) definitions or b) terms " + banner() +
                  band(" Question: 1/1") + "What is the definition of cat: " + band("That's correct!") + kPause +
                  banner() + "\nTotal Wrong: 0\nQuiz Grade: 100%" + kPause + menuScreen());
}

// Choice 4 asks for no length, only for the letter. One wrong answer out of one gives 0%.
TEST_F(Graded, TestResultCarriesTheQuizLabel) {
    const RunResult result = session("cat|Katze", "4\nb\ndog\nkk5\n");
    EXPECT_EQ(result.output, namePrompt() + menuScreen() + waitingScreen() + banner() + kTestSetUp +
                                 "a) definitions or b) terms " + banner() + band(" Question: 1/1") +
                                 "What term can be described as Katze: " +
                                 "Sorry, that's wrong!\n\nThe correct answer was cat\n" + kPause + banner() +
                                 "\nTotal Wrong: 1\nQuiz Grade: 0%" + kPause + menuScreen());
}

// The list has ten terms, so 0, -3 and 11 are refused and 10 is the largest length taken. Four
// lines give four set-ups, so the a behind a refused length goes with its line and is no try of
// its own. Blank lines are passed over without a new set-up.
TEST_F(Graded, QuizLengthMustLieBetweenOneAndTheNumberOfTerms) {
    const struct {
        const char* lengths;
        size_t setUps;
        size_t questions;
    } cases[] = {
        {"0 a\n-3 a\n11 a\n1 a\n", 4, 1},
        {"10 a\n", 1, 10},
        {"abc\n2 a\n", 2, 2},
        {"99999999999 a\n2 a\n", 2, 2},
        {"\n\n3\n\na\n", 1, 3},
    };
    for (const auto& c : cases) {
        // Ten rounds of answers suit every case: after a shorter quiz the spare ones reach the
        // menu as lines that are no number, which it drops until the input ends.
        const RunResult result = session(sameDefinitions(10), std::string("3\n") + c.lengths + answers(10, 0) + "k5\n");
        EXPECT_EQ(occurrences(result.output, kQuizSetUp), c.setUps) << c.lengths;
        EXPECT_EQ(occurrences(result.output, " Question: "), c.questions) << c.lengths;
        EXPECT_EQ(occurrences(result.output, "Quiz Grade: 100%"), 1u) << c.lengths << result.output;
    }
}

TEST_F(Graded, TheLetterChoosesTheKindOfQuestion) {
    const struct {
        const char* setUp;
        size_t questions;
        const char* prompt;
    } cases[] = {
        {"5a\n", 5, "What is the definition of "},   {"5 a\n", 5, "What is the definition of "},
        {"1\nA\n", 1, "What is the definition of "}, {"1\nb\n", 1, "What term can be described as "},
        {"1\nB\n", 1, "What term can be described as "}, {"1\nx\n", 1, "What term can be described as "},
        {"1\n?\n", 1, "What term can be described as "}, {"3.5\n", 3, "What term can be described as "},
    };
    for (const auto& c : cases) {
        // An x is wrong for both kinds of question, whereas the right term would depend on the
        // order drawn.
        const RunResult result = session(sameDefinitions(6), std::string("3\n") + c.setUp + answers(0, 6) + "k5\n");
        EXPECT_EQ(occurrences(result.output, c.prompt), c.questions) << c.setUp;
        EXPECT_EQ(occurrences(result.output, " Question: "), c.questions) << c.setUp;
        EXPECT_EQ(occurrences(result.output, kQuizSetUp), 1u) << c.setUp;
    }
}

TEST_F(Graded, TheMenuLineCanCarryTheFirstSetUpAnswer) {
    // The menu reads only the 3 and leaves the 5 on the line, where the set-up takes it as the
    // length.
    const RunResult quiz = session(sameDefinitions(6), "3 5\na\n" + answers(5, 0) + "k5\n");
    EXPECT_EQ(occurrences(quiz.output, " Question: "), 5u);
    EXPECT_EQ(occurrences(quiz.output, "Quiz Grade: 100%"), 1u);

    const RunResult test = session("a|d\nb|d", "4 b\nx\nkx\nkk5\n");
    EXPECT_EQ(occurrences(test.output, "What term can be described as d: "), 2u);

    // Letters after the 3 are no length: the set-up is shown again.
    const RunResult letters = session(sameDefinitions(6), "3abc\n1 a\nd\nkk5\n");
    EXPECT_EQ(occurrences(letters.output, kQuizSetUp), 2u);
    EXPECT_EQ(occurrences(letters.output, " Question: "), 1u);
}

TEST_F(Graded, TextAfterTheLetterIsNotTheFirstAnswer) {
    const RunResult result = session(sameDefinitions(2), "3\n1 a d d d\nd\nkk5\n");
    // Had the rest of the letter's line been read as the answer, it would have been d d d and
    // wrong; the one right verdict comes from the next line.
    EXPECT_EQ(occurrences(result.output, "That's correct!"), 1u);
}

TEST_F(Graded, ASecondQuizCountsItsWrongAnswersFromZero) {
    const RunResult result = session(sameDefinitions(2), "3\n1 a\nx\nkk3\n1 a\nd\nkk5\n");
    EXPECT_EQ(occurrences(result.output, "Total Wrong: 1\nQuiz Grade: 0%"), 1u);
    EXPECT_EQ(occurrences(result.output, "Total Wrong: 0\nQuiz Grade: 100%"), 1u);
    // The order matters: a count carried over from the first quiz would show one wrong answer
    // again after the second.
    EXPECT_LT(result.output.find("Total Wrong: 1"), result.output.find("Total Wrong: 0"));
}

TEST_F(Graded, TheTestTakesTheLettersAAndBInEitherCase) {
    const struct {
        const char* letter;
        const char* prompt;
    } cases[] = {
        {"a", "What is the definition of "}, {"A", "What is the definition of "},
        {"b", "What term can be described as "}, {"B", "What term can be described as "},
    };
    for (const auto& c : cases) {
        const RunResult result = session(sameDefinitions(2), std::string("4\n") + c.letter + "\n" + answers(0, 2) + "k5\n");
        EXPECT_EQ(occurrences(result.output, kTestSetUp), 1u) << c.letter;
        EXPECT_EQ(occurrences(result.output, c.prompt), 2u) << c.letter;
    }
}

TEST_F(Graded, TheTestTakesOnlyAOrB) {
    // Unlike the quiz, the test refuses c and ? and shows its set-up again for each, which makes
    // three with the b.
    const RunResult result = session(sameDefinitions(3), "4\nc\n?\nb\n" + answers(0, 3) + "k5\n");
    EXPECT_EQ(occurrences(result.output, kTestSetUp), 3u);
    EXPECT_EQ(occurrences(result.output, "What term can be described as d: "), 3u);
}

TEST_F(Graded, TheTestAsksEveryTermOnceAndCountsUp) {
    const RunResult result = session(sameDefinitions(12), "4\na\n" + answers(12, 0) + "k5\n");
    std::set<std::string> asked;
    for (size_t at = result.output.find("definition of "); at != std::string::npos;
         at = result.output.find("definition of ", at + 1))
        asked.insert(result.output.substr(at + 14, result.output.find(':', at) - at - 14));
    EXPECT_EQ(asked.size(), 12u);
    EXPECT_EQ(occurrences(result.output, "What is the definition of "), 12u);
    size_t previous = 0;
    for (int q = 1; q <= 12; ++q) {
        const size_t bar = result.output.find(band(" Question: " + std::to_string(q) + "/12"));
        // This check must come first: npos is the largest size_t, so a missing bar would pass the
        // comparison below.
        ASSERT_NE(bar, std::string::npos) << q;
        EXPECT_GT(bar, previous);
        previous = bar;
    }
}

TEST_F(Graded, AListLargerThanTheWindowsGeneratorIsAskedWhole) {
    // 40,000 terms: more than the 32,768 values of rand() on Windows.
    constexpr int kTerms = 40000;
    const RunResult result = session(sameDefinitions(kTerms), "4\na\n" + answers(kTerms, 0) + "k5\n", 600);
    // A run cut short would also give too few names, so the timeout is ruled out before they are
    // counted.
    ASSERT_FALSE(result.timedOut);
    std::set<std::string> asked;
    const std::string prompt = "What is the definition of ";
    for (size_t at = result.output.find(prompt); at != std::string::npos; at = result.output.find(prompt, at + 1))
        asked.insert(result.output.substr(at + prompt.size(), result.output.find(':', at) - at - prompt.size()));
    EXPECT_EQ(asked.size(), static_cast<size_t>(kTerms));
    EXPECT_EQ(occurrences(result.output, "Total Wrong: 0\nQuiz Grade: 100%"), 1u);
}

// Two wrong of three leaves 33.3%, shown as 34, and 7 of 12 is 58.3%, shown as 59. The exact
// grades 55 and 7 guard against rounding up a floating-point product: in doubles 0.55 * 100 and
// 0.07 * 100 land just above the whole number and would give 56 and 8.
TEST_F(Graded, GradesRoundUpFromTheCounts) {
    const struct {
        int questions, wrong;
        const char* result;
    } cases[] = {
        {3, 0, "Total Wrong: 0\nQuiz Grade: 100%"}, {3, 1, "Total Wrong: 1\nQuiz Grade: 67%"},
        {3, 2, "Total Wrong: 2\nQuiz Grade: 34%"},  {3, 3, "Total Wrong: 3\nQuiz Grade: 0%"},
        {7, 1, "Total Wrong: 1\nQuiz Grade: 86%"},  {12, 5, "Total Wrong: 5\nQuiz Grade: 59%"},
        {20, 9, "Total Wrong: 9\nQuiz Grade: 55%"}, {100, 93, "Total Wrong: 93\nQuiz Grade: 7%"},
    };
    for (const auto& c : cases) {
        const std::string length = std::to_string(c.questions);
        const RunResult result = session(sameDefinitions(c.questions),
                                         "3\n" + length + " a\n" + answers(c.questions - c.wrong, c.wrong) + "k5\n");
        EXPECT_EQ(occurrences(result.output, c.result), 1u) << length << " " << c.wrong;
    }
}

TEST_F(Graded, ASecondQuizAsksItsLengthAgain) {
    // The first quiz uses one term of four, but the second still draws a new order. One question
    // and then two make three.
    const RunResult result = session(sameDefinitions(4), "3\n1 a\nd\nkk3\n2 a\nd\nkd\nkk5\n");
    EXPECT_EQ(occurrences(result.output, kQuizSetUp), 2u);
    EXPECT_EQ(occurrences(result.output, "Please wait, preparing list..."), 2u);
    EXPECT_EQ(occurrences(result.output, " Question: "), 3u);
}

TEST_F(Graded, EndOfInputEndsRightAfterTheLastRead) {
    // Both terms read t, so that every question reads the same.
    const std::string start = namePrompt() + menuScreen() + waitingScreen() + banner();
    const std::string kinds = "a) definitions or b) terms ";
    const std::string quizKinds = "\n What type of quiz do you want to take?\n" + kinds;
    const std::string question = "What is the definition of t: ";
    const std::string right = band("That's correct!") + kPause;
    // The first bar leaves its banner to the cases, while the second brings its own.
    const std::string first = band(" Question: 1/2") + question;
    const std::string second = banner() + band(" Question: 2/2") + question;
    const struct {
        const char* input;
        std::string output;
    } cases[] = {
        {"3\n", start + kQuizSetUp},
        {"3\n2", start + kQuizSetUp + quizKinds},
        {"3\n2\n", start + kQuizSetUp + quizKinds},
        {"3\n2 a\n", start + kQuizSetUp + quizKinds + banner() + first},
        {"3\n2 a\nd", start + kQuizSetUp + quizKinds + banner() + first + right},
        {"3\n2 a\nd\nk", start + kQuizSetUp + quizKinds + banner() + first + right + second},
        {"4\n", start + kTestSetUp + kinds},
        {"4\nc\n", start + kTestSetUp + kinds + banner() + kTestSetUp + kinds},
        {"4\na\nd\nkd\nk", start + kTestSetUp + kinds + banner() + first + right + second + right + banner() +
                                 "\nTotal Wrong: 0\nQuiz Grade: 100%" + kPause},
    };
    // A last line without its line end still counts, as the 2 and the d show. A missing key does
    // not: the output stops at the pause, with neither the next question nor the menu after it.
    for (const auto& c : cases) {
        const RunResult result = session("t|d\nt|d", c.input);
        EXPECT_EQ(result.exitStatus, 0) << c.input;
        EXPECT_EQ(result.output, c.output) << c.input;
        // The chosen list is remembered even when the input ends in the middle of the set-up.
        EXPECT_EQ(sandbox.readFile("data.bin"), "notes/quiz.txt") << c.input;
    }
}

}  // namespace

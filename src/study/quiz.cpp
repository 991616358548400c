/*
 * Runs the two graded modes. Each draws a new question order, asks for the kind of question (a
 * quiz first for its length), then works through the first slots of that order, counting wrong
 * answers in a GradedRun, and ends with that count and a percentage. The order has to be drawn
 * before the first question, because the entries are looked up through state.questionOrder. When
 * input ends at a prompt or a key wait, the mode returns ModeEnd::InputEnded at once.
 */
#include "quiz.h"

#include <iostream>
#include <string>

#include "case_folding.h"
#include "grade.h"
#include "input.h"
#include "study.h"
#include "terminal.h"
#include "screens.h"

namespace {

// One run of a quiz or a test; each run starts afresh.
struct GradedRun {
    int questions = 0;                           // a quiz's chosen length
    QuestionKind kind = QuestionKind::AskTerm;  // as the reply chose
    int wrong = 0;
};

void showKindChoice() {
    std::cout << "a) definitions or b) terms ";
}

// "a" asks for definitions; "b", and in a quiz anything else, for terms.
QuestionKind kindChosen(char reply) { return upperCase(reply) == 'A' ? QuestionKind::AskDefinition : QuestionKind::AskTerm; }

ModeEnd setUpQuiz(const StudyState& state, GradedRun& run) {
    // A fresh run starts at 0, which is out of range, so the question is put at least once. The
    // range is tested only here: on a list of 12 terms, 13 still gets the question about the kind,
    // and then both are asked again.
    while (run.questions <= 0 || run.questions > termCount(state)) {
        showBanner();
        useColour(Colour::Input);
        std::cout << "How many questions do you want your quiz to be? ";
        const NumberRead read = readWholeNumber(run.questions);
        if (read == NumberRead::InputEnded) return ModeEnd::InputEnded;
        if (read == NumberRead::Number) {
            std::cout << "\n What type of quiz do you want to take?\n";
            showKindChoice();
            char reply = ' ';
            if (!readLetter(reply)) return ModeEnd::InputEnded;
            run.kind = kindChosen(reply);
        } else {
            run.questions = 0;  // a line that is no number asks again
        }
        clearScreen();
        discardLine();
    }
    return ModeEnd::Finished;
}

bool isTestKind(char reply) { return upperCase(reply) == 'A' || upperCase(reply) == 'B'; }

ModeEnd setUpTest(GradedRun& run) {
    char reply = ' ';
    // The blank that reply starts with is no kind, so the loop is entered. Unlike a quiz, where
    // kindChosen takes "x" for terms, a test asks again until it gets a or b in either case.
    while (!isTestKind(reply)) {
        showBanner();
        useColour(Colour::Input);
        std::cout << "What type of test do you want to take?\n";
        showKindChoice();
        if (!readLetter(reply)) return ModeEnd::InputEnded;
        clearScreen();
        discardLine();
    }
    run.kind = kindChosen(reply);
    return ModeEnd::Finished;
}

void showCounter(int position, int questions) {
    showCategoryBand(" Question: " + std::to_string(position) + "/" + std::to_string(questions));
}

// Uses slots 0 to questions - 1, so questions must not exceed the number of terms; setUpQuiz keeps
// to that limit and runTest passes the count itself.
ModeEnd askQuestions(StudyState& state, GradedRun& run, int questions) {
    for (int i = 0; i < questions; ++i) {
        showBanner();
        showCounter(i + 1, questions);
        const Verdict verdict = askQuestion(state, run.kind, state.questionOrder[static_cast<size_t>(i)], false);
        if (verdict == Verdict::InputEnded) return ModeEnd::InputEnded;
        // Right answers need no count, since the grade comes from the number of questions and the
        // wrong ones.
        if (verdict == Verdict::Wrong) ++run.wrong;
        useColour(Colour::System);
        std::cout << '\n';
        if (!waitForKey()) return ModeEnd::InputEnded;
        useColour(Colour::Input);
        clearScreen();
    }
    return ModeEnd::Finished;
}

ModeEnd showResult(const GradedRun& run, int questions) {
    showBanner();
    useColour(Colour::Message);
    std::cout << "\nTotal Wrong: " << run.wrong;
    std::cout << "\nQuiz Grade: " << quizGrade(questions, run.wrong) << "%";
    useColour(Colour::System);
    std::cout << '\n';
    if (!waitForKey()) return ModeEnd::InputEnded;
    clearScreen();
    return ModeEnd::Finished;
}

ModeEnd runGraded(StudyState& state, GradedRun& run, int questions) {
    // A run broken off must not reach showResult: the questions never answered would be graded as
    // right.
    if (askQuestions(state, run, questions) == ModeEnd::InputEnded) return ModeEnd::InputEnded;
    return showResult(run, questions);
}

}  // namespace

ModeEnd runQuiz(StudyState& state) {
    GradedRun run;
    prepareOrder(state);
    if (setUpQuiz(state, run) == ModeEnd::InputEnded) return ModeEnd::InputEnded;
    return runGraded(state, run, run.questions);
}

ModeEnd runTest(StudyState& state) {
    GradedRun run;
    prepareOrder(state);
    if (setUpTest(run) == ModeEnd::InputEnded) return ModeEnd::InputEnded;
    // run.questions stays 0 in a test, which is why the number of questions travels as an argument
    // of its own.
    return runGraded(state, run, termCount(state));
}

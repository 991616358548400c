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
    int questions = 0;  // a quiz's chosen length
    char kind = ' ';    // 'a' asks for definitions, 'b' (or anything else) for terms
    int wrong = 0;
};

void showKindChoice() {
    std::cout << "a) definitions or b) terms ";
}

void setUpQuiz(const StudyState& state, GradedRun& run) {
    while (run.questions <= 0 || run.questions > termCount(state)) {
        showBanner();
        console.useColour(Colour::Input);
        std::cout << "How many questions do you want your quiz to be? ";
        const NumberRead read = readWholeNumber(run.questions);
        if (read == NumberRead::InputEnded) return;
        if (read == NumberRead::Number) {
            std::cout << "\n What type of quiz do you want to take?\n";
            showKindChoice();
            if (!readLetter(run.kind)) return;
        } else {
            run.questions = 0;  // a line that is no number asks again
        }
        clearScreen();
        discardLine();
    }
}

bool isTestKind(char letter) { return upperCase(letter) == 'A' || upperCase(letter) == 'B'; }

void setUpTest(GradedRun& run) {
    while (!isTestKind(run.kind)) {
        showBanner();
        console.useColour(Colour::Input);
        std::cout << "What type of test do you want to take?\n";
        showKindChoice();
        if (!readLetter(run.kind)) return;
        clearScreen();
        discardLine();
    }
}

void showCounter(int position, int questions) {
    console.showCategoryBand(" Question: " + std::to_string(position) + "/" + std::to_string(questions));
}

void askQuestions(StudyState& state, GradedRun& run, int questions) {
    const QuestionKind kind = upperCase(run.kind) == 'A' ? QuestionKind::AskDefinition : QuestionKind::AskTerm;
    for (int i = 0; i < questions; ++i) {
        showBanner();
        showCounter(i + 1, questions);
        if (!askQuestion(state, kind, state.questionOrder[static_cast<size_t>(i)], false)) {
            if (inputEnded()) return;
            ++run.wrong;
        }
        console.useColour(Colour::System);
        std::cout << '\n';
        if (!waitForKey()) return;
        console.useColour(Colour::Input);
        clearScreen();
    }
}

void showResult(const GradedRun& run, int questions) {
    showBanner();
    console.useColour(Colour::Message);
    std::cout << "\nTotal Wrong: " << run.wrong;
    std::cout << "\nQuiz Grade: " << quizGrade(questions, run.wrong) << "%";
    console.useColour(Colour::System);
    std::cout << '\n';
    if (waitForKey()) clearScreen();
}

void runGraded(StudyState& state, GradedRun& run, int questions) {
    if (inputEnded()) return;
    askQuestions(state, run, questions);
    if (inputEnded()) return;
    showResult(run, questions);
}

}  // namespace

void runQuiz(StudyState& state) {
    GradedRun run;
    prepareOrder(state);
    setUpQuiz(state, run);
    runGraded(state, run, run.questions);
}

void runTest(StudyState& state) {
    GradedRun run;
    prepareOrder(state);
    setUpTest(run);
    runGraded(state, run, termCount(state));
}

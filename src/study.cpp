#include "study.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <limits>
#include <vector>

#include "terminal.h"
#include "whiteboard.h"

namespace {

int termCount(const StudyState& state) { return static_cast<int>(state.terms.size()); }

void prepareOrder(StudyState& state) {
    getHeader();
    console.setBlockSystem();
    std::cout << "Please wait, preparing list..." << std::flush;
    shuffleList(state.rIndex.data(), termCount(state));
    clearScreen();
}

void showKindChoice() {
    std::cout << "a) definitions or b) terms ";
}

void setUpQuiz(StudyState& state) {
    while (state.quizLength <= 0 || state.quizLength > termCount(state)) {
        getHeader();
        console.setBlockInput();
        std::cout << "How many questions do you want your quiz to be? ";
        const NumberRead read = readWholeNumber(state.quizLength);
        if (read == NumberRead::InputEnded) return;
        if (read == NumberRead::Number) {
            std::cout << "\n What type of quiz do you want to take?\n";
            showKindChoice();
            if (!(std::cin >> state.quizType)) return;
        } else {
            state.quizLength = 0;  // a line that is no number asks again
        }
        clearScreen();
        discardLine();
    }
}

bool isTestKind(char letter) { return upperCase(letter) == 'A' || upperCase(letter) == 'B'; }

void setUpTest(StudyState& state) {
    while (!isTestKind(state.quizType)) {
        getHeader();
        console.setBlockInput();
        std::cout << "What type of test do you want to take?\n";
        showKindChoice();
        if (!(std::cin >> state.quizType)) return;
        clearScreen();
        discardLine();
    }
}

void showCounter(StudyState& state, int position, int questions) {
    state.converter << " Question: " << position << "/" << questions;
    console.setLineCategory(state.converter.str());
    state.converter.str("");
}

void askQuestions(StudyState& state, int questions) {
    const QuestionKind kind = upperCase(state.quizType) == 'A' ? ASK_DEFINITION : ASK_TERM;
    for (int i = 0; i < questions; ++i) {
        getHeader();
        showCounter(state, i + 1, questions);
        if (!askQuestion(state, kind, state.rIndex[static_cast<size_t>(i)], false)) {
            if (inputEnded()) return;
            ++state.numWrong;
        }
        console.setBlockSystem();
        std::cout << '\n';
        if (!waitForKey()) return;
        console.setBlockInput();
        clearScreen();
    }
}

void showResult(StudyState& state, int questions) {
    state.testScore = static_cast<double>(questions - state.numWrong) / questions * 100;
    getHeader();
    console.setBlockMessage();
    std::cout << "\nTotal Wrong: " << state.numWrong;
    std::cout << "\nQuiz Grade: " << quizGrade(questions, state.numWrong) << "%";
    state.numWrong = 0;
    state.quizLength = 0;
    state.quizType = ' ';
    console.setBlockSystem();
    std::cout << '\n';
    if (waitForKey()) clearScreen();
}

void runGraded(StudyState& state, int questions) {
    if (inputEnded()) return;
    askQuestions(state, questions);
    if (inputEnded()) return;
    showResult(state, questions);
}

}  // namespace

char upperCase(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string sUpper(std::string uString) {
    for (char& c : uString) c = upperCase(c);
    return uString;
}

bool askQuestion(StudyState& state, QuestionKind kind, int entry, bool discardRestOfLine) {
    const auto index = static_cast<size_t>(entry);
    const bool askDefinition = kind == ASK_DEFINITION;
    const std::string& shown = askDefinition ? state.terms[index] : state.definitions[index];
    const std::string& expected = askDefinition ? state.definitions[index] : state.terms[index];

    console.setBlockInput();
    std::cout << (askDefinition ? "What is the definition of " : "What term can be described as ") << shown << ": ";
    if (discardRestOfLine) std::cin.ignore(80, '\n');
    if (!std::getline(std::cin, state.userAns)) return false;

    const bool correct = sUpper(state.userAns) == sUpper(expected);
    if (correct) {
        console.setLineMessage("That's correct!");
    } else {
        console.setBlockMessage();
        std::cout << "Sorry, that's wrong!" << std::endl;
        std::cout << "\nThe correct answer was " << expected << std::endl;
    }
    return correct;
}

void runPractice(StudyState& state, QuestionKind kind) {
    while (upperCase(state.userChoice) == 'Y') {
        if (state.rCounter == 0) prepareOrder(state);
        getHeader();
        askQuestion(state, kind, state.rIndex[static_cast<size_t>(state.rCounter)], true);
        if (inputEnded()) break;
        console.setBlockInput();
        std::cout << "\nPractice some more? [Y]es or [N]o?";
        if (!(std::cin >> state.userChoice)) break;
        clearScreen();
        if (++state.rCounter == termCount(state)) state.rCounter = 0;
    }
    state.userChoice = 'Y';
    state.rCounter = 0;
}

void runQuiz(StudyState& state) {
    prepareOrder(state);
    setUpQuiz(state);
    runGraded(state, state.quizLength);
}

void runTest(StudyState& state) {
    prepareOrder(state);
    setUpTest(state);
    runGraded(state, termCount(state));
}

int quizGrade(int questions, int wrong) {
    const long long right = questions - wrong;
    return static_cast<int>((100 * right + questions - 1) / questions);
}

NumberRead readWholeNumber(int& target) {
    if (std::cin >> target) return NumberRead::Number;
    if (std::cin.eof() || std::cin.bad()) return NumberRead::InputEnded;
    std::cin.clear();
    return NumberRead::NotANumber;
}

void discardLine() { std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

bool inputEnded() { return std::cin.fail(); }

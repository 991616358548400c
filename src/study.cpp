#include "study.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <limits>
#include <vector>

#include "terminal.h"
#include "whiteboard.h"

namespace {

int termCount(const StudyState& state) { return static_cast<int>(state.terms.size()); }

// One value below lSize. A source with fewer values than lSize has several
// of its values combined, so that every index can still come up.
int drawIndex(const RandomSource& random, int lSize) {
    if (lSize <= random.range) return random.next() % lSize;
    long long value = 0;
    long long span = 1;
    while (span < lSize) {
        value = value * random.range + random.next();
        span *= random.range;
    }
    return static_cast<int>(value % lSize);
}

int randomValue() { return std::rand(); }

// Fills an order the way a scan over every triple of slots (j, k) would,
// redrawing slot k at each clash it meets, but without running that scan:
// between redraws the values stand still, so where the scan next fires
// follows from which slots share a value. The cost is that of the draws.
//
// During the step for slot i, the drawn slots other than i are 0 to i - 1;
// for each value, the slots among them that hold it are kept as a short
// ascending list, and the values held more than once are kept aside.
class OrderFiller {
public:
    OrderFiller(int list[], int lSize, const RandomSource& random)
        : slot_(list), size_(lSize), random_(random),
          firstWith_(static_cast<size_t>(lSize), kNone), nextWith_(static_cast<size_t>(lSize), kNone),
          holders_(static_cast<size_t>(lSize), 0) {}

    void fill() {
        for (int i = 0; i < size_; ++i) {
            current_ = i;
            slot_[i] = drawIndex(random_, size_);
            scan();
            add(i);
        }
    }

private:
    // Above every slot, so that the lower of two results is the one found.
    static constexpr int kNone = std::numeric_limits<int>::max();

    // The scan for the current slot: passes j = 0, 1, ... over k = 0, 1, ...;
    // a redraw sends j back to 0 for the rest of its pass.
    void scan() {
        int j = 0;
        int k = 0;
        for (;;) {
            const int fired = firstClash(j, k);
            if (fired != kNone) {
                redraw(fired);
                j = 0;
                k = fired + 1;
                continue;
            }
            j = nextPassThatCanRedraw(j + 1);
            if (j == size_) return;
            k = 0;
        }
    }

    // The first slot k >= from that pass j redraws, or kNone. Slot k is
    // redrawn when it has been drawn and it equals slot i, or it equals slot
    // j, or slot j equals slot i.
    int firstClash(int j, int from) const {
        const int i = current_;
        const int drawn = slot_[i];
        if (j == i) return kNone;
        if (j > i) return firstHolder(drawn, from, kNone);  // slot j is not drawn yet
        if (slot_[j] == drawn) {
            const int k = (from == j) ? from + 1 : from;
            return k < i ? k : kNone;
        }
        return std::min(firstHolder(drawn, from, j), firstHolder(slot_[j], from, j));
    }

    // The first pass j >= from that can redraw a slot, or size_. While slot i
    // has a twin, every other pass can; otherwise only the passes over a
    // slot whose value another earlier slot shares.
    int nextPassThatCanRedraw(int from) const {
        const int i = current_;
        if (holders_[static_cast<size_t>(slot_[i])] > 0) return (from == i) ? from + 1 : from;
        int best = size_;
        for (int value : sharedValues_) best = std::min(best, firstHolder(value, from, kNone));
        return best;
    }

    // The lowest earlier slot at or after from holding value, other than skip.
    int firstHolder(int value, int from, int skip) const {
        for (int s = firstWith_[static_cast<size_t>(value)]; s != kNone; s = nextWith_[static_cast<size_t>(s)]) {
            if (s >= from && s != skip) return s;
        }
        return kNone;
    }

    void redraw(int k) {
        remove(k);
        slot_[k] = drawIndex(random_, size_);
        add(k);
    }

    void add(int s) {
        const auto value = static_cast<size_t>(slot_[s]);
        int* link = &firstWith_[value];
        while (*link != kNone && *link < s) link = &nextWith_[static_cast<size_t>(*link)];
        nextWith_[static_cast<size_t>(s)] = *link;
        *link = s;
        if (++holders_[value] == 2) sharedValues_.push_back(slot_[s]);
    }

    void remove(int s) {
        const auto value = static_cast<size_t>(slot_[s]);
        int* link = &firstWith_[value];
        while (*link != s) link = &nextWith_[static_cast<size_t>(*link)];
        *link = nextWith_[static_cast<size_t>(s)];
        if (--holders_[value] == 1) {
            auto shared = std::find(sharedValues_.begin(), sharedValues_.end(), slot_[s]);
            *shared = sharedValues_.back();
            sharedValues_.pop_back();
        }
    }

    int* slot_;
    int size_;
    const RandomSource& random_;
    int current_ = 0;
    std::vector<int> firstWith_;   // per value: lowest earlier slot holding it
    std::vector<int> nextWith_;    // per slot: next higher slot of the same value
    std::vector<int> holders_;     // per value: how many earlier slots hold it
    std::vector<int> sharedValues_;
};

void prepareOrder(StudyState& state) {
    getHeader();
    console.setBlockSystem();
    std::cout << "Please wait, preparing list..." << std::flush;
    shuffleList(state.rIndex.data(), termCount(state));
    clearScreen();
}

void askForKind() {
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
            askForKind();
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
        askForKind();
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

void fillOrder(int list[], int lSize, const RandomSource& random) {
    if (lSize == 2) {
        // No triple of slots to compare: the second slot takes what is left.
        list[0] = drawIndex(random, lSize);
        list[1] = 1 - list[0];
        return;
    }
    OrderFiller(list, lSize, random).fill();
}

void shuffleList(int list[], int lSize) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    fillOrder(list, lSize, RandomSource{randomValue, RAND_MAX + 1LL});
}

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

// The study state: every value that changes during a run, created when the
// main routine starts and kept until it returns.
#pragma once

#include <sstream>
#include <string>
#include <vector>

// Whenever the menu is shown, userChoice is 'Y', rCounter, quizLength and
// numWrong are 0, and quizType is a space.
struct StudyState {
    int menuChoice = 0;
    char userChoice = 'Y';          // the practice drill's "go on?" reply
    std::string filename;           // path of the list in use
    char getFile = 'N';             // "read from a different file?" reply
    std::string userAns;            // the last answer line
    std::string tempTerm;           // a term read before it is stored
    std::string tempDef;            // a definition read before it is stored
    std::stringstream converter;    // builds the question-counter bar
    int quizLength = 0;
    int rCounter = 0;               // position in the practice order
    int numWrong = 0;
    double testScore = 0.0;         // percentage of the last quiz or test
    char quizType = ' ';
    std::vector<std::string> terms;
    std::vector<std::string> definitions;  // entry i belongs to terms[i]
    std::vector<int> rIndex;        // question order, one slot per term
};

inline int termCount(const StudyState& state) { return static_cast<int>(state.terms.size()); }

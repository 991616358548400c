#include "question_exchange.h"

#include <iostream>

#include "case_folding.h"
#include "screens.h"
#include "terminal.h"

bool answerIsRight(std::string_view typed, std::string_view right) {
    return lettersInCapitals(std::string(typed)) == lettersInCapitals(std::string(right));
}

void showQuestion(const AskedWords& words, bool blankLineFirst) {
    useColour(Colour::Input);
    if (blankLineFirst) std::cout << '\n';
    std::cout << (words.asked == QuestionKind::AskDefinition ? "What is the definition of "
                                                             : "What term can be described as ")
              << visibleText(words.shown) << ": ";
}

void showRightVerdict() { showMessageBand(kRightVerdict); }

void showMarkedText(const std::string& text, const std::vector<MarkedSpan>& marked, Colour textColour,
                    Colour marks) {
    size_t at = 0;
    for (const MarkedSpan& span : marked) {
        std::cout << visibleText(text.substr(at, span.start - at));
        useColour(marks);
        std::cout << '[' << visibleText(text.substr(span.start, span.end - span.start)) << ']';
        useColour(textColour);
        at = span.end;
    }
    std::cout << visibleText(text.substr(at)) << std::endl;
}

void showCorrection(const std::string& verdict, const std::string& right) {
    useColour(Colour::Message);
    std::cout << verdict << std::endl;
    showRightAnswer(right, {}, Colour::Message, Colour::Urgent);
}

void showRightAnswer(const std::string& right, const std::vector<MarkedSpan>& marked, Colour text, Colour marks) {
    std::cout << "\nThe correct answer was ";
    showMarkedText(right, marked, text, marks);
}

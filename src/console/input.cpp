#include "input.h"

#include <iostream>
#include <limits>

#include "terminal.h"

NumberRead readWholeNumber(int& target) {
    expectReply(Reply::Choice);
    if (std::cin >> target) return NumberRead::Number;
    if (std::cin.eof() || std::cin.bad()) return NumberRead::InputEnded;
    std::cin.clear();
    return NumberRead::NotANumber;
}

bool readLetter(char& letter) {
    expectReply(Reply::Choice);
    return static_cast<bool>(std::cin >> letter);
}

bool readWord(std::string& word) {
    expectReply(Reply::ListName);
    return static_cast<bool>(std::cin >> word);
}

bool readLine(std::string& line) {
    expectReply(Reply::Answer);
    return static_cast<bool>(std::getline(std::cin, line));
}

void discardLine() { std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

// The line it waits for is the answer's.
void discardAnswerLead() {
    expectReply(Reply::Answer);
    std::cin.ignore(kAnswerLeadDiscard, '\n');
}

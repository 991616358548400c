#include "input.h"

#include <iostream>
#include <limits>

NumberRead readWholeNumber(int& target) {
    if (std::cin >> target) return NumberRead::Number;
    if (std::cin.eof() || std::cin.bad()) return NumberRead::InputEnded;
    std::cin.clear();
    return NumberRead::NotANumber;
}

bool readLetter(char& letter) { return static_cast<bool>(std::cin >> letter); }

bool readWord(std::string& word) { return static_cast<bool>(std::cin >> word); }

bool readLine(std::string& line) { return static_cast<bool>(std::getline(std::cin, line)); }

void discardLine() { std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

void discardAnswerLead() { std::cin.ignore(kAnswerLeadDiscard, '\n'); }

bool inputEnded() { return std::cin.fail(); }

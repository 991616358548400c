// The console services for the unit tests, behaving as with output and input
// redirected.
#include "fake_console.h"

#include "terminal.h"
#include "terminal_common.h"

std::vector<int>& attributesSet() {
    static std::vector<int> attributes;
    return attributes;
}

void setTextAttribute(int attribute) { attributesSet().push_back(attribute); }
void clearScreen() {}
void endScreens() {}
bool waitForKey(char* key) { return takeOneCharacter(key); }
KeyWait waitForKeyWithin(int) { return KeyWait::Ended; }
void expectReply(Reply) {}
std::string visibleText(const std::string& text) { return text; }
bool personAtConsole() { return false; }
bool outputAtConsole() { return false; }
void completeFrom(CompletionNames) {}

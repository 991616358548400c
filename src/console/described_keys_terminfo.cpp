// The key and screen capabilities of a terminal, read through ncurses'
// terminfo library where Brevlin is built with it.
#include "described_keys.h"

#ifdef BREVLIN_HAVE_TERMINFO
#include <unistd.h>

#include <term.h>
#endif

namespace {

#ifdef BREVLIN_HAVE_TERMINFO
// What a key sends, from how terminfo stores it: NUL is kept as byte 0x80,
// a percent sign as %%, and padding ($<5>) is for output only.
std::string sentBytes(const char* stored) {
    std::string bytes;
    for (const char* at = stored; *at != '\0'; ++at) {
        if (at[0] == '$' && at[1] == '<') {
            const char* close = at + 2;
            while (*close != '\0' && *close != '>') ++close;
            if (*close == '>') {
                at = close;
                continue;
            }
        }
        if (at[0] == '%' && at[1] == '%') ++at;
        bytes += *at == '\x80' ? '\0' : *at;
    }
    return bytes;
}

// The description of term made current; false where the database lacks it.
bool describe(const char* term) {
    int found = 0;
    if (term == nullptr) return false;
    // A printing terminal is refused for curses but found, and read.
    ::setupterm(term, STDOUT_FILENO, &found);
    return found == 1 && cur_term != nullptr;
}

// A string capability as sent, or empty where the terminal lacks it.
std::string stringCapability(const char* name) {
    const char* value = ::tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
    return sentBytes(value);
}
#endif

}  // namespace

std::vector<KeyCapability> keyCapabilitiesOf([[maybe_unused]] const char* term) {
    std::vector<KeyCapability> keys;
#ifdef BREVLIN_HAVE_TERMINFO
    if (!describe(term)) return keys;
    // The whole description, extended capabilities (kLFT5) included, which
    // ncurses shows for reading.
    const TERMTYPE& type = cur_term->type;
    const int standard = type.num_Strings - type.ext_Strings;
    // The names of extended strings follow those of extended booleans and numbers.
    const int firstStringName = type.ext_Booleans + type.ext_Numbers;
    const char* const cancelled = reinterpret_cast<const char*>(-1);
    for (int i = 0; i < type.num_Strings; ++i) {
        const char* name = i < standard ? strnames[i] : type.ext_Names[firstStringName + i - standard];
        const char* value = type.Strings[i];
        if (name[0] != 'k' || value == nullptr || value == cancelled) continue;
        keys.push_back({name, sentBytes(value)});
    }
    ::del_curterm(cur_term);
#endif
    return keys;
}

ScreenCapabilities screenCapabilitiesOf([[maybe_unused]] const char* term) {
    ScreenCapabilities screen;
#ifdef BREVLIN_HAVE_TERMINFO
    if (!describe(term)) return screen;
    screen.enterAlternate = stringCapability("smcup");
    screen.leaveAlternate = stringCapability("rmcup");
    // Both or neither: entering a screen that cannot be left would keep the
    // shell's away.
    if (screen.enterAlternate.empty() || screen.leaveAlternate.empty()) {
        screen.enterAlternate.clear();
        screen.leaveAlternate.clear();
    }
    screen.wrapsAtOnce = ::tigetflag("am") > 0 && ::tigetflag("xenl") <= 0;
    ::del_curterm(cur_term);
#endif
    return screen;
}

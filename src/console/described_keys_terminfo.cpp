// The key capabilities of a terminal, read through ncurses' terminfo library
// where Brevlin is built with it.
#include "described_keys.h"

#ifdef BREVLIN_HAVE_TERMINFO
#include <unistd.h>

#include <term.h>
#endif

namespace {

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

}  // namespace

std::vector<KeyCapability> keyCapabilitiesOf([[maybe_unused]] const char* term) {
    std::vector<KeyCapability> keys;
#ifdef BREVLIN_HAVE_TERMINFO
    int found = 0;
    if (term == nullptr) return keys;
    // A printing terminal is refused for curses but found, and its keys read.
    ::setupterm(term, STDOUT_FILENO, &found);
    if (found != 1 || cur_term == nullptr) return keys;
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

// The keys a terminal describes in the terminfo database, and what each does
// in the line editor, so that no key of any terminal puts its bytes into a
// line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "key_decoding.h"

// One key capability of a terminal: its name (kcub1, kLFT5, kf1) and the
// bytes the key sends.
struct KeyCapability {
    std::string name;
    std::string bytes;
};

// What the key a capability names does: None for a key dropped whole.
Key jobOfCapability(std::string_view name);

// The keys to decode for a terminal of these capabilities. A key that sends
// a single byte with a job of its own (Ctrl-H, DEL, Enter) keeps that job.
TerminalKeys terminalKeys(const std::vector<KeyCapability>& capabilities);

// The key capabilities of the terminal named term, as the terminal sends
// them; none where the database lacks it or Brevlin was built without it.
std::vector<KeyCapability> keyCapabilitiesOf(const char* term);

// What a terminal's description says of its screen.
struct ScreenCapabilities {
    std::string enterAlternate;  // smcup: the bytes that switch to the alternate screen; empty without one
    std::string leaveAlternate;  // rmcup: the bytes that switch back
    // Whether the cursor moves to the next row at once after a character in
    // the last column (am without xenl), so that a row break there would
    // leave a blank row.
    bool wrapsAtOnce = false;
};

// The screen of the terminal named term; nothing known where the database
// lacks it or Brevlin was built without it.
ScreenCapabilities screenCapabilitiesOf(const char* term);

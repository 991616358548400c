// What has been written since the screen was last cleared, so that Ctrl-L
// can show it again. Memory is bounded: past the limit the oldest rows go,
// and the colour in force where the kept text now begins is kept with it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct KeptScreen {
    std::string colour;  // the last SGR sequence of what was dropped: the colour where text begins
    std::string text;    // written since the clearing, escape sequences included
};

// Adds bytes written; past limit bytes, drops the oldest rows down to three
// quarters of it, or, within one long row, whole characters.
void keepWritten(KeptScreen& screen, std::string_view bytes, size_t limit);

// The kept text as it is to be written again, in the colours it was written in.
std::string keptAgain(const KeptScreen& screen);

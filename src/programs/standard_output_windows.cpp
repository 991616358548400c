// The standard descriptors on Windows: a closed one is no number that a
// file could take, and the console shows control bytes as glyphs.
#include "standard_output.h"

void holdStandardDescriptors() {}

bool standardOutputObeysControlBytes() { return false; }

// No SIGPIPE: a write to a closed pipe fails.
void keepRunningWhenOutputCloses() {}

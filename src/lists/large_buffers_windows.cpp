#include "large_buffers.h"

// Large pages on Windows need a privilege users do not hold: none asked for.
void preferHugePages(const void*, size_t) {}

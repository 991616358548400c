// Buffers of many megabytes (a list read whole, the list an import makes)
// backed by huge pages where the system offers them on request: such a
// buffer then costs a few page faults and TLB entries rather than
// thousands, which at a million records is a third of the time.
#pragma once

#include <cstddef>

// Asks for huge pages under the buffer's whole 2 MiB extents. Only pages
// not yet touched are given them: call it between reserving the buffer and
// filling it. Nothing where the platform has no such request.
void preferHugePages(const void* buffer, size_t size);

// Asks for the memory ahead of its use where the compiler can (a lookup in
// a large table, whose next places no cache holds); MSVC has no such
// builtin, and there it is only a hint left out.
inline void prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

#include <iconv.h>

#include <cerrno>

#include "encoding.h"

bool convertedToUtf8(const std::string& bytes, const std::string& encoding, std::string& utf8) {
    const iconv_t converter = iconv_open("UTF-8", encoding.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    utf8.clear();
    // iconv takes its input through a pointer to non-const; it never writes it.
    char* inAt = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buffer[1 << 14];
    bool whole = true;
    while (inLeft > 0) {
        char* outAt = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
        utf8.append(buffer, static_cast<size_t>(outAt - buffer));
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            whole = false;
            break;
        }
    }
    iconv_close(converter);
    return whole;
}

#include <uchardet/uchardet.h>

#include "encoding.h"

std::string guessedEncoding(const std::string& bytes) {
    uchardet_t detector = uchardet_new();
    std::string name;
    if (uchardet_handle_data(detector, bytes.data(), bytes.size()) == 0) {
        uchardet_data_end(detector);
        name = uchardet_get_charset(detector);
    }
    uchardet_delete(detector);
    // uchardet names nothing for text it cannot place: the code page that
    // spreadsheets on Windows save in is the likeliest.
    return name.empty() || name == "ASCII" || name == "UTF-8" ? "WINDOWS-1252" : name;
}

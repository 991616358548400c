#include "list_file.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "files.h"

std::optional<Vocabulary> loadVocabulary(const std::string& path) {
    // A NUL byte would cut the path short and open another file. Anything but
    // a regular file could block the open (a FIFO) or never end (a device).
    if (path.find('\0') != std::string::npos || !isRegularFile(path)) return std::nullopt;
    try {
        std::string bytes;
        if (!readAsOpened(path, bytes)) return std::nullopt;
        return vocabularyFrom(std::move(bytes));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

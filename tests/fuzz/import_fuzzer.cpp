// Feeds arbitrary bytes to the import readers, with options drawn from the
// first two bytes, and checks the one promise brevlin-import makes: whatever list
// it would write, Brevlin's loader accepts, with the records it reported.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "import.h"
#include "vocabulary.h"

namespace {

// The format and flags from one byte, the separators from another.
ImportOptions optionsFrom(std::uint8_t choice, std::uint8_t separators) {
    static const Format kFormats[] = {Format::detected, Format::tsv,     Format::csv,
                                      Format::anki,     Format::quizlet, Format::kvtml};
    static const char* const kSeparators[] = {"", ";", " - ", "|"};
    ImportOptions options;
    options.format = kFormats[choice % 6];
    options.header = (choice & 0x08) != 0;
    options.swap = (choice & 0x10) != 0;
    if ((choice & 0x20) != 0) options.columns = Columns{2, 0};
    const std::string separator = kSeparators[separators % 4];
    // Only Quizlet takes a separator of more than one character.
    if (options.format == Format::quizlet || separator.size() < 2) options.separator = separator;
    if ((separators & 0x04) != 0) options.recordSeparator = ";";
    return options;
}

void check(const std::string& bytes, const ImportOptions& options) {
    const Imported imported = importList(bytes, options);
    if (imported.entries.empty()) return;  // nothing would be written
    const std::optional<Vocabulary> vocabulary = vocabularyFrom(listBytes(imported.entries));
    bool same = vocabulary && vocabulary->size() == imported.entries.size();
    for (size_t i = 0; same && i < imported.entries.size(); ++i)
        same = vocabulary->term(i) == imported.entries[i].term &&
               vocabulary->definition(i) == imported.entries[i].definition;
    if (!same) {
        std::fprintf(stderr, "the loader %s the list: %zu records loaded, %zu reported\n",
                     vocabulary ? "changes" : "refuses", vocabulary ? vocabulary->size() : 0,
                     imported.entries.size());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 2) return 0;
    check(std::string(reinterpret_cast<const char*>(data) + 2, size - 2), optionsFrom(data[0], data[1]));
    return 0;
}

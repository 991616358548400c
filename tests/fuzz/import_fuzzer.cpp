// Feeds arbitrary bytes to the import readers, with options drawn from the
// first two bytes, and checks the promises brevlin-import makes: whatever list
// it would write, Brevlin's loader accepts, with the records it reported; and
// no text of a field it takes is lost without a finding.
#include <cstdint>
#include <string>

#include "kept_fields_judge.h"
#include "loader_judge.h"

namespace {

// The format and flags from one byte, the separators from another.
ImportOptions optionsFrom(std::uint8_t choice, std::uint8_t separators) {
    static const Format kFormats[] = {Format::Unknown, Format::Tsv,     Format::Csv,
                                      Format::Anki,     Format::Quizlet, Format::Kvtml};
    static const char* const kSeparators[] = {"", ";", " - ", "|"};
    ImportOptions options;
    options.format = kFormats[choice % 6];
    options.header = (choice & 0x08) != 0;
    options.swap = (choice & 0x10) != 0;
    if ((choice & 0x20) != 0) options.columns = Columns{2, 0};
    if ((choice & 0x40) != 0) options.columns = Columns{0, 0};  // records longer than their rows
    const std::string separator = kSeparators[separators % 4];
    // Only Quizlet takes a separator of more than one character.
    if (options.format == Format::Quizlet || separator.size() < 2) options.separator = separator;
    if ((separators & 0x04) != 0) options.recordSeparator = ";";
    return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const ImportOptions options = optionsFrom(data[0], data[1]);
    const Imported imported = importList(bytes, options);
    judgeByLoader(imported);
    judgeKeptFields(bytes, options, imported);
    return 0;
}

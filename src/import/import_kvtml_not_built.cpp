// Where the build found no XML reader, KVTML is refused with the reason.
#include "import_parsers.h"

SourceCounts kvtmlEntries(const std::string&, const ImportOptions&, std::vector<Finding>& findings, const EntryVisitor&) {
    findings.push_back(
        Finding::errorAt(0, "KVTML is not built into this brevlin-import: it was built without pugixml"));
    return {};
}

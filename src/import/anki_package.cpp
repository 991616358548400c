#include "anki_package.h"

#include <zip.h>
#include <zstd.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "anki_collection.h"
#include "anki_layout.h"
#include "anki_notes.h"

namespace {

struct ArchiveClose {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveClose>;

struct EntryClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

struct StreamFree {
    void operator()(ZSTD_DStream* stream) const { ZSTD_freeDStream(stream); }
};

// The package's findings all name what is wrong with it as a whole.
bool refused(std::vector<Finding>& findings, const std::string& what) {
    findings.push_back(Finding::errorAt(0, what));
    return false;
}

std::string tooLarge(const std::string& entry) {
    return entry + " would be larger than " + std::to_string(kLargestCollection >> 20) +
           " MiB once decompressed: not read (a zip or zstd bomb?)";
}

Archive openedArchive(const std::string& bytes, std::vector<Finding>& findings) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        if (source) zip_source_free(source);
        refused(findings, std::string("not a zip archive that can be read: ") + zip_error_strerror(&error));
    }
    zip_error_fini(&error);
    return Archive(archive);
}

bool entryNames(zip_t* archive, std::vector<std::string>& names, std::vector<Finding>& findings) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t at = 0; at < count; ++at) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(at), ZIP_FL_ENC_RAW);
        if (!name) return refused(findings, "the zip's list of entries is damaged");
        if (isPathLikeEntryName(name))
            return refused(findings, std::string("an entry named ") + name +
                                         ", which Anki never writes: not a package to trust");
        names.emplace_back(name);
    }
    return true;
}

// The entry's bytes, read up to kLargestCollection whatever its header says.
bool entryBytes(zip_t* archive, const std::string& name, std::string& bytes, std::vector<Finding>& findings) {
    zip_stat_t stat;
    if (zip_stat(archive, name.c_str(), ZIP_FL_ENC_RAW, &stat) != 0)
        return refused(findings, name + " cannot be found in the zip");
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > kLargestCollection)
        return refused(findings, tooLarge(name));
    const std::unique_ptr<zip_file_t, EntryClose> file(zip_fopen(archive, name.c_str(), ZIP_FL_ENC_RAW));
    if (!file) return refused(findings, name + " cannot be read: " + zip_strerror(archive));
    char chunk[1 << 16];
    zip_int64_t got = 0;
    while ((got = zip_fread(file.get(), chunk, sizeof chunk)) > 0) {
        if (bytes.size() + static_cast<size_t>(got) > kLargestCollection) return refused(findings, tooLarge(name));
        bytes.append(chunk, static_cast<size_t>(got));
    }
    return got == 0 || refused(findings, name + " is damaged: " + zip_file_strerror(file.get()));
}

// Decompresses every zstd frame of compressed, up to kLargestCollection.
bool zstdDecompressed(const std::string& name, const std::string& compressed, std::string& bytes,
                      std::vector<Finding>& findings) {
    const unsigned long long declared = ZSTD_getFrameContentSize(compressed.data(), compressed.size());
    if (declared == ZSTD_CONTENTSIZE_ERROR) return refused(findings, name + " is not zstd data");
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared > kLargestCollection)
        return refused(findings, tooLarge(name));
    const std::unique_ptr<ZSTD_DStream, StreamFree> stream(ZSTD_createDStream());
    ZSTD_inBuffer in{compressed.data(), compressed.size(), 0};
    std::string chunk(ZSTD_DStreamOutSize(), '\0');
    size_t status = 0;        // 0 where a frame has just ended
    bool outputFull = false;  // more may wait inside the stream
    // A frame that ends as the output fills is whole: a further call would
    // start the next frame and forget that this one ended.
    while (in.pos < in.size || (outputFull && status != 0)) {
        ZSTD_outBuffer out{chunk.data(), chunk.size(), 0};
        status = ZSTD_decompressStream(stream.get(), &out, &in);
        if (ZSTD_isError(status))
            return refused(findings, name + " is damaged: " + ZSTD_getErrorName(status));
        if (bytes.size() + out.pos > kLargestCollection) return refused(findings, tooLarge(name));
        bytes.append(chunk.data(), out.pos);
        outputFull = out.pos == out.size;
    }
    return status == 0 || refused(findings, name + " is damaged: its zstd data ends early");
}

std::string packageVersionProblem(const CollectionEntry& entry) {
    if (entry.packageVersion > 3)
        return "made by an Anki newer than Brevlin knows (package version " + std::to_string(entry.packageVersion) +
               ")";
    return entry.packageVersion > 0 ? "its meta entry names a collection the zip does not hold"
                                    : "no Anki collection in the zip (collection.anki21b, .anki21 or .anki2)";
}

bool collectionBytes(zip_t* archive, std::string& bytes, std::string& name, std::vector<Finding>& findings) {
    std::vector<std::string> names;
    if (!entryNames(archive, names, findings)) return false;
    std::optional<std::string> meta;
    if (std::find(names.begin(), names.end(), "meta") != names.end()) {
        meta.emplace();
        if (!entryBytes(archive, "meta", *meta, findings)) return false;
    }
    const CollectionEntry entry = chosenCollection(names, meta);
    if (entry.name.empty()) return refused(findings, packageVersionProblem(entry));
    name = entry.name;
    if (!entry.zstd) return entryBytes(archive, entry.name, bytes, findings);
    std::string compressed;
    return entryBytes(archive, entry.name, compressed, findings) &&
           zstdDecompressed(entry.name, compressed, bytes, findings);
}

}  // namespace

bool readAnkiPackage(const std::string& bytes, Collection& collection, std::vector<Finding>& findings, bool history) {
    const Archive archive = openedArchive(bytes, findings);
    std::string database;
    std::string name;
    return archive && collectionBytes(archive.get(), database, name, findings) &&
           readCollection(database, name, collection, findings, history);
}

std::vector<Entry> ankiPackageEntries(const std::string& bytes, const ImportOptions& options,
                                      std::vector<Finding>& findings, LeftOut& notesLeftOut) {
    Collection collection;
    if (!readAnkiPackage(bytes, collection, findings)) return {};
    return collectionEntries(collection, options, findings, notesLeftOut);
}

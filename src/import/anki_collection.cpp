// The collection is a stranger's SQLite file: it is opened from memory,
// read-only, with SQLite's defences for untrusted databases on (defensive
// mode, schema not trusted, no views or triggers, no extensions, small
// limits, cell sizes checked) and its quick check passed before any query.
#include "anki_collection.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>

#include "anki_layout.h"
#include "unicase.h"

namespace {

struct DatabaseClose {
    void operator()(sqlite3* database) const { sqlite3_close(database); }
};
using Database = std::unique_ptr<sqlite3, DatabaseClose>;

struct StatementFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalize>;

// The schema that keeps note types in tables rather than as JSON in col.
constexpr int kFirstSchemaWithTables = 15;

std::string textColumn(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

std::string blobColumn(sqlite3_stmt* statement, int column) {
    const void* blob = sqlite3_column_blob(statement, column);
    return blob ? std::string(static_cast<const char*>(blob),
                              static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

class Reader {
public:
    Reader(sqlite3* database, const std::string& entry, std::vector<Finding>& findings)
        : database_(database), entry_(entry), findings_(findings) {}

    // Runs sql, calling row for each row; false, with an error, where SQLite fails.
    template <typename Row>
    bool query(const char* sql, Row row) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(database_, sql, -1, &raw, nullptr) != SQLITE_OK) return failed();
        const Statement statement(raw);
        int status = SQLITE_ROW;
        while ((status = sqlite3_step(raw)) == SQLITE_ROW) row(raw);
        return status == SQLITE_DONE || failed();
    }

    bool failed() {
        const int code = sqlite3_errcode(database_);
        std::string what = code == SQLITE_NOTADB  ? "is not an SQLite database"
                           : code == SQLITE_TOOBIG ? "holds a field larger than 16 MiB"
                                                   : std::string("cannot be read: ") + sqlite3_errmsg(database_);
        findings_.push_back(Finding::errorAt(0, entry_ + " " + what + ": not an Anki collection Brevlin can read"));
        return false;
    }

    bool error(const std::string& what) {
        findings_.push_back(Finding::errorAt(0, entry_ + " " + what));
        return false;
    }

private:
    sqlite3* database_;
    const std::string& entry_;
    std::vector<Finding>& findings_;
};

// Anki keeps its collection in WAL mode, which a database in memory cannot
// be. The file is whole (Anki checkpoints before it exports), so its header's
// write and read versions are taken as a rollback journal's.
void asRollbackJournal(std::string& bytes) {
    constexpr size_t kWriteVersion = 18;
    constexpr size_t kReadVersion = 19;
    constexpr char kWal = 2;
    for (const size_t at : {kWriteVersion, kReadVersion})
        if (bytes.size() > at && bytes[at] == kWal) bytes[at] = 1;
}

int unicaseCollation(void*, int sizeA, const void* a, int sizeB, const void* b) {
    return unicaseFolded({static_cast<const char*>(a), static_cast<size_t>(sizeA)})
        .compare(unicaseFolded({static_cast<const char*>(b), static_cast<size_t>(sizeB)}));
}

Database openedDefensively(std::string& bytes) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return nullptr;
    }
    Database database(raw);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, kLargestField);
    sqlite3_limit(raw, SQLITE_LIMIT_SQL_LENGTH, 1 << 16);
    sqlite3_limit(raw, SQLITE_LIMIT_ATTACHED, 0);
    // Anki's names are declared COLLATE unicase, a collation Anki registers itself.
    if (sqlite3_create_collation_v2(raw, "unicase", SQLITE_UTF8, nullptr, unicaseCollation, nullptr) != SQLITE_OK)
        return nullptr;
    asRollbackJournal(bytes);
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    if (sqlite3_deserialize(raw, "main", reinterpret_cast<unsigned char*>(bytes.data()), size, size,
                            SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        return nullptr;
    return database;
}

bool passesQuickCheck(Reader& reader) {
    std::string verdict;
    if (!reader.query("PRAGMA cell_size_check = ON", [](sqlite3_stmt*) {}) ||
        !reader.query("PRAGMA quick_check(1)", [&verdict](sqlite3_stmt* row) { verdict = textColumn(row, 0); }))
        return false;
    // The verdict names the database before its first problem, on lines of its own.
    const std::string header = "*** in database main ***\n";
    if (verdict.compare(0, header.size(), header) == 0) verdict.erase(0, header.size());
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    return verdict == "ok" || reader.error("is damaged (SQLite's quick check: " + verdict + ")");
}

// A row of a note type's id and a field name.
void addField(Collection& collection, const std::map<int64_t, size_t>& typeAt, sqlite3_stmt* row) {
    const auto type = typeAt.find(sqlite3_column_int64(row, 0));
    if (type != typeAt.end()) collection.noteTypes[type->second].fields.push_back(textColumn(row, 1));
}

// Schema 11: note types and decks as JSON in the col table.
bool readJsonSchema(Reader& reader, Collection& collection) {
    std::map<int64_t, size_t> typeAt;
    return reader.query("SELECT CAST(m.key AS INTEGER), json_extract(m.value, '$.name'), "
                        "json_extract(m.value, '$.type') FROM col, json_each(col.models) m",
                        [&](sqlite3_stmt* row) {
                            typeAt[sqlite3_column_int64(row, 0)] = collection.noteTypes.size();
                            collection.noteTypes.push_back({sqlite3_column_int64(row, 0), textColumn(row, 1),
                                                            sqlite3_column_int(row, 2) == 1, {}});
                        }) &&
           reader.query("SELECT CAST(m.key AS INTEGER), json_extract(f.value, '$.name') "
                        "FROM col, json_each(col.models) m, json_each(m.value, '$.flds') f "
                        "ORDER BY 1, json_extract(f.value, '$.ord')",
                        [&](sqlite3_stmt* row) { addField(collection, typeAt, row); }) &&
           reader.query("SELECT CAST(d.key AS INTEGER), json_extract(d.value, '$.name') "
                        "FROM col, json_each(col.decks) d",
                        [&](sqlite3_stmt* row) {
                            collection.decks.push_back({sqlite3_column_int64(row, 0), textColumn(row, 1)});
                        });
}

// Schema 18: note types, their fields and decks in tables of their own; a
// note type's kind in its protobuf config, a deck name's parts split by 0x1f.
bool readTableSchema(Reader& reader, Collection& collection) {
    std::map<int64_t, size_t> typeAt;
    return reader.query("SELECT id, name, config FROM notetypes",
                        [&](sqlite3_stmt* row) {
                            typeAt[sqlite3_column_int64(row, 0)] = collection.noteTypes.size();
                            const bool cloze = protobufVarint(blobColumn(row, 2), 1).value_or(0) == 1;
                            collection.noteTypes.push_back(
                                {sqlite3_column_int64(row, 0), textColumn(row, 1), cloze, {}});
                        }) &&
           reader.query("SELECT ntid, name FROM fields ORDER BY ntid, ord",
                        [&](sqlite3_stmt* row) { addField(collection, typeAt, row); }) &&
           reader.query("SELECT id, name FROM decks", [&](sqlite3_stmt* row) {
               std::string name = textColumn(row, 1);
               for (size_t at = name.find('\x1f'); at != std::string::npos; at = name.find('\x1f', at + 2))
                   name.replace(at, 1, "::");
               collection.decks.push_back({sqlite3_column_int64(row, 0), std::move(name)});
           });
}

// Every note with the decks of its cards; a card in a filtered deck counts
// in its home deck (odid).
bool readNotes(Reader& reader, Collection& collection) {
    int64_t last = 0;
    return reader.query("SELECT n.id, n.mid, n.flds, CASE WHEN c.odid != 0 THEN c.odid ELSE c.did END "
                        "FROM notes n LEFT JOIN cards c ON c.nid = n.id ORDER BY n.id",
                        [&](sqlite3_stmt* row) {
                            const int64_t id = sqlite3_column_int64(row, 0);
                            if (collection.notes.empty() || id != last)
                                collection.notes.push_back({sqlite3_column_int64(row, 1), textColumn(row, 2), {}, id});
                            last = id;
                            if (sqlite3_column_type(row, 3) != SQLITE_NULL)
                                collection.notes.back().decks.push_back(sqlite3_column_int64(row, 3));
                        });
}

// The cards and the review log, for a learner's history.
bool readCardsAndReviews(Reader& reader, Collection& collection) {
    return reader.query("SELECT id, nid, ord FROM cards ORDER BY id",
                        [&](sqlite3_stmt* row) {
                            collection.cards.push_back({sqlite3_column_int64(row, 0), sqlite3_column_int64(row, 1),
                                                        sqlite3_column_int64(row, 2)});
                        }) &&
           reader.query("SELECT id, cid, ease, time, type FROM revlog ORDER BY id", [&](sqlite3_stmt* row) {
               collection.reviews.push_back({sqlite3_column_int64(row, 0), sqlite3_column_int64(row, 1),
                                             sqlite3_column_int64(row, 2), sqlite3_column_int64(row, 3),
                                             sqlite3_column_int64(row, 4)});
           });
}

}  // namespace

bool readCollection(std::string& bytes, const std::string& entry, Collection& collection,
                    std::vector<Finding>& findings, bool history) {
    const Database database = openedDefensively(bytes);
    if (!database) {
        findings.push_back(Finding::errorAt(0, entry + " cannot be opened by SQLite"));
        return false;
    }
    Reader reader(database.get(), entry, findings);
    int schema = 0;
    if (!passesQuickCheck(reader) ||
        !reader.query("SELECT ver FROM col", [&schema](sqlite3_stmt* row) { schema = sqlite3_column_int(row, 0); }))
        return false;
    const bool read = schema >= kFirstSchemaWithTables ? readTableSchema(reader, collection)
                                                       : readJsonSchema(reader, collection);
    return read && readNotes(reader, collection) && (!history || readCardsAndReviews(reader, collection));
}

#include "anki_packages.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string quoted(const std::string& text) {
    std::string sql = "'";
    for (const char c : text) sql += c == '\'' ? std::string("''") : std::string(1, c);
    return sql + "'";
}

// A note's fields joined by the byte 0x1f, as SQL.
std::string fieldsSql(const std::vector<std::string>& fields) {
    std::string sql;
    for (const std::string& field : fields) sql += (sql.empty() ? "" : " || char(31) || ") + quoted(field);
    return sql.empty() ? "''" : sql;
}

std::string jsonText(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) json += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return json + "\"";
}

const char kSchema11[] =
    "CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null, scm integer not null, "
    "ver integer not null, dty integer not null, usn integer not null, ls integer not null, conf text not null, "
    "models text not null, decks text not null, dconf text not null, tags text not null);\n";

const char kNotesAndCards[] =
    "CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null, mod integer not null, "
    "usn integer not null, tags text not null, flds text not null, sfld integer not null, csum integer not null, "
    "flags integer not null, data text not null);\n"
    "CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null, ord integer not null, "
    "mod integer not null, usn integer not null, type integer not null, queue integer not null, due integer not "
    "null, ivl integer not null, factor integer not null, reps integer not null, lapses integer not null, left "
    "integer not null, odue integer not null, odid integer not null, flags integer not null, data text not null);\n"
    "CREATE INDEX ix_cards_nid ON cards (nid);\n"
    "CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not null, ease integer not "
    "null, ivl integer not null, lastIvl integer not null, factor integer not null, time integer not null, type "
    "integer not null);\n"
    "CREATE INDEX ix_revlog_cid ON revlog (cid);\n";

// Schema 15 and later's tables; names in the collation given ("" for none).
std::string noteTypeTables(const std::string& collation) {
    const std::string name = "name text not null" + collation;
    return "CREATE TABLE notetypes (id integer not null primary key, " + name +
           ", mtime_secs integer not null, usn integer not null, config blob not null);\n"
           "CREATE UNIQUE INDEX idx_notetypes_name ON notetypes (name);\n"
           "CREATE TABLE fields (ntid integer not null, ord integer not null, " +
           name +
           ", config blob not null, primary key (ntid, ord)) without rowid;\n"
           "CREATE UNIQUE INDEX idx_fields_name_ntid ON fields (name, ntid);\n"
           "CREATE TABLE templates (ntid integer not null, ord integer not null, " +
           name +
           ", mtime_secs integer not null, usn integer not null, config blob not null, primary key (ntid, ord)) "
           "without rowid;\n"
           "CREATE UNIQUE INDEX idx_templates_name_ntid ON templates (name, ntid);\n"
           "CREATE TABLE decks (id integer primary key not null, " +
           name +
           " unique, mtime_secs integer not null, usn integer not null, common blob not null, kind blob not "
           "null);\n"
           "CREATE TABLE tags (tag text not null primary key" +
           collation + ", usn integer not null, collapsed boolean not null, config blob null) without rowid;\n"
           "INSERT INTO tags VALUES ('Vocab', 0, 0, NULL), ('grammar', 0, 0, NULL);\n";
}

std::string modelsJson(const PackageContents& contents) {
    std::string json;
    for (const PackageNoteType& type : contents.types) {
        std::string fields;
        for (size_t ord = 0; ord < type.fields.size(); ++ord)
            fields += (ord ? "," : "") + std::string("{\"name\":") + jsonText(type.fields[ord]) +
                      ",\"ord\":" + std::to_string(ord) + "}";
        std::string templates;
        for (int ord = 0; ord < type.templates; ++ord)
            templates += (ord ? "," : "") + std::string("{\"name\":\"Card ") + std::to_string(ord + 1) +
                         "\",\"ord\":" + std::to_string(ord) + ",\"qfmt\":\"{{" + type.fields[0] +
                         "}}\",\"afmt\":\"{{FrontSide}}\"}";
        json += (json.empty() ? "" : ",") + std::string("\"") + std::to_string(type.id) + "\":{\"id\":" +
                std::to_string(type.id) + ",\"name\":" + jsonText(type.name) +
                ",\"type\":" + (type.cloze ? "1" : "0") + ",\"flds\":[" + fields + "],\"tmpls\":[" + templates +
                "]}";
    }
    return "{" + json + "}";
}

std::string decksJson(const PackageContents& contents) {
    std::string json;
    for (const auto& [id, name] : contents.decks)
        json += (json.empty() ? "" : ",") + std::string("\"") + std::to_string(id) + "\":{\"id\":" +
                std::to_string(id) + ",\"name\":" + jsonText(name) + "}";
    return "{" + json + "}";
}

// Schema 15 and later: note types, fields, templates and decks in tables.
std::string noteTypeTablesSql(const PackageContents& contents, int schema, CollectionWriter writer) {
    std::ostringstream sql;
    sql << noteTypeTables(writer == CollectionWriter::AsAnki ? " collate unicase" : "");
    for (const PackageNoteType& type : contents.types) {
        sql << "INSERT INTO notetypes VALUES (" << type.id << ", " << quoted(type.name) << ", 0, 0, "
            << (type.cloze ? "x'0801'" : "x''") << ");\n";
        for (size_t ord = 0; ord < type.fields.size(); ++ord)
            sql << "INSERT INTO fields VALUES (" << type.id << ", " << ord << ", " << quoted(type.fields[ord])
                << ", x'');\n";
        for (int ord = 0; ord < type.templates; ++ord)
            sql << "INSERT INTO templates VALUES (" << type.id << ", " << ord << ", 'Card " << ord + 1
                << "', 0, 0, x'');\n";
    }
    for (const auto& [id, name] : contents.decks) {
        std::string parts = quoted(name);
        sql << "INSERT INTO decks VALUES (" << id << ", replace(" << parts << ", '::', char(31)), 0, 0, x'', x'');\n";
    }
    sql << "INSERT INTO col VALUES (1, 0, 0, 0, " << schema << ", 0, 0, 0, '', '', '', '', '');\n";
    return sql.str();
}

PackageContents updateNotice() {
    return {{basicType()},
            {{1, "Default"}},
            {{1, {"Please update to the latest Anki version, then import the .colpkg/.apkg file again.", ""}, 1, 1}},
            {}};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string legacyMediaJson(const PackageContents& contents) {
    std::string json;
    for (size_t at = 0; at < contents.media.size(); ++at)
        json += (at ? "," : "") + std::string("\"") + std::to_string(at) + "\":" + jsonText(contents.media[at]);
    return "{" + json + "}";
}

}  // namespace

PackageNoteType basicType() { return {1, "Basic", false, {"Front", "Back"}, 1}; }
PackageNoteType reversedType() { return {2, "Basic (and reversed card)", false, {"Front", "Back"}, 2}; }
PackageNoteType typeInType() { return {3, "Basic (type in the answer)", false, {"Front", "Back"}, 1}; }
PackageNoteType clozeType() { return {4, "Cloze", true, {"Text", "Back Extra"}, 1}; }

std::string collectionSql(const PackageContents& contents, int schema, CollectionWriter writer) {
    std::ostringstream sql;
    sql << "BEGIN;\n" << kSchema11 << kNotesAndCards;
    if (schema >= 15) sql << noteTypeTablesSql(contents, schema, writer);
    else
        sql << "INSERT INTO col VALUES (1, 0, 0, 0, 11, 0, 0, 0, '{}', " << quoted(modelsJson(contents)) << ", "
            << quoted(decksJson(contents)) << ", '{}', '{}');\n";
    int64_t card = 1;
    for (size_t at = 0; at < contents.notes.size(); ++at) {
        const PackageNote& note = contents.notes[at];
        const int64_t id = 1000 + static_cast<int64_t>(at);
        sql << "INSERT INTO notes VALUES (" << id << ", 'g" << id << "', " << note.type << ", 0, 0, '', "
            << fieldsSql(note.fields) << ", '', 0, 0, '');\n";
        for (int ord = 0; ord < note.cards; ++ord)
            sql << "INSERT INTO cards VALUES (" << card++ << ", " << id << ", " << note.deck << ", " << ord
                << ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '');\n";
    }
    for (const PackageReview& review : contents.reviews)
        sql << "INSERT INTO revlog VALUES (" << review.atMs << ", " << review.card << ", 0, " << review.ease
            << ", 0, 0, 0, " << review.durationMs << ", " << review.kind << ");\n";
    sql << "COMMIT;\n";
    return sql.str();
}

void writeCollection(const std::string& folder, const std::string& name, const PackageContents& contents,
                     int schema, CollectionWriter writer) {
    writeFile(folder + "/" + name + ".sql", collectionSql(contents, schema, writer));
    const std::string asAnki = std::string("python3 '") + BREVLIN_SOURCE_DIR + "/tests/support/anki_collection.py'";
    const std::string program = writer == CollectionWriter::AsAnki ? asAnki : std::string("sqlite3");
    runInFolder(folder, "rm -f '" + name + "' && " + program + " '" + name + "' < '" + name + ".sql' && rm '" +
                            name + ".sql'");
}

void runInFolder(const std::string& folder, const std::string& command) {
    const std::string line = "cd '" + folder + "' && " + command;
    if (std::system(line.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string writeAnkiPackage(const std::string& folder, const std::string& name, const PackageContents& contents,
                             PackageLayout layout) {
    const std::string work = folder + "/" + name + ".parts";
    runInFolder(folder, "rm -rf '" + name + ".parts' && mkdir '" + name + ".parts'");
    std::string entries = "collection.anki2 media";
    const bool current = layout == PackageLayout::Anki21b || layout == PackageLayout::Anki21bByHand;
    if (layout == PackageLayout::Anki2) {
        writeCollection(work, "collection.anki2", contents, 11);
    } else {
        writeCollection(work, "collection.anki2", updateNotice(), 11);
        writeFile(work + "/meta", layout == PackageLayout::Anki21 ? "\x08\x02" : "\x08\x03");
        entries += " meta";
    }
    if (layout == PackageLayout::Anki21) {
        writeCollection(work, "collection.anki21", contents, 11);
        entries += " collection.anki21";
    } else if (current) {
        writeCollection(work, "collection.db", contents, 18,
                        layout == PackageLayout::Anki21b ? CollectionWriter::AsAnki : CollectionWriter::Sqlite3);
        runInFolder(work, "zstd -q --rm collection.db -o collection.anki21b");
        entries += " collection.anki21b";
    }
    // The current layout lists media as zstd-compressed protobuf; the names
    // play no part in the import, so an empty list stands for it there.
    if (current) runInFolder(work, "printf '' | zstd -q -c > media");
    else writeFile(work + "/media", legacyMediaJson(contents));
    for (size_t at = 0; at < contents.media.size(); ++at) writeFile(work + "/" + std::to_string(at), "media");
    for (size_t at = 0; at < contents.media.size(); ++at) entries += " " + std::to_string(at);
    // Anki stores the zstd-compressed collection as it is, and deflates the older layouts.
    const std::string store = current ? " -0" : "";
    runInFolder(work, "rm -f '../" + name + "' && zip -q" + store + " '../" + name + "' " + entries);
    runInFolder(folder, "rm -rf '" + name + ".parts'");
    return folder + "/" + name;
}


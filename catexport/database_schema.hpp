#pragma once
// The catalog database: its tables, indexes and full-text search, as fixed SQL.
//
//   catalogs     one row per catalog exported: path, entries, rejected, exported_at
//   entries      one row per entry, catalog_id naming its catalog's row; its rowid is its id
//   entries_fts  FTS5 over title, keywords and description, with entries as its content and
//                the entry's id as its rowid, kept in step by triggers

namespace tarv::catexport {

// The tables, made when missing.
inline constexpr const char* kCreateTables = R"sql(
CREATE TABLE IF NOT EXISTS catalogs (
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL,
    entries INTEGER NOT NULL,
    rejected INTEGER NOT NULL,
    exported_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS entries (
    id INTEGER PRIMARY KEY,
    catalog_id INTEGER NOT NULL REFERENCES catalogs(id),
    offset INTEGER NOT NULL,
    library TEXT NOT NULL,
    name TEXT NOT NULL,
    extension TEXT NOT NULL,
    type TEXT NOT NULL,
    uploader TEXT NOT NULL,
    size INTEGER,
    count INTEGER,
    date TEXT NOT NULL,
    date_text TEXT NOT NULL,
    title TEXT NOT NULL,
    keywords TEXT NOT NULL,
    description TEXT NOT NULL
);
CREATE VIRTUAL TABLE IF NOT EXISTS entries_fts USING fts5(
    title, keywords, description, content='entries', content_rowid='id'
);
)sql";

// While a run loads entries, the text index is not fed row by row: it takes the new rows in one
// statement at the end (kIndexNewEntries), which is faster.
inline constexpr const char* kPauseTextIndex = "DROP TRIGGER IF EXISTS entries_fts_insert;";

// The highest entry id before the run's rows.
inline constexpr const char* kLastEntryId = "SELECT coalesce(max(id), 0) FROM entries;";

inline constexpr const char* kInsertCatalog =
    "INSERT INTO catalogs (path, entries, rejected, exported_at) VALUES (?1, 0, 0, ?2);";
inline constexpr const char* kUpdateCatalog =
    "UPDATE catalogs SET entries = ?2, rejected = ?3 WHERE id = ?1;";
inline constexpr const char* kInsertEntry =
    "INSERT INTO entries (catalog_id, offset, library, name, extension, type, uploader, size, "
    "count, date, date_text, title, keywords, description) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14);";

// The run's rows (ids above ?1) into the text index.
inline constexpr const char* kIndexNewEntries =
    "INSERT INTO entries_fts (rowid, title, keywords, description) "
    "SELECT id, title, keywords, description FROM entries WHERE id > ?1;";

// The indexes and the triggers that keep the text index in step with later changes.
inline constexpr const char* kFinishSchema = R"sql(
CREATE INDEX IF NOT EXISTS entries_name ON entries (name);
CREATE INDEX IF NOT EXISTS entries_uploader ON entries (uploader);
CREATE INDEX IF NOT EXISTS entries_date ON entries (date);
CREATE TRIGGER IF NOT EXISTS entries_fts_insert AFTER INSERT ON entries BEGIN
    INSERT INTO entries_fts (rowid, title, keywords, description)
    VALUES (new.id, new.title, new.keywords, new.description);
END;
CREATE TRIGGER IF NOT EXISTS entries_fts_delete AFTER DELETE ON entries BEGIN
    INSERT INTO entries_fts (entries_fts, rowid, title, keywords, description)
    VALUES ('delete', old.id, old.title, old.keywords, old.description);
END;
CREATE TRIGGER IF NOT EXISTS entries_fts_update AFTER UPDATE ON entries BEGIN
    INSERT INTO entries_fts (entries_fts, rowid, title, keywords, description)
    VALUES ('delete', old.id, old.title, old.keywords, old.description);
    INSERT INTO entries_fts (rowid, title, keywords, description)
    VALUES (new.id, new.title, new.keywords, new.description);
END;
)sql";

// A database to add to must have the three tables.
inline constexpr const char* kCountOwnTables =
    "SELECT count(*) FROM sqlite_master WHERE name IN ('catalogs', 'entries', 'entries_fts');";

} // namespace tarv::catexport

#!/usr/bin/env bash
# The yardstick of catexport's database: the catalog exported as CSV by catexport, then loaded into
# a fresh database by the sqlite3 shell (.import), with the same indexes and full-text index.
# Usage: bench/catexport_sqlite_baseline.sh CATALOG DATABASE
set -euo pipefail
catalog=$1 db=$2 csv=$2.csv
rm -f "$db" "$csv"
build/bin/catexport -o "$csv" "$catalog" 2>/dev/null
sqlite3 "$db" >/dev/null <<SQL
PRAGMA journal_mode = OFF;
PRAGMA synchronous = OFF;
CREATE TABLE entries (catalog TEXT, offset INTEGER, library TEXT, name TEXT, extension TEXT,
  type TEXT, uploader TEXT, size INTEGER, count INTEGER, date TEXT, date_text TEXT, title TEXT,
  keywords TEXT, description TEXT);
.import --csv --skip 1 $csv entries
CREATE INDEX entries_name ON entries (name);
CREATE INDEX entries_uploader ON entries (uploader);
CREATE INDEX entries_date ON entries (date);
CREATE VIRTUAL TABLE entries_fts USING fts5(title, keywords, description, content='entries',
  content_rowid='rowid');
INSERT INTO entries_fts (rowid, title, keywords, description)
  SELECT rowid, title, keywords, description FROM entries;
SQL
rm -f "$csv"

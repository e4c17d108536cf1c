#!/usr/bin/env python3
"""catexport's three formats read back by real parsers: Python's csv and json modules and SQLite.

Each case is a small catalog (or several) and the records expected of it; every format must give
exactly those records, field for field. Run by ctest with the built program and the standard
template: formats_test.py CATEXPORT TARVSTD.TPL
"""
import csv
import io
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

CATEXPORT, TEMPLATE = sys.argv[1], sys.argv[2]
FIELDS = ["catalog", "offset", "library", "name", "extension", "type", "uploader", "size",
          "count", "date", "date_text", "title", "keywords", "description"]


def header(uploader, lib, name_cell, size, count, date):
    """The two header lines of the standard layout."""
    line1 = f"[{uploader}]".ljust(15) + f"Lib:{lib:>2}"
    line2 = name_cell.ljust(16) + "Bytes:" + f"{size:>7}" + ", Count:" + f"{count:>5}" + ", " + date
    return [line1.encode("latin-1"), line2.encode("latin-1")]


def catalog(entries, end=b"\r\n", last_end=True, prefix=(b"Library catalog", b"")):
    """A catalog of entries (lists of byte lines), and the offset each entry starts at."""
    lines = list(prefix)
    offsets = []
    for entry in entries:
        offsets.append(sum(len(line) + len(end) for line in lines))
        lines.extend(entry)
    data = end.join(lines) + (end if last_end else b"")
    return data, offsets


TOOLS = header("71234,567", "12", "TOOLS.ZIP/Bin", "34567", "123", "07-Feb-93(15-Feb-93)")
README = header("70534,222", "1", "README/Txt", "2210", "311", "01-Dec-92")


def expected(catalog_name, offset, **fields):
    record = {"catalog": catalog_name, "offset": offset, "library": "12", "name": "TOOLS",
              "extension": "ZIP", "type": "Bin", "uploader": "71234,567", "size": 34567,
              "count": 123, "date": "1993-02-15", "date_text": "07-Feb-93(15-Feb-93)",
              "title": "", "keywords": "", "description": ""}
    record.update(fields)
    return record


def case_every_field():
    data, at = catalog([TOOLS + [b"", b"   Title   : Handy tools", b"   Keywords: DOS TOOLS", b"",
                                 b"   Twelve small utilities.", b""],
                        README + [b"   Read this first."]])
    return {"A.CAT": data}, [
        expected("A.CAT", at[0], title="Handy tools", keywords="DOS TOOLS",
                 description="   Twelve small utilities."),
        expected("A.CAT", at[1], library="1", name="README", extension="", type="Txt",
                 uploader="70534,222", size=2210, count=311, date="1992-12-01",
                 date_text="01-Dec-92", description="   Read this first.")]


def case_quotes_commas_and_line_breaks():
    body = [b"", b"", b'  He said "fine", then left,  ', b"", b"  second paragraph; a, b", b"", b""]
    data, at = catalog([TOOLS + body])
    return {"Q.CAT": data}, [expected(
        "Q.CAT", at[0],
        description='  He said "fine", then left,\n\n  second paragraph; a, b')]


def case_code_page_437():
    data, at = catalog([TOOLS + [b" Title: Caf\x82 \xc4\xc4 \xe1", b" na\x8bve r\x82sum\x82"]])
    return {"CP.CAT": data}, [expected("CP.CAT", at[0], title="Café ── ß",
                                       description=" naïve résumé")]


def case_labels_in_any_case():
    data, at = catalog([TOOLS + [b"  TITLE  :  spaced out  ", b"keywords:a b", b"Title: more",
                                 b"Subtitle: not a title", b"no colon here"]])
    return {"L.CAT": data}, [expected("L.CAT", at[0], title="spaced out more", keywords="a b",
                                      description="Subtitle: not a title\nno colon here")]


def case_rejected_entries():
    bad_date = header("71234,567", "12", "TOOLS.ZIP/Bin", "34567", "123", "05-mar-93")
    long_name = header("71234,567", "12", "TOOLONG.ZIP/Bin", "34567", "123", "07-Feb-93")
    no_comma = header("71234567", "12", "TOOLS.ZIP/Bin", "34567", "123", "07-Feb-93")
    data, at = catalog([bad_date + [b"x"], long_name + [b"y"], no_comma + [b"z"],
                        README + [b"kept"]])
    return {"R.CAT": data}, [expected(
        "R.CAT", at[3], library="1", name="README", extension="", type="Txt",
        uploader="70534,222", size=2210, count=311, date="1992-12-01", date_text="01-Dec-92",
        description="kept")]


def case_several_catalogs_and_line_ends():
    lf, lf_at = catalog([TOOLS + [b"one"], README], end=b"\n", last_end=False)
    crcrlf, cr_at = catalog([README + [b"two", b"lines"]], end=b"\r\r\n")
    bare_cr, bare_at = catalog([TOOLS + [b"three"]], end=b"\r")
    zed, zed_at = catalog([TOOLS + [b"four"]])
    zed += b"\x1a" + b"\r\n".join(README) + b"\r\n"  # nothing behind the Ctrl-Z is read
    readme = dict(library="1", name="README", extension="", type="Txt", uploader="70534,222",
                  size=2210, count=311, date="1992-12-01", date_text="01-Dec-92")
    return {"LF.CAT": lf, "CRCRLF.CAT": crcrlf, "CR.CAT": bare_cr, "Z.CAT": zed}, [
        expected("LF.CAT", lf_at[0], description="one"),
        expected("LF.CAT", lf_at[1], **readme),
        expected("CRCRLF.CAT", cr_at[0], description="two\nlines", **readme),
        expected("CR.CAT", bare_at[0], description="three"),
        expected("Z.CAT", zed_at[0], description="four")]


def case_long_description_line():
    long_line = b"L" * 150 + b", and " + b"M" * 150
    data, at = catalog([TOOLS + [long_line]])
    return {"LONG.CAT": data}, [expected("LONG.CAT", at[0], description=long_line.decode())]


def case_size_cut_at_comma():
    odd = header("71234,567", "3", "A.B/Txt", "12,345", "7,", "31-Dec-99(01-Jan-00)")
    data, at = catalog([odd])
    return {"S.CAT": data}, [expected(
        "S.CAT", at[0], library="3", name="A", extension="B", type="Txt", size=12, count=7,
        date="2000-01-01", date_text="31-Dec-99(01-Jan-00)")]


CASES = [case_every_field, case_quotes_commas_and_line_breaks, case_code_page_437,
         case_labels_in_any_case, case_rejected_entries, case_several_catalogs_and_line_ends,
         case_long_description_line, case_size_cut_at_comma]


def run(directory, *args):
    done = subprocess.run([CATEXPORT, "-t", TEMPLATE, *args], cwd=directory,
                          capture_output=True)
    if done.returncode != 0:
        raise AssertionError(f"catexport {' '.join(args)} ended with {done.returncode}: "
                             f"{done.stderr.decode(errors='replace')}")
    return done


def read_csv(path, encoding="utf-8"):
    with open(path, newline="", encoding=encoding) as f:
        raw = f.read()
    rows = list(csv.reader(io.StringIO(raw, newline=""), strict=True))
    assert rows[0] == FIELDS, rows[0]
    # Every row ends with CR LF, as RFC 4180 has it.
    assert raw.count("\r\n") >= len(rows), "rows not ended with CR LF"
    records = []
    for row in rows[1:]:
        record = dict(zip(FIELDS, row))
        for number in ("offset", "size", "count"):
            record[number] = int(record[number]) if record[number] else None
        records.append(record)
    return records


def read_jsonl(path):
    with open(path, "rb") as f:
        data = f.read()
    records = [json.loads(line) for line in data.decode("utf-8").split("\n") if line]
    for record in records:
        assert list(record) == FIELDS, list(record)
    return records


def read_sqlite(path, text_factory=str):
    db = sqlite3.connect(path)
    db.text_factory = text_factory
    rows = db.execute(
        "SELECT catalogs.path, offset, library, name, extension, type, uploader, size, count, "
        "date, date_text, title, keywords, description FROM entries "
        "JOIN catalogs ON catalogs.id = entries.catalog_id ORDER BY entries.id").fetchall()
    return [dict(zip(FIELDS, row)) for row in rows]


def check_case(case):
    files, want = case()
    with tempfile.TemporaryDirectory() as directory:
        for name, data in files.items():
            with open(os.path.join(directory, name), "wb") as f:
                f.write(data)
        names = list(files)
        run(directory, "-o", "out.csv", *names)
        run(directory, "-f", "jsonl", "-o", "out.jsonl", *names)
        run(directory, "-f", "sqlite", "-o", "out.db", *names)
        got = {
            "csv": read_csv(os.path.join(directory, "out.csv")),
            "jsonl": read_jsonl(os.path.join(directory, "out.jsonl")),
            "sqlite": read_sqlite(os.path.join(directory, "out.db")),
        }
        for form, records in got.items():
            if records != want:
                for w, g in zip(want, records):
                    for field in FIELDS:
                        if w[field] != g[field]:
                            print(f"  {form} {field}: want {w[field]!r}, got {g[field]!r}")
                raise AssertionError(f"{case.__name__}: {form} gave {len(records)} records, "
                                     f"want {len(want)}")


def check_bytes_mode():
    """--bytes: CSV and SQLite keep the bytes; JSON escapes each byte over 0x7F as \\u00XX."""
    files, want = case_code_page_437()
    raw_title = "Caf\x82 \xc4\xc4 \xe1"
    with tempfile.TemporaryDirectory() as directory:
        for name, data in files.items():
            with open(os.path.join(directory, name), "wb") as f:
                f.write(data)
        run(directory, "--bytes", "-o", "out.csv", "CP.CAT")
        run(directory, "--bytes", "-f", "jsonl", "-o", "out.jsonl", "CP.CAT")
        run(directory, "--bytes", "-f", "sqlite", "-o", "out.db", "CP.CAT")
        csv_record = read_csv(os.path.join(directory, "out.csv"), encoding="latin-1")[0]
        with open(os.path.join(directory, "out.jsonl"), "rb") as f:
            line = f.read()
        assert max(line) < 0x80, "a byte over 0x7F left unescaped in JSON"
        assert b"\\u0082" in line and b"\\u00c4" in line, line
        json_record = json.loads(line)
        db_record = read_sqlite(os.path.join(directory, "out.db"),
                                text_factory=lambda b: b.decode("latin-1"))[0]
        for record in (csv_record, json_record, db_record):
            assert record["title"] == raw_title, record["title"]
            assert record["description"] == " na\x8bve r\x82sum\x82", record["description"]


def main():
    failures = 0
    for check in [*(lambda c=c: check_case(c) for c in CASES), check_bytes_mode]:
        try:
            check()
        except AssertionError as e:
            failures += 1
            print(f"FAILED: {e}")
    print(f"{len(CASES) + 1 - failures} of {len(CASES) + 1} cases agree in every format")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

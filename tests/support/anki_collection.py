#!/usr/bin/env python3
# Writes an SQLite collection as Anki keeps its current one: the SQL read
# from standard input run with a collation named unicase registered (Anki
# registers its own, comparing case folded text), the file left in WAL mode.
# Usage: anki_collection.py collection.db < collection.sql
import sqlite3
import sys


def unicase(a, b):
    a, b = a.casefold(), b.casefold()
    return (a > b) - (a < b)


database = sqlite3.connect(sys.argv[1], isolation_level=None)
database.create_collation("unicase", unicase)
database.executescript(sys.stdin.read())
database.execute("PRAGMA journal_mode=WAL")
database.close()

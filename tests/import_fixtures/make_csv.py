#!/usr/bin/env python3
# Writes the CSV fixtures with Python's csv module, as a program other than
# Brevlin writes them; run once, the output is committed.
import csv

rows = [
    ["term", "definition"],
    ["der Hund", "the dog"],
    ["Komma, das", "comma, the"],
    ['"Zitat"', 'quote "marks"'],
    ["zwei\nZeilen", "two\r\nlines"],
    ["a|b", "pipe"],
    ["leer", ""],
]

with open("quoted_all.csv", "w", newline="", encoding="utf-8") as out:
    csv.writer(out, quoting=csv.QUOTE_ALL).writerows(rows)
with open("semicolon.csv", "w", newline="", encoding="utf-8") as out:
    csv.writer(out, delimiter=";", quoting=csv.QUOTE_MINIMAL).writerows(rows)
with open("excel_tab.tsv", "w", newline="", encoding="utf-16") as out:
    csv.writer(out, dialect="excel-tab").writerows(rows)

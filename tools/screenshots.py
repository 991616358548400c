#!/usr/bin/env python3
"""Pictures of Brevlin's screens, from a real run.

Runs a built brevlin at an 80x25 pseudo-terminal on a copy of the sample
lists, types a quiz on the capitals, keeps the screen as a terminal would
show it at three moments (the main menu, a question with its verdict, the
quiz grade) and writes each as an SVG with its colours:

    tools/screenshots.py build/brevlin docs

Only the standard library, and only what Brevlin writes is understood:
text, CR, LF, BS, colours (SGR), cursor moves, erasing, and the window's
default colours (OSC 10 and 11).
"""

import fcntl
import os
import pty
import re
import select
import shutil
import struct
import sys
import tempfile
import termios
import time
from html import escape
from pathlib import Path

COLUMNS, ROWS = 80, 25
SAMPLES = Path(__file__).resolve().parent.parent / "notes"

# The Windows console's sixteen colours, in ANSI order (red 1, green 2,
# blue 4), the bright ones after: Brevlin's palette is the console's.
PALETTE = ["#000000", "#800000", "#008000", "#808000", "#000080", "#800080", "#008080", "#c0c0c0",
           "#808080", "#ff0000", "#00ff00", "#ffff00", "#0000ff", "#ff00ff", "#00ffff", "#ffffff"]


class Screen:
    """The cells of a terminal window, each a character and its colours.
    None as a colour is the window's default, which OSC 10 and 11 change
    for the text already shown too."""

    def __init__(self):
        self.default_fg, self.default_bg = "#000000", "#ffffff"
        self.fg = self.bg = None
        self.row = self.column = 0
        self.wrap_pending = False  # a character in the last column defers the wrap
        self.cells = [[self.blank() for _ in range(COLUMNS)] for _ in range(ROWS)]
        self.pending = b""

    def blank(self):
        return [" ", None, self.bg]

    def write(self, data):
        data = self.pending + data
        i = 0
        while i < len(data):
            byte = data[i]
            if byte == 0x1B:
                end = self.escape(data, i)
                if end is None:
                    break  # the rest of the sequence is still to come
                i = end
            elif byte == 0x0D:
                self.column, self.wrap_pending, i = 0, False, i + 1
            elif byte == 0x0A:
                self.line_feed()
                i += 1
            elif byte == 0x08:
                self.column, self.wrap_pending, i = max(0, self.column - 1), False, i + 1
            elif byte < 0x20:
                i += 1
            else:
                length = 1 if byte < 0xC0 else 2 if byte < 0xE0 else 3 if byte < 0xF0 else 4
                if i + length > len(data):
                    break
                self.put(data[i:i + length].decode("utf-8", "replace"))
                i += length
        self.pending = data[i:]

    def escape(self, data, start):
        if start + 1 >= len(data):
            return None
        kind = data[start + 1]
        if kind == ord("]"):  # OSC, ended by BEL
            end = data.find(b"\x07", start)
            if end < 0:
                return None
            self.osc(data[start + 2:end].decode("ascii", "replace"))
            return end + 1
        if kind != ord("["):
            return start + 2
        match = re.compile(rb"\[([0-9;?]*)([@-~])").match(data, start + 1)
        if match is None:
            return None
        params = [int(p) if p.isdigit() else 0 for p in match.group(1).split(b";")]
        self.csi(chr(match.group(2)[0]), params)
        return match.end()

    def osc(self, text):
        number, _, value = text.partition(";")
        if number == "10":
            self.default_fg = value
        elif number == "11":
            self.default_bg = value

    def csi(self, final, params):
        count = max(params[0], 1)
        if final == "m":
            self.sgr(params)
            return
        self.wrap_pending = False  # colours keep a deferred wrap; moves and erasing end it
        if final == "H":
            self.row = min(max(params[0], 1), ROWS) - 1
            self.column = min(max(params[1] if len(params) > 1 else 1, 1), COLUMNS) - 1
        elif final == "A":
            self.row = max(0, self.row - count)
        elif final == "B":
            self.row = min(ROWS - 1, self.row + count)
        elif final == "C":
            self.column = min(COLUMNS - 1, self.column + count)
        elif final == "D":
            self.column = max(0, self.column - count)
        elif final == "J":
            self.erase_display(params[0])

    def sgr(self, params):
        for p in params:
            if p == 0:
                self.fg = self.bg = None
            elif 30 <= p <= 37 or 90 <= p <= 97:
                self.fg = PALETTE[p % 10 + (8 if p >= 90 else 0)]
            elif 40 <= p <= 47 or 100 <= p <= 107:
                self.bg = PALETTE[p % 10 + (8 if p >= 100 else 0)]

    # Erased cells take the background in force, as xterm does. Brevlin
    # erases from the cursor down (0), or the whole screen (2, and 3 for the
    # scrollback, which a picture has not).
    def erase_display(self, how):
        first = self.row + 1 if how == 0 else 0
        if how == 0:
            self.cells[self.row][self.column:] = [self.blank() for _ in range(self.column, COLUMNS)]
        for r in range(first, ROWS):
            self.cells[r] = [self.blank() for _ in range(COLUMNS)]

    def line_feed(self):
        self.wrap_pending = False
        if self.row == ROWS - 1:
            self.cells.pop(0)
            self.cells.append([self.blank() for _ in range(COLUMNS)])
        else:
            self.row += 1

    def put(self, character):
        if self.wrap_pending:
            self.column = 0
            self.line_feed()
        self.cells[self.row][self.column] = [character, self.fg, self.bg]
        if self.column == COLUMNS - 1:
            self.wrap_pending = True
        else:
            self.column += 1

    def svg(self):
        width, height, size = 9, 18, 15
        out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{COLUMNS * width + 16}" '
               f'height="{ROWS * height + 16}" font-family="DejaVu Sans Mono, Consolas, monospace" '
               f'font-size="{size}">',
               f'<rect width="100%" height="100%" fill="{self.default_bg}"/>',
               '<g transform="translate(8 8)">']
        for r, row in enumerate(self.cells):
            for start, end, bg in runs(row, lambda cell: cell[2] or self.default_bg):
                if bg != self.default_bg:
                    out.append(f'<rect x="{start * width}" y="{r * height}" width="{(end - start) * width}" '
                               f'height="{height}" fill="{bg}"/>')
            for start, end, fg in runs(row, lambda cell: cell[1] or self.default_fg):
                text = "".join(cell[0] for cell in row[start:end])
                if text.strip():
                    out.append(f'<text x="{start * width}" y="{r * height + size - 1}" fill="{fg}" '
                               f'textLength="{(end - start) * width}" xml:space="preserve">{escape(text)}</text>')
        out.append("</g></svg>\n")
        return "\n".join(out)


def runs(row, key):
    """(start, end, value) for each run of cells with the same value."""
    start = 0
    for column in range(1, len(row) + 1):
        if column == len(row) or key(row[column]) != key(row[start]):
            yield start, column, key(row[start])
            start = column


class Session:
    """brevlin at a pseudo-terminal of 80 columns and 25 rows."""

    def __init__(self, brevlin, folder):
        self.screen = Screen()
        self.output = b""
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
            os.chdir(folder)
            environment = {k: v for k, v in os.environ.items() if k != "NO_COLOR"}
            environment.update(TERM="xterm-256color", LANG="C.UTF-8")
            os.execve(brevlin, [brevlin], environment)

    def read(self, seconds):
        ready, _, _ = select.select([self.fd], [], [], seconds)
        if not ready:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            raise SystemExit("brevlin ended early:\n" + plain(self.output)[-2000:])
        self.output += data
        self.screen.write(data)
        return True

    def wait_for(self, pattern):
        """Reads until the output since the last wait matches, then until it
        is quiet; returns the match."""
        start = len(self.output)
        deadline = time.monotonic() + 10
        while not (match := re.search(pattern, plain(self.output[start:]))):
            if time.monotonic() > deadline:
                raise SystemExit(f"no {pattern!r} in:\n" + plain(self.output[start:])[-2000:])
            self.read(0.1)
        while self.read(0.3):
            pass
        return match

    def type(self, keys):
        os.write(self.fd, keys.encode())

    def finish(self):
        self.type("5\n")
        _, status = os.waitpid(self.pid, 0)
        if status != 0:
            raise SystemExit(f"brevlin ended with wait status {status}")


def plain(data):
    """The text of the output, without escape sequences."""
    return re.sub(r"\x1b\[[0-9;?]*[@-~]|\x1b\][^\x07]*\x07", "", data.decode("utf-8", "replace"))


def definitions(path):
    records = path.read_text().replace("\r\n", "\n").split("\n")
    return dict(record.split("|", 1) for record in records)


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: screenshots.py BREVLIN OUTPUT_FOLDER")
    brevlin, output = os.path.abspath(sys.argv[1]), Path(sys.argv[2])
    output.mkdir(parents=True, exist_ok=True)
    capitals = definitions(SAMPLES / "capitals.txt")
    with tempfile.TemporaryDirectory() as folder:
        shutil.copytree(SAMPLES, Path(folder) / "notes")
        session = Session(brevlin, folder)
        session.wait_for(r"\(no spaces\): $")
        session.type("capitals\n")
        session.wait_for(r"numeric value: $")
        (output / "menu.svg").write_text(session.screen.svg())

        session.type("3\n")
        session.wait_for(r"quiz to be\? $")
        session.type("3\n")
        session.wait_for(r"b\) terms")
        session.type("a\n")
        # The first answer wrong, to show the right one; the others right.
        for question in range(3):
            country = session.wait_for(r"What is the definition of (.+): $").group(1)
            capital = capitals[country]
            wrong = next(other for other in capitals.values() if other != capital)
            session.type((wrong if question == 0 else capital) + "\n")
            session.wait_for(r"continue \. \. \. $")
            if question == 0:
                (output / "question.svg").write_text(session.screen.svg())
            session.type("k")
        session.wait_for(r"(?s)Quiz Grade: .*continue \. \. \. $")
        (output / "grade.svg").write_text(session.screen.svg())
        session.type("k")
        session.wait_for(r"numeric value: $")
        session.finish()


if __name__ == "__main__":
    main()

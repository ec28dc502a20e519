#!/usr/bin/env python3
"""The plant reader's CSV reading held against Python's csv module and codecs, a second and
independent reading of the same bytes: random files of cells, quotes, doubled quotes, line
breaks, the three delimiters, umlauts, bytes that are no text, in UTF-8, UTF-16LE, UTF-16BE and
Windows-1252, each read by both and compared record by record.
    csv_differential_test.py CSV_DUMP [COUNT]"""
import csv
import io
import json
import os
import random
import subprocess
import sys
import tempfile

CODECS = {"utf-8": "utf-8", "utf-16le": "utf-16-le", "utf-16be": "utf-16-be",
          "windows-1252": "cp1252"}
DELIMITERS = {";": ";", ",": ",", "tab": "\t"}
# A lone '\r' ends a record for Python and is a character of the cell for the plant reader
# (as for the window's fields): it is left out; "\r\n" is not.
PIECES = ["a", "Z\u00e4hler", "0,5", "\"", "\"\"", ";", ",", "\t", "\n", "\r\n", " ", "",
          "\u20ac", "\U0001F600"]


def random_text(rng):
    return "".join(rng.choice(PIECES) for _ in range(rng.randint(0, 40)))


def python_records(data, codec, delimiter):
    text = data.decode(codec, "replace")
    rows = csv.reader(io.StringIO(text, newline=""), delimiter=delimiter, strict=False)
    return [row for row in rows]


def main():
    dump = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1500
    rng = random.Random(17)
    failures = 0
    compared = 0
    with tempfile.TemporaryDirectory() as folder:
        for encoding, codec in CODECS.items():
            for name, delimiter in DELIMITERS.items():
                cases = []
                for i in range(count // (len(CODECS) * len(DELIMITERS)) + 1):
                    text = random_text(rng)
                    if encoding == "windows-1252":
                        data = text.encode(codec, "replace")
                        if rng.random() < 0.2:
                            data += rng.choice([b"\x81", b"\x9d", b"\xe4"])
                    else:
                        data = text.encode(codec, "surrogatepass")
                        if rng.random() < 0.2:  # no text in the encoding
                            data += {"utf-8": b"\xe4\xc0\xaf", "utf-16le": b"\x00\xd8",
                                     "utf-16be": b"\xdc\x00"}[encoding]
                        data += "ok".encode(codec)  # text after what is none
                    path = os.path.join(folder, f"{encoding}-{name}-{i}.csv")
                    with open(path, "wb") as f:
                        f.write(data)
                    cases.append((path, data))
                out = subprocess.run([dump, name, encoding] + [p for p, _ in cases],
                                     check=True, capture_output=True).stdout.decode("utf-8")
                for (path, data), line in zip(cases, out.splitlines()):
                    compared += 1
                    ours = json.loads(line)
                    theirs = python_records(data, codec, delimiter)
                    if ours != theirs:
                        failures += 1
                        if failures <= 5:
                            print(f"FAIL {encoding} {name!r}: {data!r}\n  ours   {ours}\n"
                                  f"  Python {theirs}", file=sys.stderr)
    print(f"{compared - failures} of {compared} files read alike by both")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

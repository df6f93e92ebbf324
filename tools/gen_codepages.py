#!/usr/bin/env python3
"""Writes platform/codepage_tables.cpp: the single-byte code pages of the
library's Windows code-page converter (platform/codepage.cpp).

Usage:
    python3 tools/gen_codepages.py [--bestfit DIR] [--out FILE]

DIR holds Microsoft's published best-fit tables bestfitNNNN.txt; by default it
is ../shared/data/windows-bestfit beside the repository.  FILE defaults to
platform/codepage_tables.cpp in the repository.  Python 3 standard library
only; the build itself never runs this script.

Sources of the pages:

* 874 and 1250-1258: Microsoft's best-fit tables, for both directions.  The
  MBTABLE gives byte -> UTF-16, the WCTABLE gives UTF-16 -> byte including the
  best fits (U+00E9 -> 'e' in 1251), which is what WideCharToMultiByte does
  with the flags 0.  Bytes that Windows leaves without a character already
  have their stand-in in these tables (a C1 control or a private-use point).

* The DOS, ISO 8859, KOI8 and Macintosh pages: Python's own codecs.  Python
  has no best-fit data, so a character such a page lacks becomes the default
  character, the question mark.  A byte the codec leaves undefined follows
  the rule Windows uses in its own tables: a byte from 0x80 to 0x9F becomes
  the C1 control of the same value, a byte from 0xA0 up becomes the
  private-use point U+F700 + byte.  Both map back to their byte, so every byte
  of every page survives the round trip byte -> UTF-16 -> byte, as in
  Windows; and neither stand-in is a real character that could be mistaken
  for text.

The output is deterministic: the same inputs give the same file, byte for
byte.  It is committed so that the build needs neither Python nor the data.
"""

import argparse
import codecs
import os
import sys

# Windows code page -> Python codec, for the pages without best-fit data.
CODEC_PAGES = {
    437: "cp437",
    720: "cp720",
    737: "cp737",
    775: "cp775",
    850: "cp850",
    852: "cp852",
    855: "cp855",
    857: "cp857",
    860: "cp860",
    861: "cp861",
    862: "cp862",
    863: "cp863",
    864: "cp864",
    865: "cp865",
    866: "cp866",
    869: "cp869",
    10000: "mac_roman",
    10007: "mac_cyrillic",
    20866: "koi8_r",
    21866: "koi8_u",
    28591: "iso8859_1",
    28592: "iso8859_2",
    28593: "iso8859_3",
    28594: "iso8859_4",
    28595: "iso8859_5",
    28596: "iso8859_6",
    28597: "iso8859_7",
    28598: "iso8859_8",
    28599: "iso8859_9",
    28605: "iso8859_15",
}

BESTFIT_PAGES = [874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258]

DEFAULT_CHAR = 0x3F  # every page's default character
PRIVATE_USE_BASE = 0xF700


class Page:
    def __init__(self, cp, source):
        self.cp = cp
        self.source = source
        self.to_wide = [None] * 256  # byte -> UTF-16 unit
        self.from_wide = {}  # UTF-16 unit -> byte


def fail(message):
    sys.exit("gen_codepages: " + message)


def parse_int(text, where):
    try:
        return int(text, 0)
    except ValueError:
        fail("%s: not a number: %r" % (where, text))


def read_bestfit(path, cp):
    """Parses one best-fit file (its format is in the readme beside it)."""
    page = Page(cp, "Microsoft best-fit table " + os.path.basename(path))
    # The files are in their own code page, but only comments hold non-ASCII.
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").splitlines()
    section = None
    remaining = 0
    seen_cp = None
    for number, raw in enumerate(lines, 1):
        where = "%s:%d" % (path, number)
        fields = raw.split(";", 1)[0].split()
        if not fields:
            continue
        tag = fields[0].upper()
        if tag == "CODEPAGE":
            seen_cp = parse_int(fields[1], where)
            continue
        if tag == "CPINFO":
            if parse_int(fields[1], where) != 1:
                fail("%s: not a single-byte code page" % where)
            if parse_int(fields[2], where) != DEFAULT_CHAR:
                fail("%s: default character is not '?'" % where)
            continue
        if tag in ("MBTABLE", "WCTABLE"):
            if section is not None and remaining:
                fail("%s: %d records missing before %s" % (where, remaining, tag))
            section = tag
            remaining = parse_int(fields[1], where)
            continue
        if tag == "ENDCODEPAGE":
            break
        if tag in ("DBCSRANGE", "DBCSTABLE"):
            fail("%s: double-byte tables are not supported" % where)
        if len(fields) < 2 or section is None:
            fail("%s: unexpected line %r" % (where, raw))
        if remaining <= 0:
            fail("%s: more records than the %s count" % (where, section))
        remaining -= 1
        a = parse_int(fields[0], where)
        b = parse_int(fields[1], where)
        if section == "MBTABLE":
            if not 0 <= a <= 0xFF or not 0 <= b <= 0xFFFF:
                fail("%s: record out of range" % where)
            if page.to_wide[a] is not None:
                fail("%s: byte 0x%02X mapped twice" % (where, a))
            page.to_wide[a] = b
        else:
            if not 0 <= a <= 0xFFFF or not 0 <= b <= 0xFF:
                fail("%s: record out of range" % where)
            if a in page.from_wide:
                fail("%s: U+%04X mapped twice" % (where, a))
            page.from_wide[a] = b
    if seen_cp != cp:
        fail("%s: CODEPAGE %r, expected %d" % (path, seen_cp, cp))
    if remaining:
        fail("%s: %d records missing in %s" % (path, remaining, section))
    for b in range(256):
        if page.to_wide[b] is None:
            fail("%s: byte 0x%02X has no character" % (path, b))
    return page


def read_codec(cp, name):
    page = Page(cp, "Python %d.%d codec %s" % (sys.version_info[0], sys.version_info[1], name))
    try:
        codecs.lookup(name)
    except LookupError:
        fail("this Python has no codec %s (code page %d)" % (name, cp))
    undefined = []
    for b in range(256):
        try:
            text = bytes([b]).decode(name)
        except UnicodeDecodeError:
            undefined.append(b)
            continue
        if len(text) != 1 or ord(text) > 0xFFFF or 0xD800 <= ord(text) <= 0xDFFF:
            fail("codec %s: byte 0x%02X decodes to %r" % (name, b, text))
        page.to_wide[b] = ord(text)
    used = set(u for u in page.to_wide if u is not None)
    for b in undefined:
        stand_in = b if b < 0xA0 else PRIVATE_USE_BASE + b
        if stand_in in used:
            stand_in = PRIVATE_USE_BASE + b
        if stand_in in used:
            fail("codec %s: no free stand-in for byte 0x%02X" % (name, b))
        page.to_wide[b] = stand_in
        used.add(stand_in)
    # The reverse is the exact inverse; nothing else has a place in the page.
    # For a character that two bytes share (none today) the lower byte wins.
    for b in range(255, -1, -1):
        page.from_wide[page.to_wide[b]] = b
    return page


def check(page):
    # Every byte must come back as itself: the converter and its tests rely on it.
    for b in range(256):
        if page.from_wide.get(page.to_wide[b]) != b:
            fail("code page %d: byte 0x%02X does not survive a round trip" % (page.cp, b))
    for u in page.from_wide:
        if 0xD800 <= u <= 0xDFFF:
            fail("code page %d: a surrogate has a byte" % page.cp)


def hex_rows(values, fmt, per_row, indent="    "):
    rows = []
    for i in range(0, len(values), per_row):
        rows.append(indent + ", ".join(fmt % v for v in values[i:i + per_row]) + ",")
    return "\n".join(rows)


def generate(pages, bestfit_dir_label):
    blocks = [tuple([DEFAULT_CHAR] * 256)]  # block 0: all default
    block_number = {blocks[0]: 0}
    page_index = {}
    for page in pages:
        index = []
        for high in range(256):
            block = [DEFAULT_CHAR] * 256
            for low in range(256):
                b = page.from_wide.get(high << 8 | low)
                if b is not None:
                    block[low] = b
            block = tuple(block)
            if block not in block_number:
                block_number[block] = len(blocks)
                blocks.append(block)
            index.append(block_number[block])
        page_index[page.cp] = index
    if len(blocks) > 256:
        fail("%d blocks: more than a uint8_t block number can name" % len(blocks))

    out = []
    w = out.append
    w("// Generated by tools/gen_codepages.py: do not edit.")
    w("// Regenerate from the repository root with")
    w("//     python3 tools/gen_codepages.py [--bestfit DIR]")
    w("// where DIR holds Microsoft's best-fit tables (default: %s)." % bestfit_dir_label)
    w("// Sources: Microsoft's best-fit tables for 874 and 1250-1258 (both directions,")
    w("// best fit included); Python's codecs for the other pages, where a missing")
    w("// character becomes '?' and an undefined byte 0x80-0x9F becomes the C1 control")
    w("// of its value, one from 0xA0 up U+F700 + byte (both map back to the byte).")
    w("")
    w('#include "platform/codepage_tables.h"')
    w("")
    w("namespace platform::cptables {")
    w("")
    w("// UTF-16 -> byte: %d blocks of 256 bytes, shared by all pages." % len(blocks))
    w("constexpr unsigned char kFromWideBlocks[][256] = {")
    for n, block in enumerate(blocks):
        w("  {  // %d" % n)
        w(hex_rows(block, "0x%02X", 16))
        w("  },")
    w("};")
    w("")
    for page in pages:
        exported = page.cp == 1251
        storage = "constexpr" if exported else "static constexpr"
        w("// Code page %d: %s." % (page.cp, page.source))
        w("%s char16_t kToWide%d[256] = {" % (storage, page.cp))
        w(hex_rows(page.to_wide, "0x%04X", 8, "  "))
        w("};")
        w("%s uint8_t kFromWide%d[256] = {" % (storage, page.cp))
        w(hex_rows(page_index[page.cp], "%d", 16, "  "))
        w("};")
        w("")
    w("constexpr SingleBytePage kPages[] = {")
    for page in pages:
        w("  {%d, kToWide%d, kFromWide%d}," % (page.cp, page.cp, page.cp))
    w("};")
    w("constexpr int kPageCount = %d;" % len(pages))
    w("")
    w("}  // namespace platform::cptables")
    return "\n".join(out) + "\n"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    default_dir = os.path.join(os.path.dirname(root), "shared", "data", "windows-bestfit")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bestfit", default=default_dir, help="directory of bestfitNNNN.txt")
    parser.add_argument("--out", default=os.path.join(root, "platform", "codepage_tables.cpp"))
    args = parser.parse_args()

    pages = []
    for cp in BESTFIT_PAGES:
        pages.append(read_bestfit(os.path.join(args.bestfit, "bestfit%d.txt" % cp), cp))
    for cp, name in CODEC_PAGES.items():
        pages.append(read_codec(cp, name))
    pages.sort(key=lambda p: p.cp)
    for page in pages:
        check(page)

    label = "../shared/data/windows-bestfit beside the repository"
    text = generate(pages, label)
    with open(args.out, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    print("wrote %s: %d pages" % (args.out, len(pages)))


if __name__ == "__main__":
    main()

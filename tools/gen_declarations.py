#!/usr/bin/env python3
"""Writes the declaration scripts of the library's 38 functions from one
table, so that they cannot drift apart:

    sql/KX_UDF_u8.sql       the default: texts of ordinary length (255)
    sql/KX_UDF_u8_long.sql  the same functions for texts of 8191 characters
    sql/KX_UDF_u8_drop.sql  removes the declarations of either

Usage:
    python3 tools/gen_declarations.py [--check]

With --check nothing is written: the exit status is 1 when a committed
script differs from what the table gives (the unit tests run this).
Python 3 standard library only; the build itself never runs this script.
The output is deterministic, byte for byte.
"""

import argparse
import os
import sys

MODULE = "KX_UDF_u8"

# The longest UTF-8 CSTRING the server accepts: 8191 * 4 bytes and the
# terminator fill its 32767-byte limit for a string.
LONG = 8191

# The default script's lengths, measured on Firebird 3 (UTF8 database, the
# default page size of 8192 bytes); each is explained in the header below.
ARG = 255  # every text argument
KEY = 509  # the longest UTF8 text an expression index keys: 509 * 4 = 2036 bytes


class Text:
    """A CSTRING: its length in the default and in the long script, and its
    character set."""

    def __init__(self, default, long=LONG, charset="UTF8"):
        self.default = default
        self.long = long
        self.charset = charset

    def sql(self, script):
        n = self.long if script == "long" else self.default
        return "CSTRING(%d) CHARACTER SET %s" % (n, self.charset)


INT = "INTEGER"
DOUBLE = "DOUBLE PRECISION"
TEXT = Text(ARG)  # a text argument
ANSI_TEXT = Text(ARG, charset="WIN1251")  # one read as ANSI bytes (lrTrim)


class Fn:
    def __init__(self, name, doc, args, result, free=True, length=None):
        self.name = name
        self.doc = doc  # comment lines, both scripts
        self.args = args
        self.result = result  # INT, DOUBLE or a Text
        self.free = free  # a Text result: FREE_IT
        self.length = length  # why the default lengths: default script only


FUNCTIONS = [
    Fn("UDF_GetChar", [
        "The character whose code is the low 8 bits of the argument, as one byte",
        "unconverted (a byte from 128 up is no UTF-8 by itself: hence NONE).",
    ], [INT], Text(1, 1, "NONE")),
    Fn("UDF_GetChar_1", ["The character with the code 1."], [], Text(1, 1)),
    Fn("UDF_GetChar_9", ["The tab."], [], Text(1, 1)),
    Fn("UDF_GetChar_10", ["The line feed."], [], Text(1, 1)),
    Fn("UDF_GetChar_13", ["The carriage return."], [], Text(1, 1)),
    Fn("UDF_DecimalSeparator", [
        "The decimal separator of the locale the module was loaded under.",
    ], [], Text(1, 1)),
    Fn("UDF_ThousandSeparator", [
        "The thousands separator of the locale the module was loaded under.",
    ], [], Text(1, 1)),
    Fn("UDF_Trans", [
        "The text stored under a key in the translation file with the numbers",
        "P and L, or the empty string.  The library keeps the string: no FREE_IT.",
    ], [INT, INT, INT], Text(KEY), free=False, length=[
        "Length: a stored text may be of any length; 509 characters, the",
        "longest that an index keys (see the top).",
    ]),
    Fn("UDF_Round", [
        "Rounds to a count of decimal places (negative: tens, hundreds...),",
        "halves up, with a bias of 1E-7 of the last place.",
    ], [DOUBLE, INT], DOUBLE),
    Fn("UDF_Round_Up", [
        "Rounds up (toward plus infinity), forgiving an excess of about 2E-7.",
    ], [DOUBLE, INT], DOUBLE),
    Fn("UDF_Round_Bank", ["Rounds to the nearest, halves to the even neighbour."], [DOUBLE, INT], DOUBLE),
    Fn("UDF_RoundStr", [
        "UDF_Round as text: 15 significant digits, the locale's decimal separator.",
    ], [DOUBLE, INT], Text(32, 32), length=[
        "Length: at most 22 characters (a sign, 15 digits, the separator, E",
        "and a signed three-digit exponent): 32 leaves room.",
    ]),
    Fn("UDF_Random", ["A pseudo-random integer from 0 to n - 1."], [INT], INT),
    Fn("UDF_SQR", ["x * x."], [DOUBLE], DOUBLE),
    Fn("UDF_SQRT", ["The square root."], [DOUBLE], DOUBLE),
    Fn("UDF_Sin", ["The sine (radians); 0 from 2^63 up."], [DOUBLE], DOUBLE),
    Fn("UDF_Cos", ["The cosine (radians); 0 from 2^63 up."], [DOUBLE], DOUBLE),
    Fn("UDF_Trunc", ["x without its fraction, toward zero."], [DOUBLE], DOUBLE),
    Fn("UDF_Mult", ["a * b."], [DOUBLE, DOUBLE], DOUBLE),
    Fn("UDF_Mod", ["The remainder of a / b, with the sign of a; 0 for a divisor of 0."], [INT, INT], INT),
    Fn("UDF_Div", ["The quotient of a / b, toward zero; 0 for a divisor of 0."], [INT, INT], INT),
    Fn("UDF_Abs", ["The absolute value."], [DOUBLE], DOUBLE),
    Fn("UDF_Mult_Or_Last", ["a * b, or b itself when a is zero."], [DOUBLE, DOUBLE], DOUBLE),
    Fn("UDF_Power", ["x to the power y; 0 when that fails."], [DOUBLE, DOUBLE], DOUBLE),
    Fn("UDF_Not_Null", ["x unchanged."], [DOUBLE], DOUBLE),
    Fn("UDF_Ceil", ["The least integer not below x, as a 32-bit integer."], [DOUBLE], INT),
    Fn("lrTrim", [
        "Removes control characters and blanks at both ends; the bytes are taken",
        "as ANSI text and converted to UTF-8.  The argument is declared in the",
        "character set of the default ANSI code page, Windows-1251, so that the",
        "server hands it ANSI bytes from a database of any character set; a",
        "character that the page lacks is the server's transliteration error.",
        "With another KX_UDF_ANSI_CODEPAGE, declare the argument in that page's",
        "character set instead (README.md, \"Text editing\").",
    ], [ANSI_TEXT], Text(ARG), length=[
        "Length: never longer than its argument, 255.",
    ]),
    Fn("udf_QuotedStrU", [
        "The text in apostrophes, each apostrophe doubled; mode 'U' converts the",
        "result from ANSI text to UTF-8.  The text stays UTF8: the other modes",
        "hand its bytes back unchanged, which must stay UTF-8.",
    ], [TEXT, TEXT], Text(2 + 4 * ARG), length=[
        "Length: 2 apostrophes and at most 4 for each of the 255 characters",
        "(an apostrophe doubled; in mode 'U' each byte of a UTF-8 form taken",
        "as one ANSI character, 4 for a four-byte form): 1022.",
    ]),
    Fn("UDF_StrReplace", [
        "Replaces every occurrence of a pattern, working on ANSI text.",
    ], [TEXT, TEXT, TEXT], Text(KEY), length=[
        "Length: a replacement longer than its pattern lengthens the text",
        "without a bound; 509 characters, the longest that an index keys",
        "(see the top).",
    ]),
    Fn("UDF_StrReplace_Utf8", [
        "Replaces every occurrence of a pattern, working on UTF-16 text.",
    ], [TEXT, TEXT, TEXT], Text(KEY), length=[
        "Length: as UDF_StrReplace, 509.",
    ]),
    Fn("UDF_Integer_In_Words", ["The number in English words."], [INT], Text(255, 255), length=[
        "Length: number words are at most about 140 characters; 255 leaves",
        "room.",
    ]),
    Fn("UDF_Integer_In_Words_New", [
        "The number in words: mode 1 Russian in the gender given (2 feminine,",
        "3 neuter, else masculine), mode 2 English, modes 3 and 4 empty.",
    ], [INT, INT, INT], Text(255, 255), length=[
        "Length: as UDF_Integer_In_Words, 255.",
    ]),
    Fn("udf_translit", ["Cyrillic text in Latin letters."], [TEXT], Text(KEY), length=[
        "Length: a transliteration can be up to four times its text (\"Shch\"",
        "for one letter), 1020 characters for 255, but a UTF8 index key holds",
        "at most 509 (see the top), and an index on udf_translit(name) is what",
        "this function serves most.  So 509: every text of up to 127",
        "characters passes whatever it holds (an index on a VARCHAR(100)",
        "column takes every value, at most 400 letters), and a text of 255",
        "characters passes whole unless its letters are more than 509 (Russian",
        "prose gives 1.1 to 1.25 letters a character; 255 Shch or 255 Zh do",
        "not pass).  The server's cut falls after 2036 bytes, which no result",
        "of a 255-character text reaches (at most 4 bytes a character), so a",
        "result that does not fit is always \"string right truncation\".",
    ]),
    Fn("UDF_cmp_transcript", [
        "1 when two texts are alike by transcription class (Cyrillic and Latin",
        "letters of one shape, typographic and plain quotes and dashes), else 0.",
    ], [TEXT, TEXT], INT),
    Fn("UDF_UTF8String_Is_Valid", [
        "1 when the text survives a round trip through the code page, else 0.",
    ], [TEXT, INT], INT),
    Fn("UDF_Test1", ["The text repeated count times."], [TEXT, INT], Text(KEY), length=[
        "Length: any; 509, as the replaces.",
    ]),
    Fn("UDF_Test2", ["The text repeated count times, built another way."], [TEXT, INT], Text(KEY), length=[
        "Length: as UDF_Test1, 509.",
    ]),
    Fn("UDF_Sleep", ["Pauses the calling thread for a count of milliseconds; returns 0."], [INT], INT),
]

RUN = [
    " * Run this script in a database to declare them, for instance",
    " *     isql-fb -user SYSDBA -password ... -i %s \\",
    " *         localhost:/path/to/db.fdb",
    " * The server finds the module KX_UDF_u8.so in a directory that its",
    " * UdfAccess setting allows (usually `fb_config --udfdir`).",
]

CONVENTIONS = [
    " * Conventions:",
    " * - Text goes in and out as UTF-8 (CHARACTER SET UTF8), whatever the",
    " *   database's default character set: the server converts for us.  The",
    " *   one exception is lrTrim's argument (WIN1251, see there).",
    " * - Integer and double arguments are declared without NULL, so the server",
    " *   passes 0 for an SQL NULL and never a null pointer; a text argument",
    " *   that is NULL arrives as the empty text.",
    " * - Every string result is FREE_IT (the server frees it) except that of",
    " *   UDF_Trans, which the library keeps.",
]

DEFAULT_LENGTHS = [
    " * - Lengths.  A CSTRING(n) CHARACTER SET UTF8 takes 4n bytes in every",
    " *   record, key and buffer that holds it, whatever it holds, so the",
    " *   lengths are the shortest that serve ordinary SQL.  Measured on",
    " *   Firebird 3 with a UTF8 database and the default page size (8192):",
    " *   - an expression index key holds at most 2036 bytes: a UTF8 result of",
    " *     509 characters can key an index, one of 510 cannot (\"key size",
    " *     exceeds implementation restriction\");",
    " *   - a record, also a view's row, holds at most 64 KiB: with 8191",
    " *     characters (32764 bytes) two text columns already fill it (\"new",
    " *     record size ... is too big\"); a view with every text function",
    " *     of this script over two VARCHAR(100) columns takes 34,804 bytes",
    " *     (tests/sql/declared_lengths.sql);",
    " *   - the server's handling of an argument or result of 8191 characters",
    " *     costs about 0.8 us a call more than one of 255 (docs/performance.md).",
    " *   So every text argument takes 255 characters, as in Firebird's own",
    " *   UDF modules, and each text result as many as the function can make",
    " *   of such arguments (lrTrim 255, udf_QuotedStrU 1022), or 509, the",
    " *   longest that an index keys, where that has no bound (the replaces,",
    " *   the repeats, UDF_Trans) and for udf_translit, whose 1020 no index",
    " *   could key; each function says why.  A longer argument or result is",
    " *   an SQL error: \"string right truncation\", or \"Malformed string\"",
    " *   where the server's cut falls inside a character (README.md, \"Test",
    " *   and timing\").  For longer texts use sql/KX_UDF_u8_long.sql.",
]

LONG_LENGTHS = [
    " * - Lengths.  Every text argument and every text result that an argument",
    " *   can lengthen takes 8191 characters, the longest UTF-8 CSTRING the",
    " *   server accepts (8191 * 4 bytes and the terminator fill its",
    " *   32767-byte limit).  The price, measured on Firebird 3 with a UTF8",
    " *   database and the default page size: no expression index can key",
    " *   such a result, a view's row holds one such column but not two, and",
    " *   each call costs the server about 0.8 us more.  Number words are at",
    " *   most about 140 characters (255 leaves room); a rounded value as text",
    " *   at most 22 (32); a character or separator is one character.",
]

SWITCH = [
    " * sql/KX_UDF_u8.sql (texts of ordinary length) and sql/KX_UDF_u8_long.sql",
    " * (texts of up to 8191 characters) declare the same functions under the",
    " * same names; sql/KX_UDF_u8_drop.sql removes them, so that a database can",
    " * switch from one to the other.",
]

GENERATED = " * Generated by tools/gen_declarations.py from one table: edit that, not this."


def comment(lines):
    return ["/*"] + [(" * " + l).rstrip() for l in lines] + [" */"]


def declaration(fn, script):
    out = []
    doc = [fn.name] + fn.doc
    if script == "default" and fn.length:
        doc += fn.length
    out += comment(doc)
    out.append("DECLARE EXTERNAL FUNCTION " + fn.name)
    args = [a.sql(script) if isinstance(a, Text) else a for a in fn.args]
    for i, a in enumerate(args):
        out.append("    " + a + ("," if i + 1 < len(args) else ""))
    if isinstance(fn.result, Text):
        out.append("    RETURNS " + fn.result.sql(script) + (" FREE_IT" if fn.free else ""))
    else:
        out.append("    RETURNS " + fn.result + " BY VALUE")
    out.append("    ENTRY_POINT '%s' MODULE_NAME '%s';" % (fn.name, MODULE))
    return out


def declare_script(script):
    file = "KX_UDF_u8.sql" if script == "default" else "KX_UDF_u8_long.sql"
    if script == "default":
        title = " * KX_UDF_u8: the library's 38 functions declared for texts of ordinary length."
    else:
        title = " * KX_UDF_u8: the library's 38 functions declared for texts of 8191 characters."
    head = ["/*", title, " *"] + SWITCH + [" *"] + [l % file if "%s" in l else l for l in RUN]
    head += [" *"] + CONVENTIONS + (DEFAULT_LENGTHS if script == "default" else LONG_LENGTHS)
    head += [" *", GENERATED, " */"]
    out = head
    for fn in FUNCTIONS:
        out += [""] + declaration(fn, script)
    return "\n".join(out) + "\n"


def drop_script():
    out = [
        "/*",
        " * KX_UDF_u8: removes the declarations of the library's 38 functions, made",
        " * by sql/KX_UDF_u8.sql or sql/KX_UDF_u8_long.sql, so that a database can",
        " * switch from one to the other or give the library up.  The server refuses",
        " * to drop a function that a view, an index, a computed column, a check, a",
        " * trigger or a procedure uses: drop or alter those first.",
        " *",
        GENERATED,
        " */",
    ]
    out += ["DROP EXTERNAL FUNCTION %s;" % fn.name for fn in FUNCTIONS]
    return "\n".join(out) + "\n"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare, do not write")
    args = parser.parse_args()

    scripts = {
        "KX_UDF_u8.sql": declare_script("default"),
        "KX_UDF_u8_long.sql": declare_script("long"),
        "KX_UDF_u8_drop.sql": drop_script(),
    }
    stale = []
    for name, text in scripts.items():
        path = os.path.join(root, "sql", name)
        if args.check:
            try:
                with open(path, encoding="utf-8", newline="") as f:
                    if f.read() == text:
                        continue
            except OSError:
                pass
            stale.append(path)
        else:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
            print("wrote " + path)
    if stale:
        for path in stale:
            print("gen_declarations: %s differs from tools/gen_declarations.py's table;"
                  " run python3 tools/gen_declarations.py" % path, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()

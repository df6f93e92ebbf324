/*
 * KX_UDF_u8: declarations of the library's 38 functions.
 *
 * Run this script in a database to declare them, for instance
 *     isql-fb -i KX_UDF_u8.sql employee.fdb
 * The server finds the module KX_UDF_u8.so in a directory that its
 * UdfAccess setting allows (usually `fb_config --udfdir`).
 *
 * Conventions:
 * - Text goes in and out as UTF-8 (CHARACTER SET UTF8), whatever the
 *   database's default character set: the server converts for us.
 * - Integer and double arguments are declared without NULL, so the server
 *   passes 0 for an SQL NULL and never a null pointer.
 * - Every string result is FREE_IT (the server frees it) except that of
 *   UDF_Trans, which the library keeps.
 * - Lengths.  8191 characters is the longest UTF-8 CSTRING the server
 *   accepts (8191 * 4 bytes and the terminator fill its 32767-byte limit),
 *   so text arguments and text results take it.  Number words are at most
 *   about 140 characters (255 leaves room); a rounded value as text at most
 *   22 (32); a character or separator is one character.
 */

/*
 * UDF_GetChar
 * The character whose code is the low 8 bits of the argument, as one byte
 * unconverted (a byte from 128 up is no UTF-8 by itself: hence NONE).
 */
DECLARE EXTERNAL FUNCTION UDF_GetChar
    INTEGER
    RETURNS CSTRING(1) CHARACTER SET NONE FREE_IT
    ENTRY_POINT 'UDF_GetChar' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_GetChar_1
 * The character with the code 1.
 */
DECLARE EXTERNAL FUNCTION UDF_GetChar_1
    RETURNS CSTRING(1) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'UDF_GetChar_1' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_GetChar_9
 * The tab.
 */
DECLARE EXTERNAL FUNCTION UDF_GetChar_9
    RETURNS CSTRING(1) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'UDF_GetChar_9' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_GetChar_10
 * The line feed.
 */
DECLARE EXTERNAL FUNCTION UDF_GetChar_10
    RETURNS CSTRING(1) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'UDF_GetChar_10' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_GetChar_13
 * The carriage return.
 */
DECLARE EXTERNAL FUNCTION UDF_GetChar_13
    RETURNS CSTRING(1) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'UDF_GetChar_13' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_DecimalSeparator
 * The decimal separator of the locale the module was loaded under.
 */
DECLARE EXTERNAL FUNCTION UDF_DecimalSeparator
    RETURNS CSTRING(1) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'UDF_DecimalSeparator' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_ThousandSeparator
 * The thousands separator of the locale the module was loaded under.
 */
DECLARE EXTERNAL FUNCTION UDF_ThousandSeparator
    RETURNS CSTRING(1) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'UDF_ThousandSeparator' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Trans
 * The text stored under a key in the translation file with the numbers
 * P and L, or the empty string.  The library keeps the string: no FREE_IT.
 */
DECLARE EXTERNAL FUNCTION UDF_Trans
    INTEGER,
    INTEGER,
    INTEGER
    RETURNS CSTRING(8191) CHARACTER SET UTF8
    ENTRY_POINT 'UDF_Trans' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Round
 * Rounds to a count of decimal places (negative: tens, hundreds...),
 * halves up, with a bias of 1E-7 of the last place.
 */
DECLARE EXTERNAL FUNCTION UDF_Round
    DOUBLE PRECISION,
    INTEGER
    RETURNS DOUBLE PRECISION BY VALUE
    ENTRY_POINT 'UDF_Round' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Round_Up
 * Rounds up (toward plus infinity), forgiving an excess of about 2E-7.
 */
DECLARE EXTERNAL FUNCTION UDF_Round_Up
    DOUBLE PRECISION,
    INTEGER
    RETURNS DOUBLE PRECISION BY VALUE
    ENTRY_POINT 'UDF_Round_Up' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Round_Bank
 * Rounds to the nearest, halves to the even neighbour.
 */
DECLARE EXTERNAL FUNCTION UDF_Round_Bank
    DOUBLE PRECISION,
    INTEGER
    RETURNS DOUBLE PRECISION BY VALUE
    ENTRY_POINT 'UDF_Round_Bank' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_RoundStr
 * UDF_Round as text: 15 significant digits, the locale's decimal separator.
 */
DECLARE EXTERNAL FUNCTION UDF_RoundStr
    DOUBLE PRECISION,
    INTEGER
    RETURNS CSTRING(32) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'UDF_RoundStr' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Random
 * A pseudo-random integer from 0 to n - 1.
 */
DECLARE EXTERNAL FUNCTION UDF_Random
    INTEGER
    RETURNS INTEGER BY VALUE
    ENTRY_POINT 'UDF_Random' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_SQR
 * x * x.
 */
DECLARE EXTERNAL FUNCTION UDF_SQR
    DOUBLE PRECISION
    RETURNS DOUBLE PRECISION BY VALUE
    ENTRY_POINT 'UDF_SQR' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_SQRT
 * The square root.
 */
DECLARE EXTERNAL FUNCTION UDF_SQRT
    DOUBLE PRECISION
    RETURNS DOUBLE PRECISION BY VALUE
    ENTRY_POINT 'UDF_SQRT' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Sin
 * The sine (radians); 0 from 2^63 up.
 */
DECLARE EXTERNAL FUNCTION UDF_Sin
    DOUBLE PRECISION
    RETURNS DOUBLE PRECISION BY VALUE
    ENTRY_POINT 'UDF_Sin' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Cos
 * The cosine (radians); 0 from 2^63 up.
 */
DECLARE EXTERNAL FUNCTION UDF_Cos
    DOUBLE PRECISION
    RETURNS DOUBLE PRECISION BY VALUE
    ENTRY_POINT 'UDF_Cos' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Trunc
 * x without its fraction, toward zero.
 */
DECLARE EXTERNAL FUNCTION UDF_Trunc
    DOUBLE PRECISION
    RETURNS DOUBLE PRECISION BY VALUE
    ENTRY_POINT 'UDF_Trunc' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Mult
 * a * b.
 */
DECLARE EXTERNAL FUNCTION UDF_Mult
    DOUBLE PRECISION,
    DOUBLE PRECISION
    RETURNS DOUBLE PRECISION BY VALUE
    ENTRY_POINT 'UDF_Mult' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Mod
 * The remainder of a / b, with the sign of a; 0 for a divisor of 0.
 */
DECLARE EXTERNAL FUNCTION UDF_Mod
    INTEGER,
    INTEGER
    RETURNS INTEGER BY VALUE
    ENTRY_POINT 'UDF_Mod' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Div
 * The quotient of a / b, toward zero; 0 for a divisor of 0.
 */
DECLARE EXTERNAL FUNCTION UDF_Div
    INTEGER,
    INTEGER
    RETURNS INTEGER BY VALUE
    ENTRY_POINT 'UDF_Div' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Abs
 * The absolute value.
 */
DECLARE EXTERNAL FUNCTION UDF_Abs
    DOUBLE PRECISION
    RETURNS DOUBLE PRECISION BY VALUE
    ENTRY_POINT 'UDF_Abs' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Mult_Or_Last
 * a * b, or b itself when a is zero.
 */
DECLARE EXTERNAL FUNCTION UDF_Mult_Or_Last
    DOUBLE PRECISION,
    DOUBLE PRECISION
    RETURNS DOUBLE PRECISION BY VALUE
    ENTRY_POINT 'UDF_Mult_Or_Last' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Power
 * x to the power y; 0 when that fails.
 */
DECLARE EXTERNAL FUNCTION UDF_Power
    DOUBLE PRECISION,
    DOUBLE PRECISION
    RETURNS DOUBLE PRECISION BY VALUE
    ENTRY_POINT 'UDF_Power' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Not_Null
 * x unchanged.
 */
DECLARE EXTERNAL FUNCTION UDF_Not_Null
    DOUBLE PRECISION
    RETURNS DOUBLE PRECISION BY VALUE
    ENTRY_POINT 'UDF_Not_Null' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Ceil
 * The least integer not below x, as a 32-bit integer.
 */
DECLARE EXTERNAL FUNCTION UDF_Ceil
    DOUBLE PRECISION
    RETURNS INTEGER BY VALUE
    ENTRY_POINT 'UDF_Ceil' MODULE_NAME 'KX_UDF_u8';

/*
 * lrTrim
 * Removes control characters and blanks at both ends; the bytes are taken
 * as ANSI text and converted to UTF-8.
 */
DECLARE EXTERNAL FUNCTION lrTrim
    CSTRING(8191) CHARACTER SET UTF8
    RETURNS CSTRING(8191) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'lrTrim' MODULE_NAME 'KX_UDF_u8';

/*
 * udf_QuotedStrU
 * The text in apostrophes, each apostrophe doubled; mode 'U' converts the
 * result from ANSI text to UTF-8.
 */
DECLARE EXTERNAL FUNCTION udf_QuotedStrU
    CSTRING(8191) CHARACTER SET UTF8,
    CSTRING(8191) CHARACTER SET UTF8
    RETURNS CSTRING(8191) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'udf_QuotedStrU' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_StrReplace
 * Replaces every occurrence of a pattern, working on ANSI text.
 */
DECLARE EXTERNAL FUNCTION UDF_StrReplace
    CSTRING(8191) CHARACTER SET UTF8,
    CSTRING(8191) CHARACTER SET UTF8,
    CSTRING(8191) CHARACTER SET UTF8
    RETURNS CSTRING(8191) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'UDF_StrReplace' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_StrReplace_Utf8
 * Replaces every occurrence of a pattern, working on UTF-16 text.
 */
DECLARE EXTERNAL FUNCTION UDF_StrReplace_Utf8
    CSTRING(8191) CHARACTER SET UTF8,
    CSTRING(8191) CHARACTER SET UTF8,
    CSTRING(8191) CHARACTER SET UTF8
    RETURNS CSTRING(8191) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'UDF_StrReplace_Utf8' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Integer_In_Words
 * The number in English words.
 */
DECLARE EXTERNAL FUNCTION UDF_Integer_In_Words
    INTEGER
    RETURNS CSTRING(255) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'UDF_Integer_In_Words' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Integer_In_Words_New
 * The number in words: mode 1 Russian in the gender given (2 feminine,
 * 3 neuter, else masculine), mode 2 English, modes 3 and 4 empty.
 */
DECLARE EXTERNAL FUNCTION UDF_Integer_In_Words_New
    INTEGER,
    INTEGER,
    INTEGER
    RETURNS CSTRING(255) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'UDF_Integer_In_Words_New' MODULE_NAME 'KX_UDF_u8';

/*
 * udf_translit
 * Cyrillic text in Latin letters.
 */
DECLARE EXTERNAL FUNCTION udf_translit
    CSTRING(8191) CHARACTER SET UTF8
    RETURNS CSTRING(8191) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'udf_translit' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_cmp_transcript
 * 1 when two texts are alike by transcription class (Cyrillic and Latin
 * letters of one shape, typographic and plain quotes and dashes), else 0.
 */
DECLARE EXTERNAL FUNCTION UDF_cmp_transcript
    CSTRING(8191) CHARACTER SET UTF8,
    CSTRING(8191) CHARACTER SET UTF8
    RETURNS INTEGER BY VALUE
    ENTRY_POINT 'UDF_cmp_transcript' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_UTF8String_Is_Valid
 * 1 when the text survives a round trip through the code page, else 0.
 */
DECLARE EXTERNAL FUNCTION UDF_UTF8String_Is_Valid
    CSTRING(8191) CHARACTER SET UTF8,
    INTEGER
    RETURNS INTEGER BY VALUE
    ENTRY_POINT 'UDF_UTF8String_Is_Valid' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Test1
 * The text repeated count times.
 */
DECLARE EXTERNAL FUNCTION UDF_Test1
    CSTRING(8191) CHARACTER SET UTF8,
    INTEGER
    RETURNS CSTRING(8191) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'UDF_Test1' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Test2
 * The text repeated count times, built another way.
 */
DECLARE EXTERNAL FUNCTION UDF_Test2
    CSTRING(8191) CHARACTER SET UTF8,
    INTEGER
    RETURNS CSTRING(8191) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'UDF_Test2' MODULE_NAME 'KX_UDF_u8';

/*
 * UDF_Sleep
 * Pauses the calling thread for a count of milliseconds; returns 0.
 */
DECLARE EXTERNAL FUNCTION UDF_Sleep
    INTEGER
    RETURNS INTEGER BY VALUE
    ENTRY_POINT 'UDF_Sleep' MODULE_NAME 'KX_UDF_u8';

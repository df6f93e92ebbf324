// The text routines: numbers in words, the transliteration and
// transcription tables, and conversion between wide text and a named code
// page.  They work on ANSI (8-bit) and wide text owned by the caller and
// never see the server's UTF-8 or its allocator.
#pragma once

#include "routines/codepage_conv.h"
#include "routines/translit_tables.h"
#include "routines/words.h"

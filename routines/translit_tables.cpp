/*
 * Both wrap a constant-table lookup; the cast maps a negative char to 128..255, so -64 reads entry
 * 0xC0.
 */
#include "routines/translit_tables.h"

namespace uQirRout {

void TranslitChar(char c, std::string& out) { out.assign(TranslitView(static_cast<unsigned char>(c))); }

void TranscriptChar(char c, std::string& out) { out.assign(1, TranscriptClass(static_cast<unsigned char>(c))); }

}  // namespace uQirRout

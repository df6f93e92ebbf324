#include "routines/codepage_conv.h"

#include <climits>
#include <stdexcept>

#include "platform/codepage.h"

namespace uQirRout {
namespace {

int SourceLength(size_t n) {
  if (n > static_cast<size_t>(INT_MAX)) throw std::length_error("text too long for the code-page converter");
  return static_cast<int>(n);
}

// Asks the converter for the size, then converts into a result of exactly
// that size.  The conversion's own return value is not looked at: it reports
// the size the query already gave.
void ConvertWhole(auto convert, auto source, uint16_t codePage, auto& out) {
  const int n = SourceLength(source.size());
  const int m = convert(codePage, source.data(), n, nullptr, 0);
  out.clear();
  if (m <= 0) return;
  out.resize(static_cast<size_t>(m));
  convert(codePage, source.data(), n, out.data(), m);
}

}  // namespace

void WideToCodePage(std::u16string_view text, uint16_t codePage, std::string& out) {
  ConvertWhole(platform::WideCharToMultiByte, text, codePage, out);
}

void CodePageToWide(std::string_view bytes, uint16_t codePage, std::u16string& out) {
  ConvertWhole(platform::MultiByteToWideChar, bytes, codePage, out);
}

}  // namespace uQirRout

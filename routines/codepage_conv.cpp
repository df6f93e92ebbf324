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

}  // namespace

// The conversion's own return value is not looked at: it reports the size
// the query already gave, and the result is allocated once at that size.
void WideToCodePage(std::u16string_view text, uint16_t codePage, std::string& out) {
  const int n = SourceLength(text.size());
  const int m = platform::WideCharToMultiByte(codePage, text.data(), n, nullptr, 0);
  out.clear();
  if (m <= 0) return;
  out.resize(static_cast<size_t>(m));
  platform::WideCharToMultiByte(codePage, text.data(), n, out.data(), m);
}

void CodePageToWide(std::string_view bytes, uint16_t codePage, std::u16string& out) {
  const int n = SourceLength(bytes.size());
  const int m = platform::MultiByteToWideChar(codePage, bytes.data(), n, nullptr, 0);
  out.clear();
  if (m <= 0) return;
  out.resize(static_cast<size_t>(m));
  platform::MultiByteToWideChar(codePage, bytes.data(), n, out.data(), m);
}

}  // namespace uQirRout

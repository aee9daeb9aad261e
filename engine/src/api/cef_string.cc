// The engine's UTF-16 string records and the CefString class around them.
#include "include/internal/cef_string.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <utility>

namespace {

// Stored as the record's `dtor`, this must match the `new char16[]` used by the setters below.
void FreeOwnedText(char16* str) { delete[] str; }

}  // namespace

extern "C" {

// With `copy` set, the output owns a terminated duplicate; otherwise it borrows `src`, which must
// outlive it. The output is cleared before `src` is read, so `src` must not lie in text the output
// owns. Empty input succeeds and leaves a null `str`.
int cef_string_utf16_set(const char16* src, size_t src_len, cef_string_utf16_t* output, int copy) {
  cef_string_utf16_clear(output);
  if (!src || src_len == 0) return 1;
  if (copy) {
    auto* text = new char16[src_len + 1];
    std::wmemcpy(text, src, src_len);
    text[src_len] = 0;
    output->str = text;
    output->dtor = FreeOwnedText;
  } else {
    output->str = const_cast<char16*>(src);
    // A null `dtor` marks borrowed text, which cef_string_utf16_clear then leaves alone.
    output->dtor = nullptr;
  }
  output->length = src_len;
  return 1;
}

// Frees the text but not the record. Resetting the fields makes a second call harmless and leaves
// the record ready for reuse.
void cef_string_utf16_clear(cef_string_utf16_t* str) {
  if (!str) return;
  if (str->dtor && str->str) str->dtor(str->str);
  str->str = nullptr;
  str->length = 0;
  str->dtor = nullptr;
}

// Compares code units over the shared length, then lets the shorter string sort first: "ab"
// against "abc" matches for two units and gives -1. A null record counts as empty, and the length
// test keeps its pointer from being read.
int cef_string_utf16_cmp(const cef_string_utf16_t* str1, const cef_string_utf16_t* str2) {
  const size_t len1 = str1 ? str1->length : 0;
  const size_t len2 = str2 ? str2->length : 0;
  const int common = len1 && len2 ? std::wmemcmp(str1->str, str2->str, std::min(len1, len2)) : 0;
  if (common != 0) return common;
  return len1 < len2 ? -1 : (len1 > len2 ? 1 : 0);
}

// The first conversion call only measures, the second fills the buffer. As the source length is
// explicit, the count excludes a terminator, which is added by hand. On failure the output stays
// empty and the result is 0.
int cef_string_utf8_to_utf16(const char* src, size_t src_len, cef_string_utf16_t* output) {
  cef_string_utf16_clear(output);
  if (!src || src_len == 0) return 1;
  const int wide_len = MultiByteToWideChar(CP_UTF8, 0, src, static_cast<int>(src_len), nullptr, 0);
  if (wide_len <= 0) return 0;
  auto* text = new char16[wide_len + 1];
  MultiByteToWideChar(CP_UTF8, 0, src, static_cast<int>(src_len), text, wide_len);
  text[wide_len] = 0;
  output->str = text;
  output->length = static_cast<size_t>(wide_len);
  output->dtor = FreeOwnedText;
  return 1;
}

int cef_string_ascii_to_utf16(const char* src, size_t src_len, cef_string_utf16_t* output) {
  cef_string_utf16_clear(output);
  if (!src || src_len == 0) return 1;
  auto* text = new char16[src_len + 1];
  // Going through unsigned char stops sign extension where char is signed: byte 0xE9 becomes
  // 0x00E9, not 0xFFE9.
  for (size_t i = 0; i < src_len; ++i) text[i] = static_cast<unsigned char>(src[i]);
  text[src_len] = 0;
  output->str = text;
  output->length = src_len;
  output->dtor = FreeOwnedText;
  return 1;
}

// Unlike a plain clear, this also deletes the record, which must therefore have come from `new`.
void cef_string_userfree_utf16_free(cef_string_userfree_t str) {
  cef_string_utf16_clear(str);
  delete str;
}

}  // extern "C"

// Takes over the record together with its ownership flag; the source is left without either, so
// the text is not freed twice.
CefString::CefString(CefString&& str) noexcept
    : string_(std::exchange(str.string_, nullptr)), owner_(std::exchange(str.owner_, false)) {}

CefString& CefString::operator=(const CefString& str) {
  if (&str != this) FromString(str.c_str(), str.length(), true);
  return *this;
}

CefString& CefString::operator=(CefString&& str) noexcept {
  if (&str == this) return *this;
  if (!owner_ && string_) {
    // Attached: the text has to land in the record we write through to.
    FromString(str.c_str(), str.length(), true);
    return *this;
  }
  ClearAndFree();
  string_ = std::exchange(str.string_, nullptr);
  owner_ = std::exchange(str.owner_, false);
  return *this;
}

int CefString::compare(const CefString& str) const { return cef_string_cmp(string_, str.string_); }

// Keeps the record itself, so an attached string stays attached and its target becomes empty.
void CefString::clear() {
  if (string_) cef_string_clear(string_);
}

CefString::struct_type* CefString::GetWritableStruct() {
  AllocIfNeeded();
  return string_;
}

bool CefString::FromString(const char16* src, size_t src_len, bool copy) {
  if (!src || src_len == 0) {
    clear();
    return true;
  }
  AllocIfNeeded();
  return cef_string_set(src, src_len, string_, copy) != 0;
}

bool CefString::FromString(const std::string& str) {
  if (str.empty()) {
    clear();
    return true;
  }
  AllocIfNeeded();
  return cef_string_from_utf8(str.data(), str.size(), string_) != 0;
}

bool CefString::FromWString(const std::wstring& str) {
  return FromString(str.data(), str.size(), true);
}

bool CefString::FromASCII(const char* str) {
  if (!str || !*str) {
    clear();
    return true;
  }
  AllocIfNeeded();
  return cef_string_from_ascii(str, std::strlen(str), string_) != 0;
}

// Measures first, then converts into a string of exactly that size. A failed measurement yields an
// empty string.
std::string CefString::ToString() const {
  if (empty()) return {};
  const int len = WideCharToMultiByte(CP_UTF8, 0, c_str(), static_cast<int>(length()), nullptr, 0,
                                      nullptr, nullptr);
  std::string utf8(static_cast<size_t>(len > 0 ? len : 0), '\0');
  if (len > 0) {
    WideCharToMultiByte(CP_UTF8, 0, c_str(), static_cast<int>(length()), utf8.data(), len, nullptr,
                        nullptr);
  }
  return utf8;
}

// The braces zero the new record, which matters because the setters clear their output before
// filling it.
void CefString::AllocIfNeeded() {
  if (string_) return;
  string_ = new struct_type{};
  owner_ = true;
}

// An attached record belongs to someone else, so only the pointer to it is dropped and its text
// stays intact.
void CefString::ClearAndFree() {
  if (!string_) return;
  if (owner_) {
    cef_string_clear(string_);
    delete string_;
  }
  string_ = nullptr;
  owner_ = false;
}

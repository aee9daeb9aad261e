// UTF-16 strings of the engine API: the C record `cef_string_t` that settings
// structures embed, and `CefString`, the C++ class that owns one or writes
// through to one it is attached to.
#ifndef CEF_INCLUDE_INTERNAL_CEF_STRING_H_
#define CEF_INCLUDE_INTERNAL_CEF_STRING_H_

#include <cstddef>
#include <string>

// On Windows the engine's UTF-16 unit is wchar_t, so CefString and the
// Windows API share their characters.
typedef wchar_t char16;

extern "C" {

typedef struct _cef_string_utf16_t {
  char16* str;
  size_t length;
  void (*dtor)(char16* str);
} cef_string_utf16_t;

typedef cef_string_utf16_t cef_string_t;
typedef cef_string_utf16_t* cef_string_userfree_t;

// Sets `output` to `src`; with `copy` 0 the record only points at `src`.
int cef_string_utf16_set(const char16* src, size_t src_len, cef_string_utf16_t* output, int copy);
void cef_string_utf16_clear(cef_string_utf16_t* str);
int cef_string_utf16_cmp(const cef_string_utf16_t* str1, const cef_string_utf16_t* str2);
int cef_string_utf8_to_utf16(const char* src, size_t src_len, cef_string_utf16_t* output);
int cef_string_ascii_to_utf16(const char* src, size_t src_len, cef_string_utf16_t* output);
void cef_string_userfree_utf16_free(cef_string_userfree_t str);

}  // extern "C"

#define cef_string_set cef_string_utf16_set
#define cef_string_clear cef_string_utf16_clear
#define cef_string_cmp cef_string_utf16_cmp
#define cef_string_from_utf8 cef_string_utf8_to_utf16
#define cef_string_from_ascii cef_string_ascii_to_utf16
#define cef_string_userfree_free cef_string_userfree_utf16_free

// A UTF-16 string. It either owns its record, or is attached to a record it
// does not own (CefString(&settings.cache_path) = path; writes into the
// settings). c_str() is null for a string that was never given a value, as
// with the engine's own strings.
class CefString {
 public:
  typedef cef_string_t struct_type;

  CefString() = default;
  CefString(const CefString& str) { FromString(str.c_str(), str.length(), true); }
  CefString(CefString&& str) noexcept;
  CefString(const std::string& src) { FromString(src); }
  CefString(const char* src) {
    if (src) FromString(std::string(src));
  }
  CefString(const std::wstring& src) { FromWString(src); }
  CefString(const wchar_t* src) {
    if (src) FromWString(std::wstring(src));
  }
  // Copies the record's text.
  CefString(const struct_type* src) {
    if (src) FromString(src->str, src->length, true);
  }
  // Attaches to the record without owning it: assignments write into it.
  CefString(struct_type* src) : string_(src), owner_(false) {}
  ~CefString() { ClearAndFree(); }

  CefString& operator=(const CefString& str);
  CefString& operator=(CefString&& str) noexcept;
  CefString& operator=(const std::string& str) {
    FromString(str);
    return *this;
  }
  CefString& operator=(const char* str) {
    FromString(std::string(str ? str : ""));
    return *this;
  }
  CefString& operator=(const std::wstring& str) {
    FromWString(str);
    return *this;
  }
  CefString& operator=(const wchar_t* str) {
    FromWString(std::wstring(str ? str : L""));
    return *this;
  }

  const char16* c_str() const { return string_ ? string_->str : nullptr; }
  size_t length() const { return string_ ? string_->length : 0; }
  size_t size() const { return length(); }
  bool empty() const { return length() == 0; }
  int compare(const CefString& str) const;
  void clear();
  bool IsOwner() const { return owner_; }
  const struct_type* GetStruct() const { return string_; }
  struct_type* GetWritableStruct();

  bool FromString(const char16* src, size_t src_len, bool copy);
  bool FromString(const std::string& str);  // from UTF-8
  bool FromWString(const std::wstring& str);
  bool FromASCII(const char* str);
  bool FromString16(const std::wstring& str) { return FromWString(str); }

  std::string ToString() const;  // UTF-8
  std::wstring ToWString() const {
    return empty() ? std::wstring() : std::wstring(c_str(), length());
  }
  std::wstring ToString16() const { return ToWString(); }

  operator std::string() const { return ToString(); }
  operator std::wstring() const { return ToWString(); }

 private:
  void AllocIfNeeded();
  void ClearAndFree();

  struct_type* string_ = nullptr;
  bool owner_ = false;
};

inline bool operator<(const CefString& a, const CefString& b) { return a.compare(b) < 0; }
inline bool operator<=(const CefString& a, const CefString& b) { return a.compare(b) <= 0; }
inline bool operator>(const CefString& a, const CefString& b) { return a.compare(b) > 0; }
inline bool operator>=(const CefString& a, const CefString& b) { return a.compare(b) >= 0; }
inline bool operator==(const CefString& a, const CefString& b) { return a.compare(b) == 0; }
inline bool operator!=(const CefString& a, const CefString& b) { return a.compare(b) != 0; }

#endif  // CEF_INCLUDE_INTERNAL_CEF_STRING_H_

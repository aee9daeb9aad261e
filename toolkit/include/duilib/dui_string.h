#pragma once
// The toolkit's string: a UTF-16 value type that reads as a wide C string.

#include <windows.h>

#include <string>

namespace DuiLib {

class CDuiString {
 public:
  CDuiString() = default;
  CDuiString(LPCWSTR pstr)
      : m_str(pstr ? pstr : L"") {}                    // NOLINT: converts like the C string it is
  CDuiString(const std::wstring& str) : m_str(str) {}  // NOLINT
  CDuiString(const CDuiString&) = default;
  CDuiString& operator=(const CDuiString&) = default;
  CDuiString(CDuiString&&) noexcept = default;
  CDuiString& operator=(CDuiString&&) noexcept = default;

  LPCWSTR GetData() const noexcept { return m_str.c_str(); }
  operator LPCWSTR() const noexcept { return m_str.c_str(); }  // NOLINT
  const std::wstring& str() const noexcept { return m_str; }

  bool IsEmpty() const noexcept { return m_str.empty(); }
  int GetLength() const noexcept { return static_cast<int>(m_str.size()); }
  void Empty() noexcept { m_str.clear(); }

  CDuiString& operator+=(const CDuiString& other) {
    m_str += other.m_str;
    return *this;
  }
  CDuiString& operator+=(LPCWSTR pstr) {
    if (pstr) m_str += pstr;
    return *this;
  }
  friend CDuiString operator+(CDuiString lhs, const CDuiString& rhs) { return lhs += rhs; }
  friend CDuiString operator+(CDuiString lhs, LPCWSTR rhs) { return lhs += rhs; }
  friend CDuiString operator+(LPCWSTR lhs, const CDuiString& rhs) { return CDuiString(lhs) += rhs; }

  friend bool operator==(const CDuiString& a, const CDuiString& b) noexcept {
    return a.m_str == b.m_str;
  }
  // A null pointer compares like the empty string, as the toolkit's C strings do.
  friend bool operator==(const CDuiString& a, LPCWSTR b) noexcept {
    return a.m_str == (b ? b : L"");
  }
  friend bool operator==(const CDuiString& a, const std::wstring& b) noexcept {
    return a.m_str == b;
  }

 private:
  std::wstring m_str;
};

}  // namespace DuiLib

/*
 * Gives RECT, SIZE and POINT field-by-field equality and a stream form, so that gtest can compare
 * them, alone or inside vectors, and print readable values when a check fails. The operators stay
 * in the global namespace, where argument-dependent lookup finds them from other namespaces.
 */
#pragma once
// RECT, SIZE and POINT are plain C structs; tests compare and print them.

#include <windows.h>

#include <ostream>

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
inline std::ostream& operator<<(std::ostream& os, const SIZE& s) {
  return os << s.cx << "x" << s.cy;
}
inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& os, const POINT& p) {
  return os << "(" << p.x << ", " << p.y << ")";
}

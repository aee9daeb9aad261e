// The little of <windows.h> that the toolkit's skin value parsers use, so that
// they build natively for fuzzing unchanged. Sizes and flag values are
// Windows' own: a parser's arithmetic must behave here as it does there.
#ifndef VELMORA_FUZZ_SHIM_WINDOWS_H_
#define VELMORA_FUZZ_SHIM_WINDOWS_H_

#include <cstdint>

using LONG = std::int32_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;

struct SIZE {
  LONG cx;
  LONG cy;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

// DrawText flags.
inline constexpr UINT DT_TOP = 0x0;
inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_CENTER = 0x1;
inline constexpr UINT DT_RIGHT = 0x2;
inline constexpr UINT DT_VCENTER = 0x4;
inline constexpr UINT DT_BOTTOM = 0x8;
inline constexpr UINT DT_WORDBREAK = 0x10;
inline constexpr UINT DT_SINGLELINE = 0x20;

#endif  // VELMORA_FUZZ_SHIM_WINDOWS_H_

// UTF-8 and UTF-16 conversions for the engine's own code.
#ifndef VELMORA_ENGINE_COMMON_TEXT_H_
#define VELMORA_ENGINE_COMMON_TEXT_H_

#include <string>

#include "include/internal/cef_string.h"

namespace engine {

inline std::string Utf8(const std::wstring& text) { return CefString(text).ToString(); }
inline std::wstring Wide(const std::string& text) { return CefString(text).ToWString(); }

}  // namespace engine

#endif  // VELMORA_ENGINE_COMMON_TEXT_H_

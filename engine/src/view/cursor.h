// The mouse cursor over the page: the page reports the CSS cursor under the
// mouse, and the child window shows the matching Windows cursor.
#ifndef VELMORA_ENGINE_VIEW_CURSOR_H_
#define VELMORA_ENGINE_VIEW_CURSOR_H_

#include <windows.h>

#include <string>

namespace engine {

// The system cursor (IDC_*) for a CSS cursor keyword; null for "none".
// Keywords Windows has no cursor for get the arrow.
LPCWSTR SystemCursorFor(const std::string& css_cursor);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_CURSOR_H_

// The script the engine runs in every frame of the player's page, in a world
// of its own (the page's scripts cannot see it): it reports what a windowed
// browser would show natively, the cursor under the mouse, a <select> that
// is about to open, the caret of the focused field, text the page copies, a
// right-click that asks for the text menu, the title under the mouse, the
// pointer the page holds or lets go, the page going into full screen or out;
// and it
// takes the engine's answers (the option chosen, text to paste, the menu's
// command) and decodes a cursor's image.
#ifndef VELMORA_ENGINE_VIEW_PAGE_SCRIPT_H_
#define VELMORA_ENGINE_VIEW_PAGE_SCRIPT_H_

#include <windows.h>

#include <string>

#include "devtools/protocol.h"

namespace engine {

inline constexpr char kViewWorld[] = "__velmora_view";
// Reports come through this binding as JSON objects with a "kind": "cursor",
// "select", "caret", "copy", "menu", "tooltip", "pointerlock" or "fullscreen".
inline constexpr char kViewBinding[] = "__velmoraView";

std::string ViewPageScript();

// The number a report names `key`, rounded to a whole pixel; 0 when it has none.
LONG ReportedPixel(const devtools::Json& report, const char* key);
// The rectangle a report names `key` ({left, top, right, bottom} in the top
// page's pixels), rounded to whole pixels; empty when it has none.
RECT ReportedRect(const devtools::Json& report, const char* key);

// Expressions for the view's world of a frame.
std::string ChooseOptionExpression(int option_index);  // -1: the dropdown closed unchosen
std::string PutOnPageClipboardExpression(const std::string& text_utf8);
// The text menu's command (view/text_menu.h), on the field it was opened on;
// `paste_utf8` is the clipboard's text for "paste".
std::string EditExpression(const std::string& command, const std::string& paste_utf8);
// Evaluates, awaited and by value, to the image's {width, height, pixels}
// (base64 RGBA), or null.
std::string CursorPixelsExpression(const std::string& image_base64);
// Lets go of the pointer, where this frame's document holds it.
std::string ReleasePointerExpression();
// Ends the document's full screen, where it has one.
std::string ExitFullscreenExpression();

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_PAGE_SCRIPT_H_

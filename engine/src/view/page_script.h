// The script the engine runs in every frame of the player's page, in a world
// of its own (the page's scripts cannot see it): it reports what a windowed
// browser would show natively, the cursor under the mouse, a <select> that
// is about to open, the caret of the focused field, text the page copies;
// and it takes the engine's answers (the option chosen, text to paste).
#ifndef VELMORA_ENGINE_VIEW_PAGE_SCRIPT_H_
#define VELMORA_ENGINE_VIEW_PAGE_SCRIPT_H_

#include <string>

namespace engine {

inline constexpr char kViewWorld[] = "__velmora_view";
// Reports come through this binding as JSON objects with a "kind": "cursor",
// "select", "caret" or "copy".
inline constexpr char kViewBinding[] = "__velmoraView";

std::string ViewPageScript();

// Expressions for the view's world of a frame.
std::string ChooseOptionExpression(int option_index);  // -1: the dropdown closed unchosen
std::string PutOnPageClipboardExpression(const std::string& text_utf8);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_PAGE_SCRIPT_H_

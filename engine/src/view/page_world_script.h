// The script the engine runs in the page's own world, in every frame, before the page's scripts:
// what a browser's tab does for a page there and headless Chromium does not. Its
// navigator.clipboard.writeText asks the view's world (view/page_script.h), which lets the text
// through to the system clipboard only with the player's activation; and it keeps what the page
// plays (Web Audio and media elements) so that the engine can silence it while the player hides
// the game, and then bring back exactly what it silenced.
//
// A page sees the script's doing (its writeText is not the browser's, a silenced element reads
// muted) and can undo it for itself (a sound started from a frame of its own); it silences what
// pages do by themselves, and keeps nothing from them.
#ifndef VELMORA_ENGINE_VIEW_PAGE_WORLD_SCRIPT_H_
#define VELMORA_ENGINE_VIEW_PAGE_WORLD_SCRIPT_H_

#include <string>

namespace engine {

// The event by which writeText asks the view's world; its detail is the text, and the view's
// world cancels it to take the text.
inline constexpr char kClipboardWriteEvent[] = "__velmoraclipboardwrite";
// `script` with its CLIPBOARD_WRITE_EVENT (once) standing for that event's name.
std::string NamingClipboardWriteEvent(std::string script);

std::string PageWorldScript();

// Silences the frame's sound, or brings back what it silenced.
std::string SilenceExpression(bool silent);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_PAGE_WORLD_SCRIPT_H_

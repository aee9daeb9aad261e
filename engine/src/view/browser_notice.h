// The words a browser's window shows when there is no browser to show. Pure.
#ifndef VELMORA_ENGINE_VIEW_BROWSER_NOTICE_H_
#define VELMORA_ENGINE_VIEW_BROWSER_NOTICE_H_

#include <string>

namespace engine {

// `problem`: what went wrong, in a sentence ("No web browser was found.").
std::wstring MissingBrowserNotice(const std::wstring& problem, bool under_wine);
// For a browser that ran and then went away; the window offers to start it
// again.
std::wstring StoppedBrowserNotice(const std::wstring& problem);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_BROWSER_NOTICE_H_

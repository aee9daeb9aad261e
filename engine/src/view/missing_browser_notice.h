// The words a browser's window shows when there is no browser to show. Pure.
#ifndef VELMORA_ENGINE_VIEW_MISSING_BROWSER_NOTICE_H_
#define VELMORA_ENGINE_VIEW_MISSING_BROWSER_NOTICE_H_

#include <string>

namespace engine {

// `problem`: what went wrong, in a sentence ("No web browser was found.").
std::wstring MissingBrowserNotice(const std::wstring& problem, bool under_wine);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_MISSING_BROWSER_NOTICE_H_

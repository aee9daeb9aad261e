// The words a browser's window shows when there is no browser to show. Pure.
#ifndef VELMORA_ENGINE_VIEW_BROWSER_NOTICE_H_
#define VELMORA_ENGINE_VIEW_BROWSER_NOTICE_H_

#include <string>
#include <vector>

namespace engine {

// `problem`: what went wrong, in a sentence ("No web browser was found.");
// `searched`: the places looked in (launch/browser_discovery.h SearchedPlaces),
// listed when there are any.
std::wstring MissingBrowserNotice(const std::wstring& problem, bool under_wine,
                                  const std::vector<std::wstring>& searched = {});
// For a browser that ran and then went away; the window offers to start it
// again.
std::wstring StoppedBrowserNotice(const std::wstring& problem);
// For a browser that was found but did not come up (`problem` says how); the
// window offers to try again.
std::wstring FailedStartNotice(const std::wstring& problem);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_BROWSER_NOTICE_H_

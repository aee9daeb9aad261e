// What the player is asked and told about a download: whether to keep a file
// that runs code when opened, and, in the window that asked for it, that a
// file was saved (with a button that opens its folder) or could not be.
// Window thread; the words are pure.
#ifndef VELMORA_ENGINE_VIEW_DOWNLOAD_PROMPTS_H_
#define VELMORA_ENGINE_VIEW_DOWNLOAD_PROMPTS_H_

#include <windows.h>

#include <string>

namespace engine {

// The notice's controls, for whoever drives it.
inline constexpr wchar_t kDownloadNoticeClass[] = L"VelmoraDownloadNotice";
inline constexpr int kDownloadNoticeTextId = 100;
inline constexpr int kDownloadNoticeOpenId = 101;
inline constexpr int kDownloadNoticeCloseId = 102;

std::wstring KeepDownloadQuestion(const std::wstring& name, const std::string& url);
std::wstring SavedDownloadNotice(const std::wstring& name);
std::wstring FailedDownloadNotice(const std::wstring& name);

// True when the player keeps the file; Enter and closing the window say no.
bool AskToKeepDownload(HWND page_window, const std::wstring& name, const std::string& url);

// A bar along the bottom of the page's window, in place of the one before:
// `text`, the button that opens `file`'s folder when there is a file, and one
// that closes the bar.
void ShowDownloadNotice(HWND page_window, const std::wstring& text, const std::wstring& file);
// Keeps the bar along the bottom after the page's window changed size.
void PlaceDownloadNotice(HWND page_window);

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_DOWNLOAD_PROMPTS_H_

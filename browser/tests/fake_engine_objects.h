/*
 * In-memory versions of the CEF browser, host, frame and request that record calls instead of
 * running an engine. A FakeBrowserForTesting creates its own host and frame and hands them out
 * through the CEF interfaces, while Host() and Frame() give tests the concrete types with their
 * public records. Tests set what a frame reports, pass the objects to the code under test, then
 * read the recorded loads, hides, close requests and notices. Lifetimes follow CEF reference
 * counting.
 */
#pragma once

// Test doubles for the engine objects the client handler touches. Each keeps just enough state for
// the tests to see what the handler did; every other method is inert.

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_request.h"

// Loading only adds to the records: the address GetURL reports stays as the test set it, and no
// load callback follows.
class FakeFrameForTesting : public CefFrame {
 public:
  struct StringLoad {
    std::wstring html;
    std::wstring url;
  };
  // Both lists grow in call order, but separately, so they don't show how string loads and URL
  // loads were interleaved.
  std::vector<StringLoad> stringLoads;
  std::vector<std::wstring> urlLoads;
  // What the frame tells of itself: the top frame by default, showing nothing yet.
  bool isMain = true;
  std::wstring url;
  CefRefPtr<CefFrame> parent;

  // The parameter hides the member of the same name, which stays unchanged.
  void LoadURL(const CefString& url) override { urlLoads.push_back(url.ToWString()); }
  void LoadString(const CefString& html, const CefString& url) override {
    stringLoads.push_back({html.ToWString(), url.ToWString()});
  }

  bool IsValid() override { return true; }
  void Undo() override {}
  void Redo() override {}
  void Cut() override {}
  void Copy() override {}
  void Paste() override {}
  void Delete() override {}
  void SelectAll() override {}
  void LoadRequest(CefRefPtr<CefRequest>) override {}
  void ExecuteJavaScript(const CefString&, const CefString&, int) override {}
  bool IsMain() override { return isMain; }
  bool IsFocused() override { return false; }
  CefString GetName() override { return {}; }
  // The same for every fake frame, so frames can't be told apart by identifier.
  int64 GetIdentifier() override { return 1; }
  CefRefPtr<CefFrame> GetParent() override { return parent; }
  CefString GetURL() override { return url; }
  // The browser holds a counted reference to its frame; one held in return would form a cycle, and
  // neither would be deleted.
  CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }

  // Supplies the AddRef and Release that CefRefPtr calls. The last Release deletes the object, so
  // it must be created with new, never on the stack.
  IMPLEMENT_REFCOUNTING(FakeFrameForTesting);
};

class FakeBrowserHostForTesting : public CefBrowserHost {
 public:
  // The window stays the caller's: it is only reported back by GetWindowHandle and is not
  // destroyed with the host.
  explicit FakeBrowserHostForTesting(HWND hWnd) : m_hWnd(hWnd) {}
  int closeRequests = 0;
  // Each WasHidden argument, in order.
  std::vector<bool> hiddenCalls;
  // The notice shown last, and what a click on it would run.
  std::wstring noticeText, noticeButton;
  CefRefPtr<CefTask> noticeClick;

  CefWindowHandle GetWindowHandle() override { return m_hWnd; }
  // Forced or not, a request is only counted. No close callback follows, so a test that needs one
  // must call the handler itself.
  void CloseBrowser(bool) override { ++closeRequests; }

  CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }
  void SetFocus(bool) override {}
  void SetWindowVisibility(bool) override {}
  CefWindowHandle GetOpenerWindowHandle() override { return nullptr; }
  CefRefPtr<CefClient> GetClient() override { return nullptr; }
  CefRefPtr<CefRequestContext> GetRequestContext() override { return nullptr; }
  double GetZoomLevel() override { return 0; }
  void SetZoomLevel(double) override {}
  void WasResized() override {}
  void WasHidden(bool hidden) override { hiddenCalls.push_back(hidden); }
  void NotifyMoveOrResizeStarted() override {}
  // A later notice replaces the earlier one. The task is kept but not run; the reference held here
  // keeps it, and whatever it refers to, alive until another notice or the end of the host.
  void ShowNotice(const CefString& text, const CefString& button,
                  CefRefPtr<CefTask> onClick) override {
    noticeText = text.ToWString();
    noticeButton = button.ToWString();
    noticeClick = onClick;
  }

 private:
  HWND m_hWnd;
  IMPLEMENT_REFCOUNTING(FakeBrowserHostForTesting);
};

// A browser with an identity of its own, a main frame and a host whose window is `hWnd`. Counts
// live instances so tests can see every reference released.
class FakeBrowserForTesting : public CefBrowser {
 public:
  // One count for the whole program, so an instance leaked by one test still shows in the next. It
  // is atomic because the last reference may be released on another thread.
  static inline std::atomic<int> liveCount{0};

  explicit FakeBrowserForTesting(int id, HWND hWnd = nullptr)
      : m_id(id), m_host(new FakeBrowserHostForTesting(hWnd)), m_frame(new FakeFrameForTesting) {
    ++liveCount;
  }
  ~FakeBrowserForTesting() override { --liveCount; }

  // The references from Host() and Frame() are valid only while the browser, or another CefRefPtr,
  // keeps the object alive.
  FakeBrowserHostForTesting& Host() { return *m_host; }
  FakeFrameForTesting& Frame() { return *m_frame; }

  CefRefPtr<CefBrowserHost> GetHost() override { return m_host.get(); }
  int GetIdentifier() override { return m_id; }
  // Identity is the number, not the object: two fakes made with id 1 are the same browser. A null
  // browser matches none.
  bool IsSame(CefRefPtr<CefBrowser> that) override { return that && that->GetIdentifier() == m_id; }
  CefRefPtr<CefFrame> GetMainFrame() override { return m_frame.get(); }

  bool CanGoBack() override { return false; }
  void GoBack() override {}
  bool CanGoForward() override { return false; }
  void GoForward() override {}
  bool IsLoading() override { return false; }
  void Reload() override {}
  void ReloadIgnoreCache() override {}
  void StopLoad() override {}
  bool IsPopup() override { return false; }
  bool HasDocument() override { return true; }
  CefRefPtr<CefFrame> GetFocusedFrame() override { return m_frame.get(); }
  // Lookups by identifier or name find nothing, although GetFrameCount says 1; the frame is
  // reached through GetMainFrame or GetFocusedFrame.
  CefRefPtr<CefFrame> GetFrame(int64) override { return nullptr; }
  CefRefPtr<CefFrame> GetFrame(const CefString&) override { return nullptr; }
  size_t GetFrameCount() override { return 1; }
  void GetFrameIdentifiers(std::vector<int64>&) override {}
  void GetFrameNames(std::vector<CefString>&) override {}
  bool SendProcessMessage(CefProcessId, CefRefPtr<CefProcessMessage>) override { return false; }

 private:
  int m_id;
  CefRefPtr<FakeBrowserHostForTesting> m_host;
  CefRefPtr<FakeFrameForTesting> m_frame;
  IMPLEMENT_REFCOUNTING(FakeBrowserForTesting);
};

// A read-only GET for a main frame, reached by a link. Only the address varies, and the setters
// leave it alone.
class FakeRequestForTesting : public CefRequest {
 public:
  explicit FakeRequestForTesting(std::wstring url) : m_url(std::move(url)) {}

  CefString GetURL() override { return m_url; }

  bool IsReadOnly() override { return true; }
  void SetURL(const CefString&) override {}
  CefString GetMethod() override { return L"GET"; }
  void SetMethod(const CefString&) override {}
  void GetHeaderMap(HeaderMap&) override {}
  void SetHeaderMap(const HeaderMap&) override {}
  int GetFlags() override { return 0; }
  void SetFlags(int) override {}
  CefString GetFirstPartyForCookies() override { return {}; }
  void SetFirstPartyForCookies(const CefString&) override {}
  ResourceType GetResourceType() override { return RT_MAIN_FRAME; }
  TransitionType GetTransitionType() override { return TT_LINK; }
  uint64 GetIdentifier() override { return 1; }

 private:
  std::wstring m_url;
  IMPLEMENT_REFCOUNTING(FakeRequestForTesting);
};

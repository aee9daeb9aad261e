/*
 * Lets a test take the place of the window that receives WM_ENTER_GAME: the constructor ties the
 * object to a new window, WindowProc finds the object again from the window and stores the
 * address, and the test reads the list afterwards.
 */
#pragma once

// A hidden top-level window of the test's thread that records the enter-game messages it receives,
// copying the URL as the login window must, and leaves every posted message in its queue.

#include <windows.h>

#include <string>
#include <vector>

#include "base/client_messages.h"
#include "browser/main_window.h"

class RecordingWindowForTesting {
 public:
  RecordingWindowForTesting() {
    // Runs on the first construction only, since registering the same class name twice fails;
    // later windows reuse the atom.
    static const ATOM atom = [] {
      WNDCLASSW wc = {};
      wc.lpfnWndProc = WindowProc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"VelmoraRecordingWindow";
      return RegisterClassW(&wc);
    }();
    m_hWnd = CreateWindowExW(0, MAKEINTATOM(atom), L"recorder", WS_OVERLAPPED, 0, 0, 100, 100,
                             nullptr, nullptr, GetModuleHandleW(nullptr), this);
  }
  ~RecordingWindowForTesting() { DestroyWindow(m_hWnd); }
  // The window holds a raw pointer to this object, and a copy would destroy the same window twice.
  RecordingWindowForTesting(const RecordingWindowForTesting&) = delete;
  RecordingWindowForTesting& operator=(const RecordingWindowForTesting&) = delete;

  HWND Handle() const { return m_hWnd; }
  const std::vector<std::wstring>& EnterGameUrls() const { return m_enterGameUrls; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self =
        reinterpret_cast<RecordingWindowForTesting*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    // Null for messages that come before WM_NCCREATE has stored the pointer.
    if (self != nullptr && message == WM_ENTER_GAME) {
      self->m_enterGameUrls.emplace_back(reinterpret_cast<const wchar_t*>(lParam));
      return 0;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
  }

  HWND m_hWnd = nullptr;
  std::vector<std::wstring> m_enterGameUrls;
};

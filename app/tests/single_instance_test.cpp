/*
 * Checks how one process learns that it is the first client and how a later one finds and wakes
 * the running client. The tests play both sides in a single process: real windows with chosen
 * class, caption and visibility stand for the client, and this process's own id stands for the
 * running client's.
 */
#include "app/single_instance.h"

#include <gtest/gtest.h>

#include <string>

#include "base/client_messages.h"

namespace {

TEST(SingleInstanceTest, TheFirstHolderWinsUntilItEndsAndLeavesItsProcessId) {
  auto first = std::make_unique<SingleInstance>();
  EXPECT_TRUE(first->IsFirst());
  EXPECT_EQ(first->RunningClientProcessId(), GetCurrentProcessId());
  {
    const SingleInstance second;
    EXPECT_FALSE(second.IsFirst());
    EXPECT_EQ(second.RunningClientProcessId(), GetCurrentProcessId());
  }
  first.reset();
  EXPECT_TRUE(SingleInstance().IsFirst());
}

// A top-level window that looks like one of the client's windows to another process.
class LookalikeWindow {
 public:
  // A second window of the same class makes RegisterClassW fail, which does no harm: the class
  // registered earlier in this process serves again.
  LookalikeWindow(const wchar_t* className, const wchar_t* caption, DWORD style) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    m_hWnd = CreateWindowExW(0, className, caption, style, 100, 100, 300, 200, nullptr, nullptr,
                             wc.hInstance, nullptr);
  }
  ~LookalikeWindow() { DestroyWindow(m_hWnd); }
  HWND Handle() const { return m_hWnd; }

 private:
  HWND m_hWnd;
};

const DWORD kThisProcess = GetCurrentProcessId();

TEST(SingleInstanceTest, FindsOnlyAVisibleClientWindowOfTheRunningClient) {
  {
    // Each decoy differs from the real client window in one point: visibility, caption, then
    // class. All three are gone before the genuine one is created.
    LookalikeWindow hidden(L"XMLWnd", L"Velmora", WS_OVERLAPPEDWINDOW);
    LookalikeWindow loginBrowser(L"XMLWnd", L"LoginBrowser", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    LookalikeWindow otherProgram(L"OtherClass", L"Velmora", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EXPECT_EQ(FindVisibleClientWindow(kThisProcess), nullptr);
  }
  LookalikeWindow client(L"XMLWnd", L"Velmora", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_EQ(FindVisibleClientWindow(kThisProcess), client.Handle());
  // Windows process ids are multiples of four, so adding 4 gives a well-formed id that is not this
  // process's.
  EXPECT_EQ(FindVisibleClientWindow(kThisProcess + 4), nullptr) << "another process's window";
  EXPECT_EQ(FindVisibleClientWindow(0), nullptr) << "a client that had not yet left its id";
}

TEST(SingleInstanceTest, BringsAMinimisedClientBackToTheFront) {
  LookalikeWindow other(L"OtherClass", L"Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  LookalikeWindow client(L"XMLWnd", L"Velmora", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ShowWindow(client.Handle(), SW_MINIMIZE);
  // Another window takes the foreground first, so the final check cannot pass merely because the
  // client already had it.
  SetForegroundWindow(other.Handle());
  ASSERT_TRUE(IsIconic(client.Handle()));

  EXPECT_TRUE(BringClientToFront(kThisProcess));
  EXPECT_FALSE(IsIconic(client.Handle()));
  EXPECT_EQ(GetForegroundWindow(), client.Handle());
}

// Stands in for the game window hidden by the boss key: counts the requests to come back.
LRESULT CALLBACK CountShowRequests(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == ShowClientMessage()) {
    // A new window's user data is 0, so it can serve as the counter without any global state.
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, GetWindowLongPtrW(hWnd, GWLP_USERDATA) + 1);
    return 0;
  }
  return DefWindowProcW(hWnd, message, wParam, lParam);
}

TEST(SingleInstanceTest, WithNoVisibleWindowTheHiddenClientWindowsAreAskedToComeBack) {
  LookalikeWindow hiddenGame(L"XMLWnd", L"Velmora", WS_OVERLAPPEDWINDOW);
  // Replaces the procedure of this one window only; others of its class keep DefWindowProcW.
  SetWindowLongPtrW(hiddenGame.Handle(), GWLP_WNDPROC,
                    reinterpret_cast<LONG_PTR>(&CountShowRequests));
  LookalikeWindow otherProgram(L"OtherClass", L"Velmora", WS_OVERLAPPEDWINDOW);

  EXPECT_TRUE(BringClientToFront(kThisProcess));
  // The request is posted, so it waits in this thread's queue until it is dispatched here. The
  // count is read only after that.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  EXPECT_EQ(GetWindowLongPtrW(hiddenGame.Handle(), GWLP_USERDATA), 1);
  EXPECT_FALSE(BringClientToFront(kThisProcess + 4)) << "another process has no client window";
}

}  // namespace

/*
 * Builds and drives a real game window for the tests, with doubles around it. CreateGameWindow
 * points the toolkit at a skin, installs the recording shell and the hotkeys, creates the window
 * and gives it a plain child as the browser's host; RegisterBrowser then announces the fake
 * browser to the handler. Clicks and tray messages go in as window messages, and results are read
 * from window rectangles, the login recorder's count and the shell's recorded calls. TearDown
 * destroys the window before its object and restores the work area.
 */
#include "ui/tests/game_window_fixture.h"

#include <string>

using namespace DuiLib;

namespace {

// The shipped skins are in bin\skin of the build folder, the test skins beside the tests.
std::wstring SkinFolder(GameWindowTest::Skin skin) {
  const std::wstring tests = CPaintManagerUI::GetInstancePath().GetData();
  return skin == GameWindowTest::Skin::kShipped ? tests + L"..\\bin\\skin"
                                                : tests + L"game_skins\\without_caption";
}

// Left 7, top 9, 111 wide and 77 high, so right is 118 and bottom 86. BrowserIsDisplaced compares
// all four edges, so a layout that moves or resizes the browser shows up.
constexpr RECT kDisplacedBrowser{7, 9, 7 + 111, 9 + 77};

}  // namespace

RECT TestableFormGame::ControlRect(LPCTSTR name) const {
  const CControlUI* control = m_PaintManager.FindControl(name);
  // A name that is not found gives an empty rectangle, which Click reports as a missing control.
  return control ? control->GetPos() : RECT{};
}

void ClickAt(HWND window, const RECT& controlRect) {
  // Aims at the middle: a control from 10 to 30 across is clicked at 20. The coordinates are
  // relative to the client area of `window`.
  const LPARAM at = MAKELPARAM((controlRect.left + controlRect.right) / 2,
                               (controlRect.top + controlRect.bottom) / 2);
  // Sent, not posted: each message has been handled when the call returns, though anything the
  // handlers post still needs pumping.
  SendMessageW(window, WM_MOUSEMOVE, 0, at);
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(window, WM_LBUTTONUP, 0, at);
}

bool ClickUntilZoomed(HWND window, const std::function<void()>& click) {
  WINDOWPLACEMENT normal{};
  // GetWindowPlacement needs the length filled in first. The placement is taken once, before any
  // click, so every retry starts from the same normal size.
  normal.length = sizeof(normal);
  GetWindowPlacement(window, &normal);
  for (int attempt = 0; attempt < 20; ++attempt) {
    click();
    PumpFor(250);
    if (IsZoomed(window)) return true;
    // Undone by the manager's late map, which leaves the maximised size behind.
    SetWindowPlacement(window, &normal);
    PumpFor(50);
  }
  return false;
}

// The filter takes one message kind and leaves the others queued. PeekMessageW also matches
// messages for child windows of `window`, so those are counted too.
int TakePosted(HWND window, UINT message) {
  int count = 0;
  MSG msg;
  while (PeekMessageW(&msg, window, message, message, PM_REMOVE)) ++count;
  return count;
}

RECT WindowRectOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

RECT ChildRectOf(HWND child) {
  RECT r = WindowRectOf(child);
  // Both corners are converted in one call, as two consecutive points.
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

RECT ClientRectOf(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return r;
}

LoginRecorder::LoginRecorder() {
  // A window class can be registered only once per process under one name, so the first recorder
  // registers it and later ones reuse the atom.
  static const ATOM atom = [] {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VelmoraLoginRecorder";
    return RegisterClassW(&wc);
  }();
  m_hWnd = CreateWindowExW(0, MAKEINTATOM(atom), L"login", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                           nullptr, GetModuleHandleW(nullptr), this);
}

LoginRecorder::~LoginRecorder() { DestroyWindow(m_hWnd); }

LRESULT CALLBACK LoginRecorder::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The recorder's pointer comes in through CreateWindowExW's last argument and is stored here.
  // Messages that arrive earlier, such as WM_GETMINMAXINFO, find a null `self` and get the default
  // handling.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<LoginRecorder*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  if (self && message == WM_SHOW_LOGIN) {
    ++self->m_nShowLogin;
    return 0;
  }
  return DefWindowProcW(hWnd, message, wParam, lParam);
}

RecordingShell* RecordingShell::s_current = nullptr;

// Notify is a plain callback with no context argument, so it reaches the instance through this
// pointer. Two shells must not overlap: the second takes over the calls, and the end of either
// clears the pointer.
RecordingShell::RecordingShell() { s_current = this; }
RecordingShell::~RecordingShell() { s_current = nullptr; }

BOOL WINAPI RecordingShell::Notify(DWORD message, PNOTIFYICONDATAW data) {
  RecordingShell& shell = *s_current;
  // Recorded before the outcome is decided, so CountOf includes refused calls. The structure is
  // copied, so later changes by the caller do not alter the record.
  shell.calls.push_back({message, *data});
  const auto icon = std::make_pair(data->hWnd, data->uID);
  switch (message) {
    case NIM_ADD:
      // Adding an icon that is already present fails, as does any add while refuseAdd is set;
      // neither changes the set.
      if (shell.refuseAdd || shell.icons.count(icon)) return FALSE;
      shell.icons.insert(icon);
      return TRUE;
    case NIM_DELETE:
      return shell.icons.erase(icon) ? TRUE : FALSE;
    default:
      // Other messages are recorded but report failure.
      return FALSE;
  }
}

int RecordingShell::CountOf(DWORD message) const {
  int count = 0;
  for (const Call& call : calls) count += call.message == message;
  return count;
}

void GameWindowTest::SetUp() {
  CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &m_workArea, 0);
  // Kept apart from m_workArea, which UseWorkArea changes, so that TearDown knows what to restore.
  m_systemWorkArea = m_workArea;
  m_screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void GameWindowTest::TearDown() {
  // A test may have closed the window already or never created it. The object is released only
  // after the pump, so messages still queued can run while it exists.
  if (m_game && IsWindow(GameHwnd())) DestroyWindow(GameHwnd());
  PumpMessages();
  m_game.reset();
  if (!(m_workArea == m_systemWorkArea)) UseWorkArea(m_systemWorkArea);
}

void GameWindowTest::UseWorkArea(const RECT& workArea) {
  // Without SPIF_UPDATEINIFILE or SPIF_SENDCHANGE nothing is stored or broadcast: Wine keeps the
  // work area per process, so tests running beside this one still see the real one.
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, const_cast<RECT*>(&workArea), 0));
  m_workArea = workArea;
}

void GameWindowTest::CreateGameWindow(Skin skin) {
  CPaintManagerUI::SetResourcePath(SkinFolder(skin).c_str());
  m_game = std::make_unique<TestableFormGame>();
  // The shell and hotkey seams are set before the window is created, so creation already uses
  // them.
  m_game->SetTrayNotifyFunctionForTesting(&RecordingShell::Notify);
  m_game->SetHotkeysForTesting(m_hotkeys);
  // The order the login window follows.
  m_game->CreateGameWindow(m_login.Handle(), kGameUrl);
  m_game->m_hLoginWnd = m_login.Handle();
  ASSERT_TRUE(IsWindow(GameHwnd()));
  // Where the engine creates the browser's window, as the game window asks it to.
  m_hBrowser =
      CreateWindowExW(0, L"STATIC", L"browser",
                      WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE, 0, 0,
                      600, 380, GameHwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(m_hBrowser);
  PumpMessages();
}

void GameWindowTest::RegisterBrowser() {
  // The engine calls this on its UI thread; the registry is built to be read from another.
  m_browser = new FakeBrowserForTesting(1, m_hBrowser);
  // Needs CreateGameWindow first, for both the handler and the browser's host window.
  m_game->GetHandlerForTesting()->OnAfterCreated(m_browser.get());
}

void GameWindowTest::LetPageGo() {
  // False from DoClose lets the close go ahead. WM_CLOSE is only posted, so the test must pump
  // messages before looking at the result.
  EXPECT_FALSE(m_game->GetHandlerForTesting()->DoClose(m_browser.get()));
  PostMessageW(GameHwnd(), WM_CLOSE, 0, 0);
}

void GameWindowTest::DisplaceBrowser() {
  MoveWindow(m_hBrowser, kDisplacedBrowser.left, kDisplacedBrowser.top,
             RectWidth(kDisplacedBrowser), RectHeight(kDisplacedBrowser), TRUE);
}

bool GameWindowTest::BrowserIsDisplaced() const {
  return ChildRectOf(m_hBrowser) == kDisplacedBrowser;
}

RECT GameWindowTest::ExpectedBrowserRect() const {
  return BrowserRect(ClientRectOf(GameHwnd()), TestRunDpi());
}

void GameWindowTest::Click(LPCTSTR controlName) {
  const RECT rect = m_game->ControlRect(controlName);
  ASSERT_GT(RectWidth(rect), 0) << "no control "
                                << testing::PrintToString(std::wstring(controlName));
  ClickAt(GameHwnd(), rect);
}

void GameWindowTest::TrayNotify(UINT mouseMessage) {
  // The icon id travels in wParam and the mouse message in lParam.
  SendMessageW(GameHwnd(), WM_TRAY_NOTIFY, TrayIcon::kIconId, mouseMessage);
  PumpMessages();
}

void GameWindowWithBrowserTest::SetUp() {
  GameWindowTest::SetUp();
  CreateGameWindow();
  RegisterBrowser();
  PumpMessages();
}

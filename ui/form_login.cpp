#include "ui/form_login.h"

#include <algorithm>

#include "base/client_messages.h"
#include "ui/engine_shutdown.h"
#include "ui/form_game.h"
#include "ui/form_login_browser.h"
#include "ui/skin_files.h"

namespace {

// A few seconds: the game window shows about a tenth of a second after the game address.
constexpr DWORD kGameWindowBoundMs = 5000;

}  // namespace

DUI_BEGIN_MESSAGE_MAP(CDuiFormLogin, DuiLib::CNotifyPump)
DUI_ON_MSGTYPE(DuiLib::DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

CDuiFormLogin::CDuiFormLogin() : CXMLWnd(kLoginSkin) {}

// The native windows are gone by now: the login browser and the game windows are owned by the
// login window and were destroyed with it.
CDuiFormLogin::~CDuiFormLogin() = default;

void CDuiFormLogin::InitWindow() {
  CenterWindow();
  RECT rc{};
  GetWindowRect(GetHWND(), &rc);
  m_pLoginBrowser = std::make_unique<CDuiFormLoginBrowser>();
  m_pLoginBrowser->Create(GetHWND(), L"LoginBrowser", WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                          WS_EX_WINDOWEDGE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, nullptr);
  m_pLoginBrowser->FollowLoginWindow(rc.left, rc.top, m_PaintManager.GetDpi());
  m_pLoginBrowser->ShowWindow(true, true);
  ReadGameSkinsAhead();
}

LRESULT CDuiFormLogin::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WindowImplBase::HandleMessage(uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_MOVE:
      FollowMove();
      break;
    case WM_ACTIVATE:
      // Shown, or come back to from another window: the login page has the keyboard, as the page
      // of a browser's window does. A click in this window is for its own buttons.
      if (LOWORD(wParam) == WA_ACTIVE && m_pLoginBrowser)
        ::PostMessageW(m_pLoginBrowser->GetHWND(), WM_GIVE_PAGE_KEYBOARD, 0, 0);
      break;
    case WM_SHOW_LOGIN:
      ShowLogin();
      break;
    case WM_ENTER_GAME:
      EnterGame(reinterpret_cast<const wchar_t*>(lParam));
      break;
  }
  return result;
}

void CDuiFormLogin::OnClick(DuiLib::TNotifyUI& msg) {
  if (msg.pSender != nullptr && msg.pSender->GetName() == L"closebtn") EndRun();
  WindowImplBase::OnClick(msg);
}

void CDuiFormLogin::FollowMove() {
  // The rectangle, not WM_MOVE's client-area origin: the offset is from the window's corner.
  if (!m_pLoginBrowser) return;
  RECT rc{};
  GetWindowRect(GetHWND(), &rc);
  m_pLoginBrowser->FollowLoginWindow(rc.left, rc.top, m_PaintManager.GetDpi());
}

void CDuiFormLogin::ShowLogin() {
  // Posted by the game window as it closes, and again by any close that follows, so this must be
  // harmless when no game window is in use.
  if (m_pGameWnd) {
    m_bBackFromGame = true;
    m_droppedGameWnds.push_back(std::move(m_pGameWnd));
  }
  ShowWindow(true, true);
  if (m_pLoginBrowser) {
    m_pLoginBrowser->ShowWindow(true, true);
    m_pLoginBrowser->OpenLoginPage();
  }
  FreeClosedGameWindows();
  ReadGameSkinsAhead();
}

void CDuiFormLogin::EnterGame(const wchar_t* url) {
  // The sender's string lives only until this handler returns.
  const std::wstring gameUrl = url != nullptr ? url : L"";
  if (!m_pGameWnd && AsksBeforeEntering()) {
    m_pLoginBrowser->OfferToPlay(gameUrl);
    return;
  }
  ShowWindow(false, true);
  if (m_pLoginBrowser) m_pLoginBrowser->ShowWindow(false, true);
  FreeClosedGameWindows();
  // Markers that follow while in game (a game page may reach one many times a second) change
  // nothing.
  if (m_pGameWnd) return;
  velmora::ShowWatch watch("ui", "the game window", "the login window took the game address",
                           kGameWindowBoundMs);
  watch.Step("closing the login page");
  if (m_pLoginBrowser) m_pLoginBrowser->CloseLoginPage();
  OpenGameWindow(gameUrl, watch);
}

bool CDuiFormLogin::AsksBeforeEntering() const noexcept {
  // A portal that sends a signed-in player on to the game would otherwise bring back, by itself,
  // the game the player has just closed. At start a remembered session goes straight in.
  return m_bBackFromGame && m_pLoginBrowser && !m_pLoginBrowser->PlayerActedSinceOpened();
}

void CDuiFormLogin::OpenGameWindow(const std::wstring& url, velmora::ShowWatch& watch) {
  // Whatever is still being read is waited for rather than read a second time.
  watch.Step("waiting for the game skins read ahead");
  m_gameSkinsReadAhead.reset();
  // Kept even if its native window fails: no second game window until WM_SHOW_LOGIN.
  watch.Step("making the game window");
  m_pGameWnd = std::make_unique<CDuiFormGame>();
  m_pGameWnd->CreateGameWindow(GetHWND(), url);
  m_pGameWnd->m_hLoginWnd = GetHWND();
  if (IsWindowVisible(m_pGameWnd->GetHWND())) watch.Shown();
}

void CDuiFormLogin::FreeClosedGameWindows() {
  std::erase_if(m_droppedGameWnds,
                [](const std::unique_ptr<CDuiFormGame>& game) { return game->IsClosed(); });
}

void CDuiFormLogin::ReadGameSkinsAhead() {
  if (m_pGameWnd || m_gameSkinsReadAhead) return;
  // At the login window's DPI: the game window opens on the same screen.
  m_gameSkinsReadAhead = std::make_unique<DuiLib::CSkinReadAhead>(
      std::vector<std::wstring>{kGameSkin, kFullScreenBarSkin}, m_PaintManager.GetDpi());
}

void CDuiFormLogin::EndRun() {
  // Gone from the screen at once: the engine's end, in which the browser writes the profile, takes
  // a moment more.
  ShowWindow(false, false);
  if (m_pLoginBrowser) m_pLoginBrowser->ShowWindow(false, false);
  // Close the game window first, so that its browser goes down before the engine does.
  if (m_pGameWnd && !m_pGameWnd->IsClosed()) DestroyWindow(m_pGameWnd->GetHWND());
  ShutdownEngineOnce();
  PostQuitMessage(0);
}

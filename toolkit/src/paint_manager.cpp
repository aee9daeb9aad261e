#include "duilib/paint_manager.h"

#include <windowsx.h>

#include <algorithm>

#include "base/log.h"
#include "image_loader.h"
#include "read_ahead_store.h"
#include "render.h"
#include "tool_tip.h"

namespace DuiLib {
namespace {

// Every paint manager with a window, for TranslateMessage. Main thread only.
std::vector<CPaintManagerUI*>& LiveManagers() {
  static std::vector<CPaintManagerUI*> managers;
  return managers;
}

template <typename T>
bool AddOnce(std::vector<T*>& items, T* item) {
  if (!item || std::find(items.begin(), items.end(), item) != items.end()) return false;
  items.push_back(item);
  return true;
}

template <typename T>
bool Remove(std::vector<T*>& items, T* item) {
  const auto it = std::find(items.begin(), items.end(), item);
  if (it == items.end()) return false;
  items.erase(it);
  return true;
}

HFONT MakeFont(LPCTSTR face, int height, bool bold, bool italic) {
  return ::CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

POINT PointFrom(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// The window's client area drawn into a bitmap first and copied in one go, so
// that no half-painted state ever reaches the screen.
class BackBuffer {
 public:
  BackBuffer(HDC hDC, SIZE size)
      : m_hDC(::CreateCompatibleDC(hDC)),
        m_bitmap(::CreateCompatibleBitmap(hDC, size.cx, size.cy)) {
    m_old = ::SelectObject(m_hDC.get(), m_bitmap.get());
  }
  ~BackBuffer() { ::SelectObject(m_hDC.get(), m_old); }
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;
  HDC get() const { return m_hDC.get(); }
  bool valid() const { return m_hDC && m_bitmap; }

 private:
  // Declared in this order, so that the bitmap goes before its DC, once deselected.
  velmora::UniqueMemoryDc m_hDC;
  velmora::GdiObject<HBITMAP> m_bitmap;
  HGDIOBJ m_old = nullptr;
};

// The first filter that handles the message ends the walk. A copy is walked, so that a filter may
// add or remove filters while it runs.
bool RunMessageFilters(std::vector<IMessageFilterUI*> filters, UINT uMsg, WPARAM wParam,
                       LPARAM lParam, LRESULT& lRes) {
  for (IMessageFilterUI* filter : filters) {
    bool bHandled = false;
    const LRESULT result = filter->MessageHandler(uMsg, wParam, lParam, bHandled);
    if (bHandled) {
      lRes = result;
      return true;
    }
  }
  return false;
}

}  // namespace

CDuiString CPaintManagerUI::s_strResourcePath;
HINSTANCE CPaintManagerUI::s_hInstance = nullptr;

CPaintManagerUI::CPaintManagerUI() { CreateFonts(); }

CPaintManagerUI::~CPaintManagerUI() { Reset(); }

void CPaintManagerUI::SetInstance(HINSTANCE hInst) { s_hInstance = hInst; }

HINSTANCE CPaintManagerUI::GetInstance() { return s_hInstance; }

CDuiString CPaintManagerUI::GetInstancePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(s_hInstance, path.data(), path.size());
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  path.resize(path.find_last_of(L"\\/") + 1);
  return path;
}

void CPaintManagerUI::SetResourcePath(LPCTSTR pStrPath) {
  std::wstring path = pStrPath ? pStrPath : L"";
  if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
  s_strResourcePath = path;
}

const CDuiString& CPaintManagerUI::GetResourcePath() { return s_strResourcePath; }

void CPaintManagerUI::MessageLoop() {
  MSG msg = {};
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!TranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

bool CPaintManagerUI::TranslateMessage(const MSG* pMsg) {
  // A copy: a filter may destroy a window and with it its manager's entry.
  const std::vector<CPaintManagerUI*> managers = LiveManagers();
  for (CPaintManagerUI* manager : managers) {
    const HWND hWnd = manager->m_hWndPaint;
    if (pMsg->hwnd != hWnd && !::IsChild(hWnd, pMsg->hwnd)) continue;
    LRESULT lRes = 0;
    if (manager->PreMessageHandler(pMsg->message, pMsg->wParam, pMsg->lParam, lRes)) return true;
  }
  return false;
}

void CPaintManagerUI::Init(HWND hWnd) {
  m_hWndPaint = hWnd;
  AddOnce(LiveManagers(), this);
  SetDpi(velmora::WindowDpi(hWnd));
}

void CPaintManagerUI::SetDpi(UINT dpi) {
  if (dpi == 0 || dpi == m_uDpi) return;
  m_uDpi = dpi;
  CreateFonts();
  m_glyphFonts.clear();
  // Chosen again for the new scale: a double-size variant may now suit, or no longer.
  m_images.clear();
  UpdateLayout();
}

void CPaintManagerUI::CreateFonts() {
  const auto create = [this](SkinFontFace& face) {
    face.font.reset(MakeFont(face.face.c_str(), Scale(face.size), face.bold, face.italic));
  };
  for (auto& [id, face] : m_fonts) create(face);
  create(m_fallbackFont);
}

void CPaintManagerUI::Reset() {
  Remove(LiveManagers(), this);
  ++m_uTreeGeneration;
  m_pEventHover = nullptr;
  m_pEventClick = nullptr;
  m_bMouseTracking = false;
  m_pRoot.reset();
  m_pToolTip.reset();
  m_fonts.clear();
  m_iDefaultFont = -1;
  m_glyphFonts.clear();
  m_images.clear();
  m_aNotifiers.clear();
  m_aPreMessageFilters.clear();
  m_aMessageFilters.clear();
  m_hWndPaint = nullptr;
}

void CPaintManagerUI::AttachDialog(std::unique_ptr<CControlUI> pRoot) {
  ++m_uTreeGeneration;
  m_pEventHover = nullptr;
  m_pEventClick = nullptr;
  m_pRoot = std::move(pRoot);
  if (m_pRoot) m_pRoot->SetManager(this, nullptr);
  UpdateLayout();
}

CControlUI* CPaintManagerUI::FindControl(LPCTSTR pstrName) const {
  return m_pRoot ? m_pRoot->FindControlByName(pstrName) : nullptr;
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
  return m_pRoot ? m_pRoot->FindControlAt(pt) : nullptr;
}

CControlUI* CPaintManagerUI::FindMouseTarget(POINT pt) const {
  CControlUI* control = FindControl(pt);
  while (control && !control->TakesMouse()) control = control->GetParent();
  return control;
}

void CPaintManagerUI::SetInitSize(int cx, int cy) {
  m_szInitWindowSize = {cx, cy};
  if (m_hWndPaint) {
    const SIZE size = GetInitSize();
    ::SetWindowPos(m_hWndPaint, nullptr, 0, 0, size.cx, size.cy,
                   SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
  }
}

void CPaintManagerUI::AddFont(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bItalic,
                              bool bDefault) {
  SkinFontFace& face = m_fonts[id];
  face = {pStrFontName, nSize, bBold, bItalic, {}};
  face.font.reset(MakeFont(pStrFontName, Scale(nSize), bBold, bItalic));
  if (bDefault) m_iDefaultFont = id;
}

HFONT CPaintManagerUI::GetFont(int id) const {
  for (const int candidate : {id, m_iDefaultFont}) {
    const auto it = m_fonts.find(candidate);
    if (it != m_fonts.end() && it->second.font) return it->second.font.get();
  }
  return m_fallbackFont.font.get();
}

HFONT CPaintManagerUI::GetGlyphFont(int height) {
  // Caption glyphs look right at about two fifths of the button's height.
  const int glyphHeight = std::max(6, height * 2 / 5);
  auto& font = m_glyphFonts[glyphHeight];
  if (!font) font.reset(MakeFont(L"Marlett", glyphHeight, false, false));
  return font.get();
}

const SkinImage* CPaintManagerUI::GetImage(const CDuiString& name) {
  const auto found = m_images.find(name.str());
  if (found != m_images.end()) return found->second.get();
  const std::wstring folder = (s_strResourcePath + m_sImageFolder).str();
  std::unique_ptr<SkinImage> image;
  for (const std::wstring& file : ImageFilesFor(name.str(), m_uDpi)) {
    image = read_ahead::TakeImage(folder + file);
    if (!image) image = LoadImageFile(folder + file);
    if (image) break;
  }
  if (!image) {
    velmora::Log("skin", L"image " + folder + name.str() +
                             L" is missing or unreadable; it is drawn as nothing");
  }
  return m_images.emplace(name.str(), std::move(image)).first->second.get();
}

void CPaintManagerUI::Invalidate(const RECT& rcItem) {
  if (m_hWndPaint) ::InvalidateRect(m_hWndPaint, &rcItem, FALSE);
}

void CPaintManagerUI::UpdateLayout() {
  if (!m_pRoot || !m_hWndPaint) return;
  RECT rcClient;
  ::GetClientRect(m_hWndPaint, &rcClient);
  m_pRoot->SetPos(rcClient, false);
  ::InvalidateRect(m_hWndPaint, nullptr, FALSE);
}

bool CPaintManagerUI::AddNotifier(INotifyUI* pNotifier) { return AddOnce(m_aNotifiers, pNotifier); }
bool CPaintManagerUI::RemoveNotifier(INotifyUI* pNotifier) {
  return Remove(m_aNotifiers, pNotifier);
}
bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* pFilter) {
  return AddOnce(m_aPreMessageFilters, pFilter);
}
bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* pFilter) {
  return Remove(m_aPreMessageFilters, pFilter);
}
bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* pFilter) {
  return AddOnce(m_aMessageFilters, pFilter);
}
bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* pFilter) {
  return Remove(m_aMessageFilters, pFilter);
}

void CPaintManagerUI::SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam,
                                 LPARAM lParam) {
  TNotifyUI msg;
  msg.sType = pstrMessage;
  msg.pSender = pControl;
  msg.dwTimestamp = ::GetTickCount();
  msg.ptMouse = m_ptLastMouse;
  msg.wParam = wParam;
  msg.lParam = lParam;
  // A copy, and a check after each call: a notifier may close the window.
  const unsigned generation = m_uTreeGeneration;
  const std::vector<INotifyUI*> notifiers = m_aNotifiers;
  for (INotifyUI* notifier : notifiers) {
    notifier->Notify(msg);
    if (generation != m_uTreeGeneration) return;
  }
}

bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
  return RunMessageFilters(m_aPreMessageFilters, uMsg, wParam, lParam, lRes);
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
  if (!m_hWndPaint) return false;
  if (RunMessageFilters(m_aMessageFilters, uMsg, wParam, lParam, lRes)) return true;
  switch (uMsg) {
    case WM_PAINT:
      Paint();
      lRes = 0;
      return true;
    case WM_PRINTCLIENT: {
      RECT rcClient;
      ::GetClientRect(m_hWndPaint, &rcClient);
      PaintTo(reinterpret_cast<HDC>(wParam), rcClient);
      lRes = 0;
      return true;
    }
    case WM_ERASEBKGND:
      // The paint covers every pixel; erasing first would flash the class brush.
      lRes = 1;
      return true;
    case WM_SIZE:
      UpdateLayout();
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(PointFrom(lParam));
      break;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      break;
    case WM_MOUSEHOVER:
      ShowToolTip();
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(PointFrom(lParam));
      break;
    case WM_LBUTTONUP:
      OnButtonUp(PointFrom(lParam));
      break;
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the press is over. Let go to nobody (by our release, or
      // by the cancel below), the press lasts until its button comes up.
      if (lParam != 0 && reinterpret_cast<HWND>(lParam) != m_hWndPaint) OnCaptureLost();
      break;
    case WM_CANCELMODE:
      // Wine sends this whenever the X focus leaves the foreground window, also when it only
      // passes through another of the program's windows while the window manager settles them
      // (just after one was shown or hidden). The capture goes (DefWindowProc), the press stays:
      // a release over the pressed control still clicks.
      break;
    default:
      break;
  }
  return false;
}

void CPaintManagerUI::Paint() {
  PAINTSTRUCT ps;
  const HDC hDC = ::BeginPaint(m_hWndPaint, &ps);
  PaintTo(hDC, ps.rcPaint);
  ::EndPaint(m_hWndPaint, &ps);
}

void CPaintManagerUI::PaintTo(HDC hDC, const RECT& rcPaint) {
  RECT rcClient;
  ::GetClientRect(m_hWndPaint, &rcClient);
  if (::IsRectEmpty(&rcClient) || ::IsRectEmpty(&rcPaint)) return;
  BackBuffer buffer(hDC, {rcClient.right, rcClient.bottom});
  if (!buffer.valid()) return;
  // Under a skin that leaves some of the window unpainted, the window is white.
  render::FillColor(buffer.get(), rcPaint, 0xFFFFFFFF);
  if (m_pRoot && m_pRoot->IsVisible()) m_pRoot->DoPaint(buffer.get(), rcPaint);
  ::BitBlt(hDC, rcPaint.left, rcPaint.top, rcPaint.right - rcPaint.left,
           rcPaint.bottom - rcPaint.top, buffer.get(), rcPaint.left, rcPaint.top, SRCCOPY);
}

void CPaintManagerUI::OnMouseMove(POINT pt) {
  const bool moved = pt.x != m_ptLastMouse.x || pt.y != m_ptLastMouse.y;
  m_ptLastMouse = pt;
  if (!m_bMouseTracking || moved) {
    // Hover fires once per request; asking again after each move shows the
    // tooltip of wherever the mouse comes to rest.
    TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE | TME_HOVER, m_hWndPaint, HOVER_DEFAULT};
    m_bMouseTracking = ::TrackMouseEvent(&track) != FALSE;
  }
  if (m_pEventClick) {
    m_pEventClick->DoEvent({UIEVENT::MOUSEMOVE, pt});
    return;
  }
  SetHot(FindMouseTarget(pt), pt);
}

void CPaintManagerUI::OnMouseLeave() {
  m_bMouseTracking = false;
  HideToolTip();
  // Without the capture no release reaches us from outside: the press is over.
  if (m_pEventClick && ::GetCapture() != m_hWndPaint) OnCaptureLost();
  if (!m_pEventClick) SetHot(nullptr, m_ptLastMouse);
}

void CPaintManagerUI::SetHot(CControlUI* pControl, POINT pt) {
  if (m_pEventHover == pControl) return;
  HideToolTip();
  if (m_pEventHover) m_pEventHover->DoEvent({UIEVENT::MOUSELEAVE, pt});
  m_pEventHover = pControl;
  if (m_pEventHover) m_pEventHover->DoEvent({UIEVENT::MOUSEENTER, pt});
}

void CPaintManagerUI::OnButtonDown(POINT pt) {
  m_ptLastMouse = pt;
  HideToolTip();
  CControlUI* target = FindMouseTarget(pt);
  if (!target) return;
  ::SetCapture(m_hWndPaint);
  m_pEventClick = target;
  target->DoEvent({UIEVENT::BUTTONDOWN, pt});
}

void CPaintManagerUI::OnButtonUp(POINT pt) {
  m_ptLastMouse = pt;
  CControlUI* target = std::exchange(m_pEventClick, nullptr);
  if (!target) return;
  ::ReleaseCapture();
  const unsigned generation = m_uTreeGeneration;
  target->DoEvent({UIEVENT::BUTTONUP, pt});
  if (generation != m_uTreeGeneration) return;  // the click closed the window
  SetHot(FindMouseTarget(pt), pt);
}

void CPaintManagerUI::OnCaptureLost() {
  if (CControlUI* target = std::exchange(m_pEventClick, nullptr)) {
    target->DoEvent({UIEVENT::CANCELMODE, m_ptLastMouse});
  }
}

void CPaintManagerUI::ShowToolTip() {
  m_bMouseTracking = false;  // hover ends the tracking request
  CControlUI* control = FindControl(m_ptLastMouse);
  while (control && control->GetToolTip().IsEmpty()) control = control->GetParent();
  if (!control) return;
  if (!m_pToolTip) m_pToolTip = std::make_unique<ToolTipWindow>(m_hWndPaint);
  POINT ptScreen = m_ptLastMouse;
  ::ClientToScreen(m_hWndPaint, &ptScreen);
  m_pToolTip->Show(control->GetToolTip(), ptScreen);
}

void CPaintManagerUI::HideToolTip() {
  if (m_pToolTip) m_pToolTip->Hide();
}

}  // namespace DuiLib

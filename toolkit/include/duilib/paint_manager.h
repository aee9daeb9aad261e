#pragma once
// One per skinned window: owns the window's control tree, fonts and images,
// paints the tree double-buffered, routes the mouse to the controls and hands
// their notifications to the window. Main thread only, like every window; the
// static settings are written once at start-up.

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "duilib/control.h"
#include "base/scoped_handle.h"
#include "duilib/skin_image.h"
#include "duilib/notify.h"

namespace DuiLib {

class ToolTipWindow;

class CPaintManagerUI {
 public:
  CPaintManagerUI();
  ~CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

  static void SetInstance(HINSTANCE hInst);
  static HINSTANCE GetInstance();
  // The folder of the executable, with a trailing backslash.
  static CDuiString GetInstancePath();
  // The folder skin files are read from; a trailing backslash is added if missing.
  static void SetResourcePath(LPCTSTR pStrPath);
  static const CDuiString& GetResourcePath();

  // Runs a message loop on the calling thread until the quit message.
  static void MessageLoop();
  // Lets the window that pMsg is for (or that owns the child window it is for)
  // see it first; true when a pre-message filter has handled it.
  static bool TranslateMessage(const MSG* pMsg);

  void Init(HWND hWnd);
  HWND GetPaintWindow() const { return m_hWndPaint; }
  // Forgets the window: the tree, the fonts and the images go.
  void Reset();

  void AttachDialog(std::unique_ptr<CControlUI> pRoot);
  CControlUI* GetRoot() const { return m_pRoot.get(); }
  CControlUI* FindControl(LPCTSTR pstrName) const;
  CControlUI* FindControl(POINT pt) const;

  // Window properties the skin gives.
  SIZE GetInitSize() const { return m_szInitWindowSize; }
  void SetInitSize(int cx, int cy);
  const RECT& GetCaptionRect() const { return m_rcCaption; }
  void SetCaptionRect(const RECT& rcCaption) { m_rcCaption = rcCaption; }
  const RECT& GetSizeBox() const { return m_rcSizeBox; }
  void SetSizeBox(const RECT& rcSizeBox) { m_rcSizeBox = rcSizeBox; }
  SIZE GetMinInfo() const { return m_szMinWindow; }
  void SetMinInfo(int cx, int cy) { m_szMinWindow = {cx, cy}; }

  void AddFont(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bItalic, bool bDefault);
  // The font of that id; the default font for -1 or an id the skin does not define.
  HFONT GetFont(int id) const;
  // Marlett at a height that suits a caption button of that height.
  HFONT GetGlyphFont(int height);
  // The image file of that name in the resource path, decoded once. Null when
  // the file is missing or unreadable (said once on the debug output).
  const SkinImage* GetImage(const CDuiString& name);
  // The folder, under the resource path, that the skin and its images are in.
  void SetImageFolder(const CDuiString& folder) { m_sImageFolder = folder; }

  void Invalidate(const RECT& rcItem);
  // Lays the tree out over the client area again.
  void UpdateLayout();

  bool AddNotifier(INotifyUI* pNotifier);
  bool RemoveNotifier(INotifyUI* pNotifier);
  bool AddPreMessageFilter(IMessageFilterUI* pFilter);
  bool RemovePreMessageFilter(IMessageFilterUI* pFilter);
  bool AddMessageFilter(IMessageFilterUI* pFilter);
  bool RemoveMessageFilter(IMessageFilterUI* pFilter);

  void SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam = 0, LPARAM lParam = 0);

  // The toolkit's handling of a window message; true when it is handled and lRes is the result.
  bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
  bool PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);

 private:
  void Paint();
  void PaintTo(HDC hDC, const RECT& rcPaint);
  void OnMouseMove(POINT pt);
  void OnMouseLeave();
  void OnButtonDown(POINT pt);
  void OnButtonUp(POINT pt);
  void OnCaptureLost();
  void SetHot(CControlUI* pControl, POINT pt);
  CControlUI* FindMouseTarget(POINT pt) const;
  void ShowToolTip();
  void HideToolTip();

  static CDuiString s_strResourcePath;
  static HINSTANCE s_hInstance;

  HWND m_hWndPaint = nullptr;
  std::unique_ptr<CControlUI> m_pRoot;
  // Raised on every Reset, so that mouse handling can tell a notification
  // handler destroyed the tree under it.
  unsigned m_uTreeGeneration = 0;
  CControlUI* m_pEventHover = nullptr;
  CControlUI* m_pEventClick = nullptr;
  POINT m_ptLastMouse = {};
  bool m_bMouseTracking = false;
  std::unique_ptr<ToolTipWindow> m_pToolTip;

  SIZE m_szInitWindowSize = {};
  RECT m_rcCaption = {};
  RECT m_rcSizeBox = {};
  SIZE m_szMinWindow = {};

  CDuiString m_sImageFolder;
  std::map<int, velmora::GdiObject<HFONT>> m_fonts;
  int m_iDefaultFont = -1;
  velmora::GdiObject<HFONT> m_fallbackFont;
  std::map<int, velmora::GdiObject<HFONT>> m_glyphFonts;
  std::map<std::wstring, std::unique_ptr<SkinImage>> m_images;  // null: missing file

  std::vector<INotifyUI*> m_aNotifiers;
  std::vector<IMessageFilterUI*> m_aPreMessageFilters;
  std::vector<IMessageFilterUI*> m_aMessageFilters;
};

}  // namespace DuiLib

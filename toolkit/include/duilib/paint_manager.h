#pragma once
// One per skinned window: owns the window's control tree, fonts and images,
// paints the tree double-buffered, routes the mouse to the controls and hands
// their notifications to the window. Main thread only, like every window; the
// static settings are written once at start-up.
//
// The skin is written in 96-DPI units; the manager lays it out at its window's
// DPI (that of the monitor the window is on), so that every length, font and
// image has the size the player's system asks for.

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "duilib/control.h"
#include "base/dpi.h"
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

  // Takes the window, and its DPI.
  void Init(HWND hWnd);
  HWND GetPaintWindow() const { return m_hWndPaint; }
  // Forgets the window: the tree, the fonts and the images go.
  void Reset();

  void AttachDialog(std::unique_ptr<CControlUI> pRoot);
  CControlUI* GetRoot() const { return m_pRoot.get(); }
  CControlUI* FindControl(LPCTSTR pstrName) const;
  CControlUI* FindControl(POINT pt) const;

  // The DPI the skin is laid out at; 96 until Init.
  UINT GetDpi() const { return m_uDpi; }
  // Lays the skin out again at `dpi`: lengths, fonts and images.
  void SetDpi(UINT dpi);
  // A length of the skin (96-DPI units) in the window's pixels.
  int Scale(int length) const { return velmora::ScaleToDpi(length, m_uDpi); }
  RECT Scale(const RECT& rect) const { return velmora::ScaleToDpi(rect, m_uDpi); }
  SIZE Scale(SIZE size) const { return velmora::ScaleToDpi(size, m_uDpi); }

  // Window properties the skin gives. Set in the skin's units; read in the window's pixels.
  SIZE GetInitSize() const { return Scale(m_szInitWindowSize); }
  void SetInitSize(int cx, int cy);
  RECT GetCaptionRect() const { return Scale(m_rcCaption); }
  void SetCaptionRect(const RECT& rcCaption) { m_rcCaption = rcCaption; }
  RECT GetSizeBox() const { return Scale(m_rcSizeBox); }
  void SetSizeBox(const RECT& rcSizeBox) { m_rcSizeBox = rcSizeBox; }
  SIZE GetMinInfo() const { return Scale(m_szMinWindow); }
  void SetMinInfo(int cx, int cy) { m_szMinWindow = {cx, cy}; }

  // nSize is the font's height in the skin's units.
  void AddFont(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bItalic, bool bDefault);
  // The font of that id; the default font for -1 or an id the skin does not define.
  HFONT GetFont(int id) const;
  // Marlett at a height that suits a caption button of that height.
  HFONT GetGlyphFont(int height);
  // The image file of that name in the resource path, decoded once. Above 96
  // DPI its double-size variant (name@2x.png) where the folder has one. Null
  // when the file is missing or unreadable (said once on the debug output).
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
  // The fonts at the current DPI, from what the skin said of them.
  void CreateFonts();

  struct SkinFontFace {
    std::wstring face;
    int size = 0;  // the skin's units
    bool bold = false;
    bool italic = false;
    velmora::GdiObject<HFONT> font;  // at m_uDpi
  };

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

  UINT m_uDpi = velmora::kBaseDpi;
  // The skin's window properties, in its units.
  SIZE m_szInitWindowSize = {};
  RECT m_rcCaption = {};
  RECT m_rcSizeBox = {};
  SIZE m_szMinWindow = {};

  CDuiString m_sImageFolder;
  std::map<int, SkinFontFace> m_fonts;
  int m_iDefaultFont = -1;
  SkinFontFace m_fallbackFont{L"Segoe UI", 12, false, false, {}};
  std::map<int, velmora::GdiObject<HFONT>> m_glyphFonts;
  std::map<std::wstring, std::unique_ptr<SkinImage>> m_images;  // null: missing file

  std::vector<INotifyUI*> m_aNotifiers;
  std::vector<IMessageFilterUI*> m_aPreMessageFilters;
  std::vector<IMessageFilterUI*> m_aMessageFilters;
};

}  // namespace DuiLib

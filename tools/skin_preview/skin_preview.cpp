// skin_preview <skin folder> <skin file>: opens one skin in a window of the
// program's kind and runs it until it is closed, for screenshots of the skin.
// A skin that does not build is reported on stderr with file, line and column.

#include <objbase.h>

#include <cstdio>
#include <string>

#include "ui/xml_wnd.h"

namespace {

class CSkinPreviewWnd : public CXMLWnd {
 public:
  explicit CSkinPreviewWnd(LPCTSTR skinFile) : CXMLWnd(skinFile) {}
};

// The style of the program's game window, so the frame behaves the same.
constexpr DWORD kPreviewStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                WS_MAXIMIZEBOX;

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fwprintf(stderr, L"usage: skin_preview <skin folder> <skin file>\n");
    return 2;
  }
  const HRESULT com = ::OleInitialize(nullptr);
  DuiLib::CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
  DuiLib::CPaintManagerUI::SetResourcePath(argv[1]);

  // Built once on its own first, so that an error can be told in words here.
  DuiLib::CDialogBuilder check;
  if (!check.Create(argv[2], nullptr, nullptr)) {
    std::fwprintf(stderr, L"%ls\n", check.GetLastError().GetData());
    if (SUCCEEDED(com)) ::OleUninitialize();
    return 1;
  }

  CSkinPreviewWnd window(argv[2]);
  const std::wstring caption = std::wstring(L"Skin preview: ") + argv[2];
  int result = 1;
  if (window.Create(nullptr, caption.c_str(), kPreviewStyle, 0)) {
    window.CenterWindow();
    window.ShowModal();
    result = 0;
  }
  if (SUCCEEDED(com)) ::OleUninitialize();
  return result;
}

#pragma once
// Builds a control tree from a skin file (the format is in toolkit/skin_format.md).
// A skin that cannot be read, is not well-formed XML, or uses an element,
// attribute or value the format does not know yields no tree and an error text
// naming the file, line and column.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/dpi.h"
#include "duilib/control.h"
#include "duilib/notify.h"

namespace DuiLib {

class CPaintManagerUI;

struct SkinFont {
  int id = 0;
  std::wstring face = L"Segoe UI";
  int size = 12;
  bool bold = false;
  bool italic = false;
  bool isDefault = false;
};

// Why the last build failed: the file (as named to the builder), where in it, and what is wrong.
// Line and column are 0 when the file itself could not be read.
struct SkinError {
  std::wstring file;
  UINT line = 0;
  UINT column = 0;
  std::wstring what;
};

struct SkinWindow {
  SIZE size = {};
  RECT caption = {};
  RECT sizebox = {};
  SIZE mininfo = {};
};

class CDialogBuilder {
 public:
  // Reads pstrFile from the resource path. With a manager, the skin's window
  // properties and fonts go to it and the tree is ready for AttachDialog.
  std::unique_ptr<CControlUI> Create(LPCTSTR pstrFile, IDialogBuilderCallback* pCallback,
                                     CPaintManagerUI* pManager);
  // Builds pstrFile only to see that it builds, and decodes every image it
  // names, so that damaged art is found now rather than drawn as nothing.
  // Its bytes stay read for the window that builds it next, and so does
  // what a window at `dpi` draws for each image (the double-size variant
  // above 96 DPI where it decodes), so that a check costs no second read or
  // decode.
  bool Check(LPCTSTR pstrFile, IDialogBuilderCallback* pCallback, UINT dpi = velmora::kBaseDpi);
  // The same for skin text already in memory; pstrName stands for the file in errors.
  std::unique_ptr<CControlUI> CreateFromMemory(std::string_view xml, LPCTSTR pstrName,
                                               IDialogBuilderCallback* pCallback,
                                               CPaintManagerUI* pManager);

  // "file(line:column): what"; empty after a build that succeeded.
  const CDuiString& GetLastError() const { return m_sError; }
  const SkinError& GetLastSkinError() const { return m_error; }
  const SkinWindow& GetWindow() const { return m_window; }
  const std::vector<SkinFont>& GetFonts() const { return m_fonts; }

 private:
  void Fail(SkinError error);
  // The images of a skin that builds, each decoded once; false, saying which, on the first that
  // does not decode.
  bool CheckImages(std::string_view xml, const std::wstring& folder, UINT dpi);

  CDuiString m_sError;
  SkinError m_error;
  SkinWindow m_window;
  std::vector<SkinFont> m_fonts;
};

}  // namespace DuiLib

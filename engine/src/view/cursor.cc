#include "view/cursor.h"

namespace engine {

namespace {

struct CursorName {
  const char* css;
  LPCWSTR system;
};

const CursorName kCursors[] = {
    {"pointer", IDC_HAND},
    {"text", IDC_IBEAM},
    {"vertical-text", IDC_IBEAM},
    {"wait", IDC_WAIT},
    {"progress", IDC_APPSTARTING},
    {"crosshair", IDC_CROSS},
    {"cell", IDC_CROSS},
    {"help", IDC_HELP},
    {"move", IDC_SIZEALL},
    {"all-scroll", IDC_SIZEALL},
    {"grab", IDC_SIZEALL},
    {"grabbing", IDC_SIZEALL},
    {"not-allowed", IDC_NO},
    {"no-drop", IDC_NO},
    {"e-resize", IDC_SIZEWE},
    {"w-resize", IDC_SIZEWE},
    {"ew-resize", IDC_SIZEWE},
    {"col-resize", IDC_SIZEWE},
    {"n-resize", IDC_SIZENS},
    {"s-resize", IDC_SIZENS},
    {"ns-resize", IDC_SIZENS},
    {"row-resize", IDC_SIZENS},
    {"ne-resize", IDC_SIZENESW},
    {"sw-resize", IDC_SIZENESW},
    {"nesw-resize", IDC_SIZENESW},
    {"nw-resize", IDC_SIZENWSE},
    {"se-resize", IDC_SIZENWSE},
    {"nwse-resize", IDC_SIZENWSE},
    {"none", nullptr},
};

}  // namespace

LPCWSTR SystemCursorFor(const std::string& css_cursor) {
  for (const auto& cursor : kCursors) {
    if (css_cursor == cursor.css) return cursor.system;
  }
  return IDC_ARROW;
}

}  // namespace engine

#include "app/skin_check.h"

std::optional<DuiLib::SkinError> FindBrokenSkin(std::span<const wchar_t* const> files, UINT dpi) {
  for (const wchar_t* file : files) {
    // No callback: the program's windows make no controls of their own, so an element the toolkit
    // does not know is unknown to them too. What is read stays for the window that uses it.
    DuiLib::CDialogBuilder builder;
    if (!builder.Check(file, nullptr, dpi)) return builder.GetLastSkinError();
  }
  return std::nullopt;
}

std::wstring BrokenSkinMessage(const DuiLib::SkinError& error) {
  std::wstring message = L"Velmora cannot start: its skin file\r\n" + error.file + L"\r\n";
  if (error.line == 0) {
    message += L"is missing or cannot be read.";
  } else {
    message += L"is damaged at line " + std::to_wstring(error.line) + L", column " +
               std::to_wstring(error.column) + L": " + error.what + L".";
  }
  message +=
      L"\r\n\r\nInstall Velmora again, or put back the \"skin\" folder that came with it beside "
      L"Velmora.exe.";
  return message;
}

// Stands in for a mail program registered as `argv_recorder.exe -compose "%1"`: it records the
// arguments it was started with, split as a Windows program splits its command line, one per line
// in UTF-8, then a line "--", to the file named by VELMORA_ARGV_RECORD. It opens nothing.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t path[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"VELMORA_ARGV_RECORD", path, MAX_PATH)) return 1;
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  FILE* record = _wfopen(path, L"ab");
  if (!record || !arguments) return 1;
  for (int i = 1; i < count; ++i) std::fprintf(record, "%s\n", Utf8(arguments[i]).c_str());
  std::fprintf(record, "--\n");
  std::fclose(record);
  LocalFree(arguments);
  return 0;
}

#include "launch/host_path.h"

#include <windows.h>

#include <algorithm>

namespace engine {

namespace {

using UnixNameOf = char*(__cdecl*)(const wchar_t*);
using DosNameOf = wchar_t*(__cdecl*)(const char*);

template <class Function>
Function WineExport(const char* name) {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  FARPROC address = kernel ? GetProcAddress(kernel, name) : nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

std::wstring FromUtf8(const std::string& text) {
  const int len =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(std::max(len, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), len);
  return wide;
}

std::string ToUtf8(const std::wstring& text) {
  const int len = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(std::max(len, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), len,
                      nullptr, nullptr);
  return narrow;
}

}  // namespace

std::wstring HostPathOnZDrive(const std::wstring& host_path) {
  std::wstring dos = L"Z:" + host_path;
  std::replace(dos.begin(), dos.end(), L'/', L'\\');
  return dos;
}

std::optional<std::wstring> ZDrivePathOnHost(const std::wstring& dos_path) {
  if (dos_path.size() < 2 || (dos_path[0] != L'Z' && dos_path[0] != L'z') || dos_path[1] != L':') {
    return std::nullopt;
  }
  std::wstring host = dos_path.substr(2);
  std::replace(host.begin(), host.end(), L'\\', L'/');
  return host.empty() ? L"/" : host;
}

bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::optional<std::wstring> ToHostPath(const std::wstring& dos_path) {
  if (auto convert = WineExport<UnixNameOf>("wine_get_unix_file_name")) {
    if (char* unix_name = convert(dos_path.c_str())) {
      std::wstring host = FromUtf8(unix_name);
      HeapFree(GetProcessHeap(), 0, unix_name);
      return host;
    }
  }
  return ZDrivePathOnHost(dos_path);
}

std::wstring ToDosPath(const std::wstring& host_path) {
  if (auto convert = WineExport<DosNameOf>("wine_get_dos_file_name")) {
    if (wchar_t* dos_name = convert(ToUtf8(host_path).c_str())) {
      std::wstring dos = dos_name;
      HeapFree(GetProcessHeap(), 0, dos_name);
      return dos;
    }
  }
  return HostPathOnZDrive(host_path);
}

std::wstring BrowserSidePath(const std::wstring& dos_path) {
  return RunningUnderWine() ? ToHostPath(dos_path).value_or(dos_path) : dos_path;
}

}  // namespace engine

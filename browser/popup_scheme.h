#pragma once

#include <string_view>

// Popup targets come from web pages, and the shell's "open" verb would as happily run a program or
// open a local or network file as show a web page. Only URLs whose scheme is http, https or mailto
// (any letter case) may reach the shell. The scheme is parsed from the start of the URL, never
// searched for, so "file:///C:/x?http://" or "C:\\x\\http:" are refused.
[[nodiscard]] bool IsShellOpenablePopupUrl(std::wstring_view url) noexcept;

/*
 * Runs IsShellOpenablePopupUrl over a table of addresses and compares each answer with the
 * expected one: http, https and mailto pass in any letter case, and programs, paths, other schemes
 * and the empty address do not.
 */
#include "browser/popup_scheme.h"

#include <gtest/gtest.h>

namespace {

struct PopupCase {
  const wchar_t* url;
  bool opensInShell;
};

constexpr PopupCase kPopupCases[] = {
    {L"http://portal.example/news", true},
    {L"https://portal.example/pay?x=1", true},
    {L"mailto:support@portal.example", true},
    {L"HTTP://PORTAL.EXAMPLE/", true},
    {L"HtTpS://portal.example/", true},
    {L"MailTo:a@b.example", true},
    // Programs, files and shares.
    {L"file:///C:/Windows/System32/calc.exe", false},
    {L"C:\\Windows\\System32\\calc.exe", false},
    {L"\\\\server\\share\\setup.exe", false},
    {L"calc.exe", false},
    {L"javascript:alert(1)", false},
    {L"ms-settings:", false},
    {L"about:blank", false},
    {L"ftp://files.example/x", false},
    // Parsed, not searched for.
    {L"file:///C:/x?http://portal.example", false},
    {L"evil:http://portal.example", false},
    {L"xhttp://portal.example", false},
    {L"https2://portal.example", false},
    {L"http.exe:x", false},
    {L" http://portal.example", false},
    {L"://portal.example", false},
    {L"http", false},
    {L"", false},
};

TEST(PopupSchemeTest, OnlyWebAndMailUrlsReachTheShell) {
  for (const PopupCase& c : kPopupCases)
    EXPECT_EQ(IsShellOpenablePopupUrl(c.url), c.opensInShell) << c.url;
}

}  // namespace

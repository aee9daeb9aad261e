#pragma once
// The skin file of each window of the program, relative to the toolkit's resource path, and the
// list of them all, which the program checks before it starts anything.

inline constexpr const wchar_t* kLoginSkin = L"FormLogin.xml";
inline constexpr const wchar_t* kLoginBrowserSkin = L"FormLoginBrowser.xml";
inline constexpr const wchar_t* kGameSkin = L"FormGame.xml";
inline constexpr const wchar_t* kFullScreenBarSkin = L"FormFullScreen.xml";

inline constexpr const wchar_t* kAllSkins[] = {kLoginSkin, kLoginBrowserSkin, kGameSkin,
                                               kFullScreenBarSkin};

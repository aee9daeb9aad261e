#pragma once

#include <optional>
#include <span>
#include <string>

#include "UIlib.h"

// The skins and their images are read before any window is made, while the browser starts, so
// that a broken installation says which file is wrong instead of ending without a word or showing
// the login window without its art. Main thread.

// The first of `files` (relative to the toolkit's resource path) that the toolkit cannot build,
// with the toolkit's reason; nothing when every one builds. Their images are kept as windows at
// `dpi` draw them.
[[nodiscard]] std::optional<DuiLib::SkinError> FindBrokenSkin(std::span<const wchar_t* const> files,
                                                              UINT dpi);

// What the player reads about it. Pure.
[[nodiscard]] std::wstring BrokenSkinMessage(const DuiLib::SkinError& error);

#pragma once
// GDI drawing of the skin's building blocks. Colours are 0xAARRGGBB.

#include <windows.h>

#include "duilib/dui_string.h"
#include "duilib/skin_image.h"

namespace DuiLib::render {

void FillColor(HDC hDC, const RECT& rc, DWORD argb);
// A border of that thickness drawn inside rc.
void DrawBorder(HDC hDC, const RECT& rc, DWORD argb, int size);
// The whole image over rc, resampled to rc's size where that is not its own, blended by its
// alpha.
void DrawImage(HDC hDC, const RECT& rc, const SkinImage& image);
void DrawTextIn(HDC hDC, const RECT& rc, const CDuiString& text, DWORD argb, HFONT hFont,
                UINT style);

}  // namespace DuiLib::render

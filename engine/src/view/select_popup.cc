/*
 * Turns the page's report of a select field into a native menu and the player's pick back into an
 * option index. ParseSelectReport reads the JSON into items; ShowSelectPopup adds them through
 * AddItem, places the menu beside the field and waits for a choice. The option index travels as
 * the menu id, so it needs no lookup afterwards.
 */
#include "view/select_popup.h"

#include "base/dpi.h"
#include "base/scoped_handle.h"
#include "common/text.h"
#include "view/page_scale.h"
#include "view/page_script.h"

namespace engine {

namespace {

// Ampersands are text in a page, not menu mnemonics.
std::wstring MenuText(const std::wstring& label) {
  std::wstring text;
  for (wchar_t c : label) {
    // Doubling keeps the character visible: "Salt & pepper" becomes "Salt && pepper", which the
    // menu draws with one ampersand.
    if (c == L'&') text += L'&';
    text += c;
  }
  return text;
}

void AddItem(HMENU menu, const SelectItem& item, int selected) {
  switch (item.kind) {
    case SelectItem::Kind::kSeparator:
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      return;
    case SelectItem::Kind::kGroup:
      // Grayed, so a heading can't be picked; its id of 0 belongs to no option.
      AppendMenuW(menu, MF_STRING | MF_GRAYED, 0, MenuText(item.label).c_str());
      return;
    case SelectItem::Kind::kOption: {
      UINT flags = MF_STRING;
      if (item.disabled) flags |= MF_GRAYED;
      if (item.option_index == selected) flags |= MF_CHECKED;
      AppendMenuW(menu, flags, MenuIdForOption(item.option_index), MenuText(item.label).c_str());
      return;
    }
  }
}

}  // namespace

std::optional<SelectPopup> ParseSelectReport(const devtools::Json& report) {
  const auto items = report.find("items");
  if (items == report.end() || !items->is_array()) return std::nullopt;
  SelectPopup popup;
  for (const auto& entry : *items) {
    if (!entry.is_object()) continue;
    SelectItem item;
    if (devtools::FlagAt(entry, "separator")) {
      item.kind = SelectItem::Kind::kSeparator;
    } else if (devtools::FlagAt(entry, "group")) {
      item.kind = SelectItem::Kind::kGroup;
      item.label = Wide(devtools::StringAt(entry, "label"));
    } else {
      item.label = Wide(devtools::StringAt(entry, "label"));
      item.option_index = devtools::IntAt(entry, "index").value_or(-1);
      item.disabled = devtools::FlagAt(entry, "disabled");
      // An option with no index would get id 0, the same as a closed menu, so it is left out.
      if (item.option_index < 0) continue;
    }
    popup.items.push_back(std::move(item));
  }
  if (popup.items.empty()) return std::nullopt;
  popup.field = ReportedRect(report, "rect");
  popup.selected = devtools::IntAt(report, "selected").value_or(-1);
  return popup;
}

std::optional<int> ShowSelectPopup(HWND window, const SelectPopup& popup) {
  const velmora::UniqueMenu menu(CreatePopupMenu());
  if (!menu) return std::nullopt;
  for (const auto& item : popup.items) AddItem(menu.get(), item, popup.selected);
  RECT field = ToWindow(popup.field, velmora::WindowDpi(window));
  // The rectangle goes as two points, from window to screen coordinates, which TrackPopupMenuEx
  // expects.
  MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&field), 2);
  // Below the field, or above it where the screen ends; never over it.
  TPMPARAMS keep_clear = {sizeof(keep_clear), field};
  const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(
      menu.get(), TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_NONOTIFY,
      field.left, field.bottom, window, &keep_clear));
  if (chosen == 0) return std::nullopt;
  // Undoes MenuIdForOption: id 3 is option 2.
  return static_cast<int>(chosen) - 1;
}

}  // namespace engine

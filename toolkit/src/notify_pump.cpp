/*
 * Routes a notification to the first handler whose message type and control name match, following
 * the maps' base links.
 */
#include "duilib/notify_pump.h"

#include "duilib/control.h"

namespace DuiLib {
namespace {

const DUI_MSGMAP_ENTRY* NoEntries() {
  // The null handler ends the table: NotifyPump stops there and reads no further.
  static constexpr DUI_MSGMAP_ENTRY entries[] = {{L"", L"", nullptr}};
  return entries;
}

}  // namespace

const DUI_MSGMAP CNotifyPump::messageMap = {nullptr, &NoEntries};

const DUI_MSGMAP* CNotifyPump::GetMessageMap() const { return &messageMap; }

bool CNotifyPump::NotifyPump(TNotifyUI& msg) {
  const CDuiString senderName = msg.pSender ? msg.pSender->GetName() : CDuiString();
  for (const DUI_MSGMAP* map = GetMessageMap(); map; map = map->pBaseMap) {
    for (const DUI_MSGMAP_ENTRY* entry = map->pfnGetEntries(); entry->pfn; ++entry) {
      if (msg.sType != entry->sMsgType) continue;
      // An entry with no control name takes the message from any sender.
      if (entry->sCtrlName[0] != L'\0' && senderName != entry->sCtrlName) continue;
      (this->*entry->pfn)(msg);
      return true;
    }
  }
  return false;
}

}  // namespace DuiLib

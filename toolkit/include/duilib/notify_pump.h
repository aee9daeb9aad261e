#pragma once
// Map-driven dispatch of notifications to member functions.
//
// A class declares its map with DUI_DECLARE_MESSAGE_MAP() and defines it in its
// .cpp file:
//   DUI_BEGIN_MESSAGE_MAP(CMyWnd, CNotifyPump)
//     DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
//   DUI_END_MESSAGE_MAP()
// The maps are constant data, complete before any code runs. Handlers are taken
// as pointers to members, so a virtual handler reaches the most derived override.

#include "duilib/notify.h"

namespace DuiLib {

class CNotifyPump;
using DUI_PMSG = void (CNotifyPump::*)(TNotifyUI& msg);

struct DUI_MSGMAP_ENTRY {
  LPCWSTR sMsgType;
  LPCWSTR sCtrlName;  // empty: any control
  DUI_PMSG pfn;       // null ends the table
};

struct DUI_MSGMAP {
  const DUI_MSGMAP* pBaseMap;
  const DUI_MSGMAP_ENTRY* (*pfnGetEntries)();
};

class CNotifyPump {
 public:
  virtual ~CNotifyPump() = default;
  // Runs the first entry that matches, looking in this class's map first and
  // then in each base map. Returns whether an entry matched.
  bool NotifyPump(TNotifyUI& msg);

 protected:
  static const DUI_MSGMAP messageMap;
  virtual const DUI_MSGMAP* GetMessageMap() const;
};

}  // namespace DuiLib

#define DUI_DECLARE_MESSAGE_MAP()                                \
 private:                                                        \
  static const ::DuiLib::DUI_MSGMAP_ENTRY* _GetMessageEntries(); \
                                                                 \
 protected:                                                      \
  static const ::DuiLib::DUI_MSGMAP messageMap;                  \
  const ::DuiLib::DUI_MSGMAP* GetMessageMap() const override;

#define DUI_BEGIN_MESSAGE_MAP(theClass, baseClass)                                              \
  const ::DuiLib::DUI_MSGMAP theClass::messageMap = {&baseClass::messageMap,                    \
                                                     &theClass::_GetMessageEntries};            \
  const ::DuiLib::DUI_MSGMAP* theClass::GetMessageMap() const { return &theClass::messageMap; } \
  const ::DuiLib::DUI_MSGMAP_ENTRY* theClass::_GetMessageEntries() {                            \
    using DuiMapClass = theClass;                                                               \
    static constexpr ::DuiLib::DUI_MSGMAP_ENTRY entries[] = {
#define DUI_ON_MSGTYPE(msgtype, memberFxn) \
  {msgtype, L"", static_cast<::DuiLib::DUI_PMSG>(&DuiMapClass::memberFxn)},

#define DUI_ON_MSGTYPE_CTRNAME(msgtype, ctrname, memberFxn) \
  {msgtype, ctrname, static_cast<::DuiLib::DUI_PMSG>(&DuiMapClass::memberFxn)},

#define DUI_END_MESSAGE_MAP() \
  { L"", L"", nullptr }       \
  }                           \
  ;                           \
  return entries;             \
  }

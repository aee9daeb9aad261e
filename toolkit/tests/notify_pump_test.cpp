// Map-driven dispatch: entries match on type and, when named, on the control;
// derived maps come before base maps; handlers reach the most derived override.

#include <UIlib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace DuiLib;

namespace {

// Stands in for a toolkit window: a pump with several bases, so that the member
// pointers in its map need this-adjustment, as they do in WindowImplBase.
class Probe : public CNotifyPump, public INotifyUI {
 public:
  void Notify(TNotifyUI& msg) override { NotifyPump(msg); }
  virtual void OnClick(TNotifyUI&) { calls.push_back(L"Probe::OnClick"); }
  void OnCloseButton(TNotifyUI&) { calls.push_back(L"Probe::OnCloseButton"); }
  void OnOther(TNotifyUI&) { calls.push_back(L"Probe::OnOther"); }

  std::vector<std::wstring> calls;

 protected:
  DUI_DECLARE_MESSAGE_MAP()
};

DUI_BEGIN_MESSAGE_MAP(Probe, CNotifyPump)
DUI_ON_MSGTYPE_CTRNAME(DUI_MSGTYPE_CLICK, L"closebtn", OnCloseButton)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_ON_MSGTYPE(L"other", OnOther)
DUI_END_MESSAGE_MAP()

// Overrides OnClick but keeps the base's map, as a window without its own map does.
class DerivedProbe : public Probe {
 public:
  void OnClick(TNotifyUI&) override { calls.push_back(L"DerivedProbe::OnClick"); }
};

// A class with a map of its own whose base is the pump itself, as the program's windows have.
class OwnMapProbe : public DerivedProbe {
 public:
  void OnSelect(TNotifyUI&) { calls.push_back(L"OwnMapProbe::OnSelect"); }

 protected:
  DUI_DECLARE_MESSAGE_MAP()
};

DUI_BEGIN_MESSAGE_MAP(OwnMapProbe, Probe)
DUI_ON_MSGTYPE(L"select", OnSelect)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

TNotifyUI Notification(LPCWSTR type, CControlUI* sender) {
  TNotifyUI msg;
  msg.sType = type;
  msg.pSender = sender;
  return msg;
}

struct DispatchCase {
  const char* label;
  LPCWSTR type;
  LPCWSTR controlName;
  std::vector<std::wstring> expected;
};

class ProbeDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(ProbeDispatch, RunsTheFirstMatchingEntry) {
  const DispatchCase& c = GetParam();
  CButtonUI button;
  button.SetName(c.controlName);
  Probe probe;
  TNotifyUI msg = Notification(c.type, &button);
  probe.Notify(msg);
  EXPECT_EQ(probe.calls, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ProbeDispatch,
    ::testing::Values(
        DispatchCase{
            "named_entry_before_any", DUI_MSGTYPE_CLICK, L"closebtn", {L"Probe::OnCloseButton"}},
        DispatchCase{"other_name_falls_to_any", DUI_MSGTYPE_CLICK, L"minbtn", {L"Probe::OnClick"}},
        DispatchCase{"unnamed_control", DUI_MSGTYPE_CLICK, L"", {L"Probe::OnClick"}},
        DispatchCase{"name_match_is_exact", DUI_MSGTYPE_CLICK, L"closebtn2", {L"Probe::OnClick"}},
        DispatchCase{"other_type", L"other", L"closebtn", {L"Probe::OnOther"}},
        DispatchCase{"unknown_type", L"hover", L"closebtn", {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(NotifyPump, VirtualHandlerReachesTheMostDerivedOverride) {
  CLabelUI label;  // not a button, and no name: still a click for the window
  DerivedProbe probe;
  TNotifyUI msg = Notification(DUI_MSGTYPE_CLICK, &label);
  static_cast<INotifyUI&>(probe).Notify(msg);
  EXPECT_EQ(probe.calls, std::vector<std::wstring>{L"DerivedProbe::OnClick"});
}

TEST(NotifyPump, DerivedMapComesFirstAndBaseMapStillServes) {
  CButtonUI button;
  button.SetName(L"closebtn");
  OwnMapProbe probe;
  for (LPCWSTR type : {L"select", DUI_MSGTYPE_CLICK, L"other"}) {
    TNotifyUI msg = Notification(type, &button);
    probe.Notify(msg);
  }
  // The derived map's unnamed click entry wins over the base map's named one.
  EXPECT_EQ(probe.calls, (std::vector<std::wstring>{L"OwnMapProbe::OnSelect",
                                                    L"DerivedProbe::OnClick", L"Probe::OnOther"}));
}

TEST(NotifyPump, NotificationWithoutSenderMatchesOnlyUnnamedEntries) {
  Probe probe;
  TNotifyUI msg = Notification(DUI_MSGTYPE_CLICK, nullptr);
  EXPECT_TRUE(probe.NotifyPump(msg));
  EXPECT_EQ(probe.calls, std::vector<std::wstring>{L"Probe::OnClick"});
}

}  // namespace

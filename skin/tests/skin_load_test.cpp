// The shipped skins as the toolkit reads them: each builds without an error (the toolkit
// refuses any element, attribute or value it does not know, and the window would then fail
// to open), and every control the windows look up is in the built tree.

#include <UIlib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace DuiLib;

namespace {

struct ShippedSkin {
  const wchar_t* file;
  std::vector<const wchar_t*> lookedUpControls;
};

void PrintTo(const ShippedSkin& skin, std::ostream* os) {
  const std::wstring file = skin.file;
  *os << std::string(file.begin(), file.end());
}

std::string Narrow(const CDuiString& text) {
  return std::string(text.str().begin(), text.str().end());
}

class ShippedSkins : public ::testing::TestWithParam<ShippedSkin> {
 protected:
  // The build copies the skins to bin/skin; the tests run from tests/ beside bin/.
  static void SetUpTestSuite() {
    CPaintManagerUI::SetResourcePath(
        (CPaintManagerUI::GetInstancePath() + L"..\\bin\\skin\\").str().c_str());
  }
};

TEST_P(ShippedSkins, BuildWithEveryLookedUpControl) {
  const ShippedSkin& skin = GetParam();
  CDialogBuilder builder;
  auto root = builder.Create(skin.file, nullptr, nullptr);
  ASSERT_TRUE(root) << Narrow(builder.GetLastError());
  for (const wchar_t* name : skin.lookedUpControls) {
    EXPECT_TRUE(root->FindControlByName(name)) << Narrow(name);
  }
}

INSTANTIATE_TEST_SUITE_P(Skins, ShippedSkins,
                         ::testing::Values(ShippedSkin{L"FormLogin.xml", {L"minbtn", L"closebtn"}},
                                           ShippedSkin{L"FormLoginBrowser.xml", {}},
                                           ShippedSkin{
                                               L"FormGame.xml",
                                               {L"topBg", L"bosskeybtn", L"fullscreenbtn",
                                                L"minbtn", L"maxbtn", L"restorebtn", L"closebtn"}},
                                           ShippedSkin{L"FormFullScreen.xml", {L"fullscreenbtn"}}));

}  // namespace

// Skins read ahead: a window made later takes the skin and its images from what
// was read (ahead, or by a check), once, and reads the files itself when
// nothing was read ahead.

#include <gtest/gtest.h>

#include <string>

#include "duilib/skin_read_ahead.h"
#include "test_window.h"

using namespace DuiLib;
using toolkit_test::TestWindow;

namespace {

// A copy of the image fixture's skin in a folder of its own, so that the test
// can take the files away after the read-ahead.
class SkinReadAhead : public ::testing::Test {
 protected:
  static constexpr LPCWSTR kFiles[] = {L"with_image.xml", L"art.png", L"art@2x.png"};

  void SetUp() override {
    toolkit_test::UseFixtureSkins();
    const std::wstring fixtures = CPaintManagerUI::GetResourcePath().str();
    m_folder = fixtures + L"read_ahead_" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
    ::CreateDirectoryW(m_folder.c_str(), nullptr);
    for (LPCWSTR file : kFiles) {
      ASSERT_TRUE(::CopyFileW((fixtures + file).c_str(), (m_folder + file).c_str(), FALSE));
    }
    CPaintManagerUI::SetResourcePath(m_folder.c_str());
  }
  void TearDown() override {
    RemoveFiles();
    ::RemoveDirectoryW(m_folder.c_str());
  }
  void RemoveFiles() {
    for (LPCWSTR file : kFiles) ::DeleteFileW((m_folder + file).c_str());
  }
  // The pixel at the image's red quarter, as the window paints it.
  static COLORREF PaintedPixel(TestWindow& window) {
    return PrintedPixelAt(window, {64, 64}, 8, 8);
  }

  std::wstring m_folder;
};

TEST_F(SkinReadAhead, AWindowMadeLaterNeedsNoFileAndTakesWhatWasReadOnce) {
  { CSkinReadAhead readAhead({L"with_image.xml"}); }  // waits for the reading
  RemoveFiles();

  TestWindow window(L"with_image.xml");
  ASSERT_TRUE(window.CreateAt(0, 0)) << "the skin came from the read-ahead";
  EXPECT_EQ(PaintedPixel(window), RGB(0xFF, 0, 0)) << "and so did its image";
  ::DestroyWindow(window);

  TestWindow second(L"with_image.xml");
  EXPECT_EQ(second.CreateAt(0, 0), nullptr) << "taken by the first window";
}

TEST_F(SkinReadAhead, ACheckedSkinIsNotReadASecondTimeByItsWindow) {
  CDialogBuilder builder;
  ASSERT_TRUE(builder.Check(L"with_image.xml", nullptr));
  RemoveFiles();
  TestWindow window(L"with_image.xml");
  EXPECT_TRUE(window.CreateAt(0, 0)) << "the skin came from the check";
  ::DestroyWindow(window);
}

TEST_F(SkinReadAhead, AboveNinetySixDpiACheckKeepsTheVariantThatTheWindowDraws) {
  CDialogBuilder builder;
  ASSERT_TRUE(builder.Check(L"with_image.xml", nullptr, 144));
  RemoveFiles();
  TestWindow window(L"with_image.xml");
  ASSERT_TRUE(window.CreateAt(0, 0));
  RECT suggested = {0, 0, 96, 96};
  window.SendMessage(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  const SkinImage* image = window.PaintManager().GetImage(L"art.png");
  ASSERT_NE(image, nullptr) << "read by the check";
  EXPECT_EQ(image->size, (SIZE{4, 4})) << "art@2x.png";
  ::DestroyWindow(window);
}

TEST_F(SkinReadAhead, AboveNinetySixDpiTheCheckStillRefusesADamagedImageBesideItsVariant) {
  ASSERT_TRUE(::DeleteFileW((m_folder + L"art.png").c_str()));
  CDialogBuilder builder;
  EXPECT_FALSE(builder.Check(L"with_image.xml", nullptr, 144)) << "drawn at 100 % and as fallback";
  EXPECT_EQ(builder.GetLastSkinError().file, m_folder + L"art.png");
}

TEST_F(SkinReadAhead, WhatIsNotReadAheadIsReadAsBefore) {
  { CSkinReadAhead readAhead({L"no_such_skin.xml"}); }
  TestWindow window(L"with_image.xml");
  ASSERT_TRUE(window.CreateAt(0, 0));
  EXPECT_EQ(PaintedPixel(window), RGB(0xFF, 0, 0));
  ::DestroyWindow(window);
}

}  // namespace

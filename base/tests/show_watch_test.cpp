/*
 * Runs real watches with short bounds and compares what they write to the log. The fixture makes a
 * temporary file for each test and names it in VELMORA_ENGINE_LOG before the watch is made; the
 * tests then read the file back. Late, timely and abandoned windows each get a test.
 */
#include "base/show_watch.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "base/scoped_handle.h"

namespace velmora {
namespace {

// Points the log at a file of its own for one test.
class ShowWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    wchar_t file[MAX_PATH] = {};
    // With 0 as its number GetTempFileNameW also creates the file, so the log starts out empty.
    GetTempFileNameW(folder, L"log", 0, file);
    log_ = file;
    SetEnvironmentVariableW(L"VELMORA_ENGINE_LOG", log_.c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"VELMORA_ENGINE_LOG", nullptr);
    DeleteFileW(log_.c_str());
  }
  // What the log holds once it holds anything, or after a generous bound.
  std::string LoggedSoon() const {
    for (ULONGLONG give_up = GetTickCount64() + 5000; GetTickCount64() < give_up; Sleep(10)) {
      if (!Logged().empty()) break;
    }
    return Logged();
  }
  std::string Logged() const {
    std::string text;
    if (const UniqueStdioFile file(_wfopen(log_.c_str(), L"rb")); file) {
      char chunk[512];
      while (const size_t read = fread(chunk, 1, sizeof(chunk), file.get()))
        text.append(chunk, read);
    }
    return text;
  }

  std::wstring log_;
};

TEST_F(ShowWatchTest, AWindowLateForItsBoundIsNamedWithWhatWasGoingOn) {
  // The bound leaves 500 ms for Step to run before the watcher reads the step.
  ShowWatch watch("app", "the login window", "the start", 500);
  watch.Step("starting the engine");
  EXPECT_EQ(LoggedSoon(),
            "app: the login window has not shown 500 ms after the start; meanwhile: starting the "
            "engine\n");
  // A timeout does not set the event, so Shown still logs its own line after the late one.
  watch.Shown();
  EXPECT_NE(Logged().find("\napp: the login window is shown, "), std::string::npos) << Logged();
}

TEST_F(ShowWatchTest, AWindowInTimeSaysHowLongItTookAndNothingElse) {
  {
    ShowWatch watch("ui", "the game window", "the game address was reached", 50);
    watch.Shown();
  }
  // The watch's thread has ended with the watch: nothing more can come.
  const std::string logged = Logged();
  // rfind from position 0 matches only at the start, so this line must come first in the log.
  EXPECT_EQ(logged.rfind("ui: the game window is shown, ", 0), 0u) << logged;
  EXPECT_NE(logged.find(" ms after the game address was reached\n"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("has not shown"), std::string::npos) << logged;
}

TEST_F(ShowWatchTest, AWatchEndedBeforeItsWindowShowsSaysNothing) {
  { ShowWatch watch("app", "the login window", "the start", 50); }
  EXPECT_EQ(Logged(), "");
}

}  // namespace
}  // namespace velmora

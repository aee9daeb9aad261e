/*
 * Checks SimpleApp's command-line switches and its reference counting. One test hands a fresh
 * recording line to the app for each of four process types and compares what was appended. The
 * other follows a single object from creation to destruction through smart pointers and manual
 * AddRef and Release calls, with a counter that its destructor raises.
 */
#include "app/simple_app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the switches appended to it; everything else is inert.
class RecordingCommandLine : public CefCommandLine {
 public:
  // Kept in call order. The test compares the whole vector, so an extra, missing or reordered
  // switch fails it.
  std::vector<std::wstring> appended;

  void AppendSwitch(const CefString& name) override { appended.push_back(name.ToWString()); }

  bool IsValid() override { return true; }
  bool IsReadOnly() override { return false; }
  CefRefPtr<CefCommandLine> Copy() override { return nullptr; }
  void InitFromArgv(int, const char* const*) override {}
  void InitFromString(const CefString&) override {}
  void Reset() override {}
  void GetArgv(std::vector<CefString>&) override {}
  CefString GetCommandLineString() override { return {}; }
  CefString GetProgram() override { return {}; }
  void SetProgram(const CefString&) override {}
  bool HasSwitches() override { return true; }
  bool HasSwitch(const CefString&) override { return true; }
  CefString GetSwitchValue(const CefString&) override { return {}; }
  void GetSwitches(SwitchMap&) override {}
  void AppendSwitchWithValue(const CefString&, const CefString&) override {}
  bool HasArguments() override { return false; }
  void GetArguments(ArgumentList&) override {}
  void AppendArgument(const CefString&) override {}
  void PrependWrapper(const CefString&) override {}

  IMPLEMENT_REFCOUNTING(RecordingCommandLine);
};

TEST(SimpleAppTest, EveryProcessGetsThePluginSwitchesAndKeepsWebSecurity) {
  CefRefPtr<SimpleApp> app = new SimpleApp;
  // CEF passes an empty type for the browser process, so that process is covered along with its
  // children.
  for (const wchar_t* processType : {L"", L"renderer", L"gpu-process", L"utility"}) {
    // HasSwitch answers yes to everything: a switch already present is appended all the same.
    CefRefPtr<RecordingCommandLine> line = new RecordingCommandLine;
    app->OnBeforeCommandLineProcessing(processType, line.get());
    EXPECT_EQ(line->appended,
              (std::vector<std::wstring>{L"--enable-system-flash", L"--enable-npapi"}))
        << "process type '" << CefString(processType).ToString() << "'";
    EXPECT_TRUE(line->HasOneRef()) << "the app keeps no reference to the line";
  }
}

// Outlives the object, so the test can still read it after the destructor has run.
int g_appsDestroyed = 0;
class CountedApp : public SimpleApp {
 public:
  ~CountedApp() override { ++g_appsDestroyed; }
};

TEST(SimpleAppTest, IsItsOwnBrowserProcessHandlerAndLivesWhileReferenced) {
  SimpleApp* raw = new CountedApp;
  CefRefPtr<CefApp> app = raw;
  CefRefPtr<CefBrowserProcessHandler> handler = app->GetBrowserProcessHandler();
  // The cast matters: a base part of an object may lie at another address than the object itself.
  EXPECT_EQ(handler.get(), static_cast<CefBrowserProcessHandler*>(raw));
  EXPECT_EQ(app->GetBrowserProcessHandler().get(), handler.get());
  EXPECT_EQ(app->GetRenderProcessHandler().get(), nullptr);
  handler->OnContextInitialized();  // does nothing, in particular makes no browser

  // Here `app` and `handler` hold one reference each.
  EXPECT_FALSE(raw->HasOneRef());
  handler = nullptr;
  EXPECT_TRUE(raw->HasOneRef());
  raw->AddRef();
  EXPECT_FALSE(raw->Release()) << "one reference is still held";
  EXPECT_TRUE(raw->HasOneRef());
  // This second reference belongs to `raw`. Clearing `app` drops the count from 2 to 1, and the
  // Release below takes it to 0, after which `raw` dangles and only the counter may be read.
  raw->AddRef();
  app = nullptr;
  EXPECT_EQ(g_appsDestroyed, 0) << "a reference is still held";
  EXPECT_TRUE(raw->Release()) << "the last release destroys it";
  EXPECT_EQ(g_appsDestroyed, 1);
}

}  // namespace

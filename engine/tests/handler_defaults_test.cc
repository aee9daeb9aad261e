// A client written the way programs write them against the engine: one
// object that is every handler, and an application that is its own
// browser-process handler. The defaults must do what the engine's do.
#include "include/cef_app.h"
#include "include/cef_client.h"
#include "include/wrapper/cef_helpers.h"

#include <gtest/gtest.h>

namespace {

class AllHandlers : public CefClient,
                    public CefDisplayHandler,
                    public CefLifeSpanHandler,
                    public CefLoadHandler,
                    public CefRequestHandler,
                    public CefJSDialogHandler,
                    public CefGeolocationHandler,
                    public CefRenderProcessHandler,
                    public CefContextMenuHandler {
 public:
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  IMPLEMENT_REFCOUNTING(AllHandlers);
};

class App : public CefApp, public CefBrowserProcessHandler {
 public:
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }
  IMPLEMENT_REFCOUNTING(App);
};

TEST(HandlerDefaultsTest, ClientOffersNoHandlerUnlessItSaysSo) {
  CefRefPtr<AllHandlers> client = new AllHandlers();
  CefRefPtr<CefClient> as_client = client.get();
  EXPECT_FALSE(as_client->GetDisplayHandler());
  EXPECT_FALSE(as_client->GetRequestHandler());
  EXPECT_FALSE(as_client->GetJSDialogHandler());
  EXPECT_FALSE(as_client->GetContextMenuHandler());
  EXPECT_FALSE(as_client->GetGeolocationHandler());
  EXPECT_FALSE(as_client->GetKeyboardHandler());
  EXPECT_FALSE(as_client->OnProcessMessageReceived(nullptr, PID_RENDERER, nullptr));
  EXPECT_EQ(as_client->GetLifeSpanHandler().get(), static_cast<CefLifeSpanHandler*>(client.get()));
  // One count for the object, whichever interface holds it.
  EXPECT_FALSE(client->HasOneRef());
  as_client = nullptr;
  EXPECT_TRUE(client->HasOneRef());
}

TEST(HandlerDefaultsTest, HandlerDefaultsLetTheEngineGoOn) {
  CefRefPtr<AllHandlers> handler = new AllHandlers();
  CefWindowInfo window_info;
  CefRefPtr<CefClient> popup_client;
  CefBrowserSettings settings;
  bool no_javascript_access = false;
  EXPECT_FALSE(handler->DoClose(nullptr));
  EXPECT_FALSE(handler->RunModal(nullptr));
  EXPECT_FALSE(handler->OnBeforePopup(nullptr, nullptr, "http://x/", "", WOD_NEW_FOREGROUND_TAB,
                                      true, CefPopupFeatures(), window_info, popup_client, settings,
                                      &no_javascript_access));
  EXPECT_FALSE(handler->OnBeforeBrowse(nullptr, nullptr, nullptr, false));
  CefString tooltip("tip");
  EXPECT_FALSE(handler->OnTooltip(nullptr, tooltip));
  bool suppress = false;
  EXPECT_FALSE(handler->OnJSDialog(nullptr, "", "", JSDIALOGTYPE_ALERT, "", "", nullptr, suppress));
  EXPECT_FALSE(handler->OnRequestGeolocationPermission(nullptr, "", 1, nullptr));
  EXPECT_FALSE(handler->CefRenderProcessHandler::GetLoadHandler());
}

TEST(HandlerDefaultsTest, ApplicationIsItsOwnBrowserProcessHandler) {
  CefRefPtr<App> app = new App();
  EXPECT_EQ(app->GetBrowserProcessHandler().get(),
            static_cast<CefBrowserProcessHandler*>(app.get()));
  EXPECT_FALSE(app->GetRenderProcessHandler());
  EXPECT_FALSE(app->GetResourceBundleHandler());
  EXPECT_FALSE(app->GetPrintHandler());
}

TEST(WindowInfoTest, ChildFormTakesTheRectangleInParentCoordinates) {
  CefWindowInfo info;
  info.SetAsChild(reinterpret_cast<HWND>(0x1234), RECT{2, 32, 602, 412});
  EXPECT_EQ(info.parent_window, reinterpret_cast<HWND>(0x1234));
  EXPECT_EQ(info.style, 0x56010000u);
  EXPECT_EQ(info.x, 2);
  EXPECT_EQ(info.y, 32);
  EXPECT_EQ(info.width, 600);
  EXPECT_EQ(info.height, 380);
  EXPECT_EQ(info.ex_style, 0u);
  EXPECT_EQ(info.windowless_rendering_enabled, 0);
}

}  // namespace

// CefGeolocationHandler: a page asks for the user's position. Every callback
// runs on the engine's UI thread. Without a handler the request is denied.
#ifndef CEF_INCLUDE_CEF_GEOLOCATION_HANDLER_H_
#define CEF_INCLUDE_CEF_GEOLOCATION_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"

// Answers a request; may be called on any thread, once.
class CefGeolocationCallback : public virtual CefBase {
 public:
  virtual void Continue(bool allow) = 0;
};

class CefGeolocationHandler : public virtual CefBase {
 public:
  // True when the handler answers `callback` (now or later); false denies.
  virtual bool OnRequestGeolocationPermission(CefRefPtr<CefBrowser> browser,
                                              const CefString& requesting_url, int request_id,
                                              CefRefPtr<CefGeolocationCallback> callback) {
    return false;
  }
  virtual void OnCancelGeolocationPermission(CefRefPtr<CefBrowser> browser, int request_id) {}
};

#endif  // CEF_INCLUDE_CEF_GEOLOCATION_HANDLER_H_

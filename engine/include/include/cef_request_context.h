// CefRequestContext: the profile a browser loads in. This engine has the one
// global context, whose data lives in the cache path of the settings.
#ifndef CEF_INCLUDE_CEF_REQUEST_CONTEXT_H_
#define CEF_INCLUDE_CEF_REQUEST_CONTEXT_H_

#include "include/cef_base.h"

class CefRequestContext : public virtual CefBase {
 public:
  static CefRefPtr<CefRequestContext> GetGlobalContext();

  virtual bool IsSame(CefRefPtr<CefRequestContext> other) = 0;
  virtual bool IsGlobal() = 0;
};

#endif  // CEF_INCLUDE_CEF_REQUEST_CONTEXT_H_

// Thread checks for client code, active in builds without NDEBUG.
#ifndef CEF_INCLUDE_WRAPPER_CEF_HELPERS_H_
#define CEF_INCLUDE_WRAPPER_CEF_HELPERS_H_

#include <cassert>

#include "include/cef_task.h"

#define CEF_REQUIRE_UI_THREAD() assert(CefCurrentlyOn(TID_UI))

#endif  // CEF_INCLUDE_WRAPPER_CEF_HELPERS_H_

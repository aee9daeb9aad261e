// CefRenderHandler: a client handler the engine asks its client for. The
// engine makes no call on it yet; a client that returns none gets the
// engine's default behaviour.
#ifndef CEF_INCLUDE_CEF_RENDER_HANDLER_H_
#define CEF_INCLUDE_CEF_RENDER_HANDLER_H_

#include "include/cef_base.h"

class CefRenderHandler : public virtual CefBase {};

#endif  // CEF_INCLUDE_CEF_RENDER_HANDLER_H_

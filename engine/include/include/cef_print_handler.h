// CefPrintHandler: printing on platforms without a print dialog of their own.
// On Windows the engine never asks for one.
#ifndef CEF_INCLUDE_CEF_PRINT_HANDLER_H_
#define CEF_INCLUDE_CEF_PRINT_HANDLER_H_

#include "include/cef_base.h"

class CefPrintHandler : public virtual CefBase {};

#endif  // CEF_INCLUDE_CEF_PRINT_HANDLER_H_

/*
 * Makes empty, still writable requests for callers of the public factory.
 */
#include "api/request_impl.h"

CefRefPtr<CefRequest> CefRequest::Create() { return new engine::RequestImpl(); }

// The engine's CefRequest: a plain record. Requests handed to handlers are
// made read-only once filled in.
#ifndef VELMORA_ENGINE_API_REQUEST_IMPL_H_
#define VELMORA_ENGINE_API_REQUEST_IMPL_H_

#include "include/cef_request.h"

namespace engine {

// The public setters silently do nothing once read_only_ is set, so a handler that tries to change
// a finished request gets no error and sees the old value.
class RequestImpl : public CefRequest {
 public:
  bool IsReadOnly() override { return read_only_; }
  CefString GetURL() override { return url_; }
  void SetURL(const CefString& url) override {
    if (!read_only_) url_ = url;
  }
  CefString GetMethod() override { return method_; }
  void SetMethod(const CefString& method) override {
    if (!read_only_) method_ = method;
  }
  // Replaces whatever the caller's map held with a copy; later edits to that map reach the request
  // only through SetHeaderMap.
  void GetHeaderMap(HeaderMap& headerMap) override { headerMap = headers_; }
  void SetHeaderMap(const HeaderMap& headerMap) override {
    if (!read_only_) headers_ = headerMap;
  }
  int GetFlags() override { return flags_; }
  void SetFlags(int flags) override {
    if (!read_only_) flags_ = flags;
  }
  CefString GetFirstPartyForCookies() override { return first_party_; }
  void SetFirstPartyForCookies(const CefString& url) override {
    if (!read_only_) first_party_ = url;
  }
  ResourceType GetResourceType() override { return resource_type_; }
  TransitionType GetTransitionType() override { return transition_type_; }
  uint64 GetIdentifier() override { return identifier_; }

  // For the engine, before the request is handed out.
  void SetReadOnly() { read_only_ = true; }
  // These three do not look at read_only_, unlike the public setters, so they still change a
  // request that has been marked read-only.
  void SetResourceType(ResourceType type) { resource_type_ = type; }
  void SetTransitionType(TransitionType type) { transition_type_ = type; }
  void SetIdentifier(uint64 identifier) { identifier_ = identifier; }

 private:
  // Goes from false to true and not back: no method clears it.
  bool read_only_ = false;
  CefString url_;
  // A request whose method is not set is a GET for the main frame, with identifier 0.
  CefString method_ = "GET";
  HeaderMap headers_;
  int flags_ = UR_FLAG_NONE;
  CefString first_party_;
  ResourceType resource_type_ = RT_MAIN_FRAME;
  TransitionType transition_type_ = TT_EXPLICIT;
  uint64 identifier_ = 0;

  IMPLEMENT_REFCOUNTING(RequestImpl);
};

}  // namespace engine

#endif  // VELMORA_ENGINE_API_REQUEST_IMPL_H_

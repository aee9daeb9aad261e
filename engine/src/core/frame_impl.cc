/*
 * Turns a client's calls on a frame into work for its browser, and answers its getters from fields
 * copied under lock_. Each action takes its own reference to the browser and posts there under the
 * DevTools frame id. Update and SetParent refresh the fields on the callback thread; after
 * Invalidate, browser() gives null and the actions do nothing.
 */
#include "core/frame_impl.h"

#include <atomic>

#include "core/browser_impl.h"
#include "core/engine.h"
#include "common/text.h"

namespace engine {

namespace {

int64 NextFrameIdentifier() {
  static std::atomic<int64> next{1};
  return next++;
}

}  // namespace

FrameImpl::FrameImpl(CefRefPtr<BrowserImpl> browser, std::string devtools_id, bool is_main)
    : devtools_id_(std::move(devtools_id)),
      is_main_(is_main),
      identifier_(NextFrameIdentifier()),
      browser_(std::move(browser)) {}

bool FrameImpl::IsValid() { return browser() != nullptr; }

void FrameImpl::LoadRequest(CefRefPtr<CefRequest> request) {
  if (request) LoadURL(request->GetURL());
}

void FrameImpl::LoadURL(const CefString& url) {
  if (auto owner = browser()) owner->PostNavigate(devtools_id_, url.ToString());
}

void FrameImpl::LoadString(const CefString& string_val, const CefString& url) {
  if (auto owner = browser())
    owner->PostLoadHtml(devtools_id_, string_val.ToString(), url.ToString());
}

void FrameImpl::ExecuteJavaScript(const CefString& code, const CefString& /*script_url*/,
                                  int /*start_line*/) {
  if (auto owner = browser()) owner->PostEvaluate(devtools_id_, code.ToString());
}

void FrameImpl::RunEditCommand(const char* command) {
  if (auto owner = browser()) {
    // The command goes between the quotes as it is, so it must hold none: undo gives
    // document.execCommand('undo').
    owner->PostEvaluate(devtools_id_, std::string("document.execCommand('") + command + "')");
  }
}

CefString FrameImpl::GetName() {
  std::lock_guard lock(lock_);
  return name_;
}

CefRefPtr<CefFrame> FrameImpl::GetParent() {
  std::string parent;
  {
    // The lock ends before browser() takes it again: std::mutex is not recursive, so holding it
    // across that call would deadlock.
    std::lock_guard lock(lock_);
    parent = parent_id_;
  }
  auto owner = browser();
  return owner && !parent.empty() ? owner->FrameById(parent) : nullptr;
}

CefString FrameImpl::GetURL() {
  std::lock_guard lock(lock_);
  return url_;
}

CefRefPtr<CefBrowser> FrameImpl::GetBrowser() { return browser().get(); }

void FrameImpl::Update(const std::string& parent_id, const std::string& name,
                       const std::string& url) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  std::lock_guard lock(lock_);
  parent_id_ = parent_id;
  name_ = name;
  url_ = url;
}

void FrameImpl::SetParent(const std::string& parent_id) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  std::lock_guard lock(lock_);
  parent_id_ = parent_id;
}

void FrameImpl::Invalidate() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  CefRefPtr<BrowserImpl> owner;
  {
    std::lock_guard lock(lock_);
    // Swapped out and released after the lock: if this was the last reference, the browser's
    // destructor runs with lock_ free.
    owner.swap(browser_);
  }
}

CefRefPtr<BrowserImpl> FrameImpl::browser() {
  std::lock_guard lock(lock_);
  return browser_;
}

}  // namespace engine

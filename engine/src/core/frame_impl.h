// The engine's CefFrame: one frame of a browser's page, named by its DevTools
// frame id. Its getters may be called on any thread; its actions are handed
// to the browser on the engine's callback thread.
#ifndef VELMORA_ENGINE_CORE_FRAME_IMPL_H_
#define VELMORA_ENGINE_CORE_FRAME_IMPL_H_

#include <mutex>
#include <string>

#include "include/cef_frame.h"

namespace engine {

class BrowserImpl;

class FrameImpl : public CefFrame {
 public:
  FrameImpl(CefRefPtr<BrowserImpl> browser, std::string devtools_id, bool is_main);

  bool IsValid() override;
  void Undo() override { RunEditCommand("undo"); }
  void Redo() override { RunEditCommand("redo"); }
  void Cut() override { RunEditCommand("cut"); }
  void Copy() override { RunEditCommand("copy"); }
  void Paste() override { RunEditCommand("paste"); }
  void Delete() override { RunEditCommand("delete"); }
  void SelectAll() override { RunEditCommand("selectAll"); }
  void LoadRequest(CefRefPtr<CefRequest> request) override;
  void LoadURL(const CefString& url) override;
  void LoadString(const CefString& string_val, const CefString& url) override;
  void ExecuteJavaScript(const CefString& code, const CefString& script_url,
                         int start_line) override;
  bool IsMain() override { return is_main_; }
  bool IsFocused() override { return is_main_; }
  CefString GetName() override;
  int64 GetIdentifier() override { return identifier_; }
  CefRefPtr<CefFrame> GetParent() override;
  CefString GetURL() override;
  CefRefPtr<CefBrowser> GetBrowser() override;

  // The engine's callback thread.
  [[nodiscard]] const std::string& devtools_id() const { return devtools_id_; }
  void Update(const std::string& parent_id, const std::string& name, const std::string& url);
  void SetParent(const std::string& parent_id);
  // The frame has left its page: it stays an object but does nothing.
  void Invalidate();

 private:
  void RunEditCommand(const char* command);
  CefRefPtr<BrowserImpl> browser();

  const std::string devtools_id_;
  const bool is_main_;
  const int64 identifier_;
  std::mutex lock_;
  CefRefPtr<BrowserImpl> browser_;
  std::string parent_id_;
  std::string name_;
  std::string url_;

  IMPLEMENT_REFCOUNTING(FrameImpl);
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_FRAME_IMPL_H_

#include "core/page_ui.h"

#include <cmath>

#include "core/engine.h"
#include "common/log.h"
#include "common/text.h"
#include "launch/host_path.h"
#include "view/clipboard.h"
#include "view/cursor.h"
#include "view/file_chooser.h"
#include "view/js_dialogs.h"
#include "view/page_script.h"
#include "view/select_popup.h"

namespace engine {

namespace {

HWND TopLevel(HWND window) { return GetAncestor(window, GA_ROOT); }

LPARAM PackPoint(LONG x, LONG y) {
  return MAKELPARAM(static_cast<short>(x), static_cast<short>(y));
}

// The browser reads files on its own side: under Wine, the host's path.
std::string BrowserSidePath(const std::wstring& path) {
  if (RunningUnderWine()) return Utf8(ToHostPath(path).value_or(path));
  return Utf8(path);
}

}  // namespace

PageUi::PageUi(Send send, std::shared_ptr<WindowTasks> tasks, std::function<HWND()> window)
    : send_(std::move(send)),
      tasks_(std::move(tasks)),
      window_(std::move(window)),
      input_([this](const InputCommand& command, InputQueue::Done done) {
        DevToolsSession::Reply reply;
        if (done) {
          reply = [weak = weak_from_this(), done](const devtools::Message&) {
            if (weak.lock()) done();
          };
        }
        send_(command.method, command.params, std::move(reply));
      }) {}

void PageUi::Attach(const std::string& main_frame_id) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  main_frame_id_ = main_frame_id;
  send_("Runtime.addBinding", {{"name", kViewBinding}, {"executionContextName", kViewWorld}}, {});
  send_("Page.addScriptToEvaluateOnNewDocument",
        {{"source", ViewPageScript()}, {"worldName", kViewWorld}}, {});
  send_("Page.setInterceptFileChooserDialog", {{"enabled", true}}, {});
  send_("Browser.setDownloadBehavior", {{"behavior", "deny"}}, {});
}

const PageUi::Events& PageUi::PageEvents() {
  static const Events events = {
      Events::On<devtools::ParseBindingCalled, &PageUi::OnBindingCalled>("Runtime.bindingCalled"),
      Events::On<devtools::ParseJavascriptDialogOpening, &PageUi::OnJsDialog>(
          "Page.javascriptDialogOpening"),
      Events::On<devtools::ParseFileChooserOpened, &PageUi::OnFileChooser>(
          "Page.fileChooserOpened"),
      Events::On<devtools::ParseExecutionContextCreated, &PageUi::OnContextCreated>(
          "Runtime.executionContextCreated"),
      Events::On<devtools::ParseExecutionContextDestroyed, &PageUi::OnContextDestroyed>(
          "Runtime.executionContextDestroyed"),
      Events::On<devtools::ParseNoParams, &PageUi::OnContextsCleared>(
          "Runtime.executionContextsCleared"),
  };
  return events;
}

void PageUi::OnEvent(const devtools::Message& message) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  PageEvents().Dispatch(*this, message);
}

void PageUi::Input(InputCommand command) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  input_.Push(std::move(command));
}

void PageUi::Paste(const std::wstring& text) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  for (const auto& [context_id, frame_id] : view_contexts_) {
    if (frame_id != main_frame_id_) continue;
    input_.PushAndHold({"Runtime.evaluate",
                        {{"expression", PutOnPageClipboardExpression(Utf8(ToPageLineEnds(text)))},
                         {"contextId", context_id},
                         {"userGesture", true}}});
    return;
  }
}

void PageUi::OnBindingCalled(const devtools::BindingCall& call) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (call.name != kViewBinding) return;
  const devtools::Json report =
      devtools::Json::parse(call.payload, nullptr, /*allow_exceptions=*/false);
  if (report.is_object()) OnViewReport(report, call.execution_context_id);
}

void PageUi::OnViewReport(const devtools::Json& report, int context_id) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  const std::string kind = devtools::StringAt(report, "kind");
  HWND window = window_();
  if (kind == "cursor") {
    LPCWSTR cursor = SystemCursorFor(devtools::StringAt(report, "cursor"));
    PostMessageW(window, kSetPageCursor, 0,
                 reinterpret_cast<LPARAM>(cursor ? LoadCursorW(nullptr, cursor) : nullptr));
  } else if (kind == "caret") {
    auto pixel = [&](const char* side) {
      return std::lround(devtools::NumberAt(report, side).value_or(0.0));
    };
    PostMessageW(window, kSetPageCaret, PackPoint(pixel("left"), pixel("top")),
                 PackPoint(pixel("right"), pixel("bottom")));
  } else if (kind == "copy") {
    const std::wstring text = ToClipboardLineEnds(Wide(devtools::StringAt(report, "text")));
    OnWindow([text](HWND window) {
      if (!WriteClipboardText(window, text)) Log("could not put the page's copy on the clipboard");
    });
  } else if (kind == "select") {
    if (auto popup = ParseSelectReport(report)) ShowSelect(std::move(*popup), context_id);
  }
}

void PageUi::ShowSelect(SelectPopup popup, int context_id) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  OnWindow([weak = weak_from_this(), popup = std::move(popup), context_id](HWND window) {
    const std::optional<int> chosen = ShowSelectPopup(window, popup);
    PostBack(weak, [chosen, context_id](PageUi& page) {
      page.Evaluate(context_id, ChooseOptionExpression(chosen.value_or(-1)));
    });
  });
}

void PageUi::OnJsDialog(const devtools::JavascriptDialog& dialog) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  const std::optional<JsDialogRequest> request = JsDialogRequestFor(dialog);
  // Leaving the page is always asked: stopping dialogs must not keep changes
  // from being lost without a word.
  const bool may_stop = request && request->type != JsDialogType::kBeforeUnload;
  if (!request || (may_stop && dialogs_stopped_)) {
    send_("Page.handleJavaScriptDialog", {{"accept", false}}, {});
    return;
  }
  const bool offers_stop = may_stop && dialog_streak_.OpensWithOffer(DialogStreak::Clock::now());
  OnWindow([weak = weak_from_this(), request = *request, offers_stop](HWND window) {
    const JsDialogAnswer answer = ShowJsDialog(window, request, offers_stop);
    PostBack(weak, [answer](PageUi& page) {
      page.dialog_streak_.Answered(DialogStreak::Clock::now());
      if (answer.stop_dialogs) page.dialogs_stopped_ = true;
      page.send_("Page.handleJavaScriptDialog", JsDialogAnswerParams(answer), {});
    });
  });
}

void PageUi::OnFileChooser(const devtools::FileChooser& chooser) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  const int node = chooser.backend_node_id;
  const bool multiple = chooser.multiple;
  OnWindow([weak = weak_from_this(), node, multiple](HWND window) {
    const std::optional<std::vector<std::wstring>> files =
        ShowFileChooser(TopLevel(window), multiple);
    if (!files) return;
    devtools::Json paths = devtools::Json::array();
    for (const auto& file : *files) paths.push_back(BrowserSidePath(file));
    PostBack(weak, [node, paths](PageUi& page) {
      page.send_("DOM.setFileInputFiles", {{"files", paths}, {"backendNodeId", node}}, {});
    });
  });
}

void PageUi::OnContextCreated(const devtools::ExecutionContext& context) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (context.name == kViewWorld) view_contexts_[context.id] = context.frame_id;
}

void PageUi::OnContextDestroyed(const devtools::ExecutionContext& context) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  view_contexts_.erase(context.id);
}

void PageUi::OnContextsCleared(const devtools::NoParams&) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // A new document in the main frame: a page of its own for dialogs too.
  view_contexts_.clear();
  dialog_streak_ = {};
  dialogs_stopped_ = false;
}

void PageUi::Evaluate(int context_id, const std::string& expression) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  send_("Runtime.evaluate",
        {{"expression", expression}, {"contextId", context_id}, {"userGesture", true}}, {});
}

void PageUi::OnWindow(WindowTasks::Task task) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  tasks_->Post(window_(), std::move(task));
}

void PageUi::PostBack(std::weak_ptr<PageUi> page, std::function<void(PageUi&)> task) {
  Engine::Get().Post([weak = std::move(page), task = std::move(task)] {
    if (auto page = weak.lock()) task(*page);
  });
}

}  // namespace engine

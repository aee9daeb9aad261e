/*
 * Carries what a page shows or asks for to its window, and the player's answers back to the page.
 * DevTools events come through OnEvent; the script that Attach installs reports by a binding, and
 * OnViewReport sorts its reports by kind. What needs an answer from the window runs as a task on
 * its thread, and PostBack returns the result here, where it becomes a DevTools command.
 * view_contexts_, kept by the execution context events, ties each context to its frame. Tasks and
 * replies that come back hold the PageUi weakly, as it may be gone by then.
 */
#include "core/page_ui.h"

#include "core/engine.h"
#include "common/log.h"
#include "core/post_back.h"
#include "common/text.h"
#include "devtools/base64.h"
#include "launch/host_path.h"
#include "view/clipboard.h"
#include "view/cursor.h"
#include "view/file_chooser.h"
#include "view/js_dialogs.h"
#include "view/page_script.h"
#include "view/page_tooltip.h"
#include "view/select_popup.h"
#include "view/text_menu.h"

namespace engine {

namespace {

HWND TopLevel(HWND window) { return GetAncestor(window, GA_ROOT); }

// The casts keep the low 16 bits, so negative coordinates survive if read back as signed: (-5, 20)
// packs as 0x0014FFFB.
LPARAM PackPoint(LONG x, LONG y) {
  return MAKELPARAM(static_cast<short>(x), static_cast<short>(y));
}

// A cursor's file larger than this (base64) is no cursor a browser would show.
constexpr size_t kMaxCursorFileChars = 256 * 1024;

// The hot spot is part of the key because a cached image carries it: one image at 4 8 and at 0 0
// makes two entries.
std::string ImageCursorKey(const CssCursor& cursor) {
  if (!cursor.hot_spot) return cursor.image_url;
  return cursor.image_url + " " + std::to_string(cursor.hot_spot->x) + " " +
         std::to_string(cursor.hot_spot->y);
}

// The hot spot: as the page's CSS gives it, or as a .cur file gives it, or the top left.
POINT HotSpotOf(const CssCursor& cursor, const std::string& file_base64) {
  if (cursor.hot_spot) return *cursor.hot_spot;
  // 44 base64 characters are 11 whole groups of 4, so the cut decodes by itself to 33 bytes,
  // enough for a .cur file's 6-byte header and its first 16-byte entry, which holds the hot spot.
  const auto head = Base64Decode(file_base64.substr(0, 44));
  return (head ? CurFileHotSpot(*head) : std::nullopt).value_or(POINT{0, 0});
}

}  // namespace

PageUi::PageUi(Send send, std::shared_ptr<WindowTasks> tasks, std::function<HWND()> window,
               std::function<void(bool)> on_full_screen)
    : send_(std::move(send)),
      tasks_(std::move(tasks)),
      window_(std::move(window)),
      on_full_screen_(std::move(on_full_screen)),
      input_([this](const InputCommand& command, InputQueue::Done done) {
        DevToolsSession::Reply reply;
        if (done) {
          // done runs only while the PageUi lives, since the queue it comes from is a member of
          // it. weak_from_this is taken as a command goes out: inside the constructor it would
          // still be empty.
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
  // Takes effect for documents made from now on, so Attach must come before the navigation whose
  // page is to have the script.
  send_("Page.addScriptToEvaluateOnNewDocument",
        {{"source", ViewPageScript()}, {"worldName", kViewWorld}}, {});
  send_("Page.setInterceptFileChooserDialog", {{"enabled", true}}, {});
}

const PageUi::Events PageUi::kPageEvents = {
    Events::On<devtools::ParseBindingCalled, &PageUi::OnBindingCalled>("Runtime.bindingCalled"),
    Events::On<devtools::ParseJavascriptDialogOpening, &PageUi::OnJsDialog>(
        "Page.javascriptDialogOpening"),
    Events::On<devtools::ParseFileChooserOpened, &PageUi::OnFileChooser>("Page.fileChooserOpened"),
    Events::On<devtools::ParseExecutionContextCreated, &PageUi::OnContextCreated>(
        "Runtime.executionContextCreated"),
    Events::On<devtools::ParseExecutionContextDestroyed, &PageUi::OnContextDestroyed>(
        "Runtime.executionContextDestroyed"),
    Events::On<devtools::ParseNoParams, &PageUi::OnContextsCleared>(
        "Runtime.executionContextsCleared"),
};

void PageUi::OnEvent(const devtools::Message& message) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  kPageEvents.Dispatch(*this, message);
}

void PageUi::Input(InputCommand command) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  input_.Push(std::move(command));
}

// Goes through the input queue, so that keys pressed after the paste reach the page after its
// text. The first view context found for the main frame takes it; with none, nothing is sent.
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

void PageUi::ExitFullscreen() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  EvaluateInMainFrame(ExitFullscreenExpression());
}

void PageUi::ReleasePointer() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // The pointer may be locked from a frame other than the main one, so all view contexts are told.
  EvaluateEverywhere(ReleasePointerExpression());
}

void PageUi::OnBindingCalled(const devtools::BindingCall& call) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (call.name != kViewBinding) return;
  const devtools::Json report =
      devtools::Json::parse(call.payload, nullptr, /*allow_exceptions=*/false);
  // A payload that is not JSON parses to a discarded value instead of throwing, and is_object()
  // turns it away along with arrays and plain values.
  if (report.is_object()) OnViewReport(report, call.execution_context_id);
}

void PageUi::OnViewReport(const devtools::Json& report, int context_id) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  const std::string kind = devtools::StringAt(report, "kind");
  HWND window = window_();
  if (kind == "cursor") {
    OnCursor(ParseCssCursor(devtools::StringAt(report, "cursor")), context_id);
  } else if (kind == "caret") {
    // Both points fit in the message itself, so it can be posted without keeping an object alive
    // or waiting for the window.
    PostMessageW(window, kSetPageCaret,
                 PackPoint(ReportedPixel(report, "left"), ReportedPixel(report, "top")),
                 PackPoint(ReportedPixel(report, "right"), ReportedPixel(report, "bottom")));
  } else if (kind == "copy") {
    const std::wstring text = ToClipboardLineEnds(Wide(devtools::StringAt(report, "text")));
    OnWindow([text](HWND window) {
      if (!WriteClipboardText(window, text)) Log("could not put the page's copy on the clipboard");
    });
  } else if (kind == "fullscreen") {
    // The top document's alone: a frame's full screen makes its element the top's too.
    const auto frame = view_contexts_.find(context_id);
    if (frame != view_contexts_.end() && frame->second == main_frame_id_)
      on_full_screen_(devtools::FlagAt(report, "on"));
  } else if (kind == "pointerlock") {
    PostMessageW(window, kSetPointerLock, devtools::FlagAt(report, "locked") ? TRUE : FALSE, 0);
  } else if (kind == "select") {
    if (auto popup = ParseSelectReport(report)) ShowSelect(std::move(*popup), context_id);
  } else if (kind == "menu") {
    if (auto menu = ParseTextMenuReport(report)) OpenTextMenu(*menu, context_id);
  } else if (kind == "tooltip") {
    if (auto target = ParseTooltipReport(report)) {
      OnWindow([target = std::move(*target)](HWND window) {
        // SendMessageW returns only when the window has handled the message, so the pointer to the
        // task's own target stays good for that long.
        SendMessageW(window, kSetPageTooltip, 0, reinterpret_cast<LPARAM>(&target));
      });
    }
  }
}

void PageUi::OpenTextMenu(const TextMenuState& menu, int context_id) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  OnWindow([weak = weak_from_this(), menu, context_id](HWND window) {
    const std::optional<TextCommand> chosen = ShowTextMenu(window, menu);
    if (!chosen) return;
    // The clipboard is read only for a paste, here on the window's thread; the other commands
    // carry an empty text, and so does a paste with nothing to read.
    const std::wstring paste =
        *chosen == TextCommand::kPaste ? ReadClipboardText(window).value_or(L"") : L"";
    PostBack<PageUi>(weak, [command = *chosen, paste, context_id](PageUi& page) {
      // In the input's order: what the player types next goes after the edit.
      page.input_.PushAndHold(
          {"Runtime.evaluate",
           {{"expression", EditExpression(TextCommandName(command), Utf8(ToPageLineEnds(paste)))},
            {"contextId", context_id},
            {"userGesture", true}}});
    });
  });
}

void PageUi::OnCursor(const CssCursor& cursor, int context_id) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // Each cursor asked for takes a number, and an image is shown only if its number is still the
  // latest: image 7, read after cursor 8 was asked for, is cached but not shown.
  const unsigned shown = ++cursors_shown_;
  if (!cursor.image_url.empty()) {
    if (const auto known = image_cursors_.find(ImageCursorKey(cursor));
        known != image_cursors_.end()) {
      UseImageCursor(known->second, shown);
      return;
    }
    ReadImageCursor(cursor, context_id, shown);
  }
  // Until the image is read, and when it cannot be: the keyword it falls back to. Cursors go as
  // window tasks, image or not, so that the window takes them in the order asked for.
  LPCWSTR system = SystemCursorFor(cursor.keyword);
  // A system cursor loaded without a module is shared and must not be destroyed, unlike the ones
  // UseImageCursor makes. A keyword with no system cursor sends null.
  HCURSOR shared = system ? LoadCursorW(nullptr, system) : nullptr;
  OnWindow([shared](HWND window) {
    SendMessageW(window, kSetPageCursor, 0, reinterpret_cast<LPARAM>(shared));
  });
}

void PageUi::ReadImageCursor(const CssCursor& cursor, int context_id, unsigned shown) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // With no known frame nothing is read, and the keyword's cursor that OnCursor sends next stays.
  const auto frame = view_contexts_.find(context_id);
  if (frame == view_contexts_.end()) return;
  // The browser loaded the image with the page's style, whatever its origin; its bytes are
  // decoded in the page's renderer, so that no image of the page's is decoded here.
  send_("Page.getResourceContent", {{"frameId", frame->second}, {"url", cursor.image_url}},
        [weak = weak_from_this(), cursor, context_id, shown](const devtools::Message& reply) {
          const std::string file = devtools::StringAt(reply.result, "content");
          auto page = weak.lock();
          // An empty, oversized or non-base64 file is turned away before the renderer is given it.
          // The limit of 262144 characters stands for 196608 bytes of file.
          if (!page || file.empty() || file.size() > kMaxCursorFileChars ||
              !devtools::FlagAt(reply.result, "base64Encoded"))
            return;
          const POINT hot_spot = HotSpotOf(cursor, file);
          page->send_("Runtime.evaluate",
                      devtools::EvaluateForValueParams(CursorPixelsExpression(file), context_id),
                      [weak, key = ImageCursorKey(cursor), hot_spot,
                       shown](const devtools::Message& reply) {
                        auto page = weak.lock();
                        if (!page) return;
                        std::optional<CursorImage> image =
                            ParseCursorPixels(devtools::EvaluatedValue(reply.result));
                        if (!image) return;
                        image->hot_spot = hot_spot;
                        auto decoded = std::make_shared<const CursorImage>(std::move(*image));
                        // A full cache is emptied whole; images in waiting tasks live on by their
                        // shared pointers.
                        if (page->image_cursors_.size() >= kMaxImageCursors)
                          page->image_cursors_.clear();
                        page->image_cursors_[key] = decoded;
                        page->UseImageCursor(decoded, shown);
                      });
        });
}

void PageUi::UseImageCursor(std::shared_ptr<const CursorImage> image, unsigned shown) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // The mouse has moved on to another cursor meanwhile.
  if (shown != cursors_shown_) return;
  OnWindow([image = std::move(image)](HWND window) {
    // Made on the window's thread. release() gives up the handle with the message, so it is not
    // destroyed when the task ends; a failed creation sends nothing, and the earlier cursor stays.
    velmora::UniqueIcon cursor = CreateImageCursor(*image);
    if (cursor)
      SendMessageW(window, kSetPageImageCursor, 0, reinterpret_cast<LPARAM>(cursor.release()));
  });
}

void PageUi::ShowSelect(SelectPopup popup, int context_id) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  OnWindow([weak = weak_from_this(), popup = std::move(popup), context_id](HWND window) {
    const std::optional<int> chosen = ShowSelectPopup(window, popup);
    PostBack<PageUi>(weak, [chosen, context_id](PageUi& page) {
      // -1 stands for a popup closed without a choice; it is sent as well, so the page hears of
      // either outcome.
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
  // The page's script waits until the dialog is handled, so one that is not shown must be refused
  // at once rather than ignored.
  if (!request || (may_stop && dialogs_stopped_)) {
    send_("Page.handleJavaScriptDialog", {{"accept", false}}, {});
    return;
  }
  // A beforeunload neither offers the stop nor asks the streak, as the && ends at may_stop.
  const bool offers_stop = may_stop && dialog_streak_.OpensWithOffer(DialogStreak::Clock::now());
  ++dialogs_shown_;
  OnWindow([weak = weak_from_this(), request = *request, offers_stop](HWND window) {
    const JsDialogAnswer answer = ShowJsDialog(window, request, offers_stop);
    PostBack<PageUi>(weak, [answer](PageUi& page) {
      --page.dialogs_shown_;
      page.dialog_streak_.Answered(DialogStreak::Clock::now());
      // Lasts until OnContextsCleared, so a new document may show dialogs again.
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
    // Cancelled: no command goes, and the input's files stay as they were.
    if (!files) return;
    devtools::Json paths = devtools::Json::array();
    // The browser reads the files on its own side.
    for (const auto& file : *files) paths.push_back(Utf8(BrowserSidePath(file)));
    PostBack<PageUi>(weak, [node, paths](PageUi& page) {
      page.send_("DOM.setFileInputFiles", {{"files", paths}, {"backendNodeId", node}}, {});
    });
  });
}

void PageUi::OnContextCreated(const devtools::ExecutionContext& context) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // Contexts of other worlds are not entered, so the scripts sent by way of this map stay out of
  // the page's own world; erasing such a context in OnContextDestroyed does nothing.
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
  // userGesture makes the expression run as if the user had acted, which browsers require for some
  // actions.
  send_("Runtime.evaluate",
        {{"expression", expression}, {"contextId", context_id}, {"userGesture", true}}, {});
}

void PageUi::EvaluateInMainFrame(const std::string& expression) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  for (const auto& [context_id, frame_id] : view_contexts_) {
    if (frame_id == main_frame_id_) Evaluate(context_id, expression);
  }
}

void PageUi::EvaluateEverywhere(const std::string& expression) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  for (const auto& [context_id, frame_id] : view_contexts_) Evaluate(context_id, expression);
}

void PageUi::OnWindow(WindowTasks::Task task) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // window_() is read as the task is posted, so the task goes to the window of that moment.
  tasks_->Post(window_(), std::move(task));
}

}  // namespace engine

// The DevTools messages the engine sends and reads, as plain data: a command
// becomes JSON text, JSON text becomes a message and then an event record.
// Pure functions; nothing here touches a socket or a thread.
#ifndef VELMORA_ENGINE_DEVTOOLS_PROTOCOL_H_
#define VELMORA_ENGINE_DEVTOOLS_PROTOCOL_H_

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::devtools {

using Json = nlohmann::json;

// One message from the browser: a reply (id set) or an event (method set).
struct Message {
  std::optional<int> id;
  std::string method;
  std::string session_id;
  Json params;        // of an event
  Json result;        // of a reply
  std::string error;  // of a failed reply
};

inline constexpr int kMaxJsonDepth = 64;

// Null for text that is not a JSON object, an object that is neither a reply
// nor an event, or one nested deeper than kMaxJsonDepth.
std::optional<Message> ParseMessage(const std::string& text);

// The method of an event, read from the text's first bytes as the browser
// writes every event ({"method":"Domain.event",...}) without parsing the
// rest; nothing for a reply or for a text that starts some other way (which
// only a full parse can then tell).
std::optional<std::string_view> LeadingEventMethod(std::string_view text);

std::string BuildCommand(int id, const std::string& method, const Json& params,
                         const std::string& session_id);
// A message as the trace may show it: the values of Authorization and
// Proxy-Authorization headers blanked, since they carry a password.
std::string RedactedForTrace(std::string text);

// One member of an object, read whatever the browser or a page put there:
// a missing member, and one of another type, read as the empty string, false
// or null (Json::value would throw on the engine's thread instead).
std::string StringAt(const Json& object, const char* key);
bool FlagAt(const Json& object, const char* key);
std::optional<int> IntAt(const Json& object, const char* key);
std::optional<double> NumberAt(const Json& object, const char* key);

// The records below are what the engine reads of each event: a parser gives
// null for params that do not fit, and the event is then dropped.

// An event with nothing in it that the engine reads (Inspector.targetCrashed).
struct NoParams {};
std::optional<NoParams> ParseNoParams(const Json& params);

// Page.frameAttached, frameDetached, frameStartedLoading, frameStoppedLoading.
struct FrameEvent {
  std::string frame_id;
  std::string parent_id;  // of frameAttached
  // Of frameDetached: the frame went to a renderer of its own (its site
  // changed), and stays in the page.
  bool swapped = false;
};
std::optional<FrameEvent> ParseFrameEvent(const Json& params);

// Page.lifecycleEvent.
struct LifecycleEvent {
  std::string frame_id;
  std::string name;
};
std::optional<LifecycleEvent> ParseLifecycleEvent(const Json& params);

// Network.loadingFinished and loadingFailed.
struct NetworkLoad {
  std::string request_id;
  std::string error_text;  // of loadingFailed
};
std::optional<NetworkLoad> ParseNetworkLoad(const Json& params);

// Target.detachedFromTarget.
struct DetachedTarget {
  std::string session_id;
};
std::optional<DetachedTarget> ParseDetachedFromTarget(const Json& params);

// Runtime.consoleAPICalled: its arguments as one line of text.
struct ConsoleCall {
  std::string text;
};
std::optional<ConsoleCall> ParseConsoleApiCalled(const Json& params);

// Page.javascriptDialogOpening: never null, since a dialog of a type the
// engine does not know must still be answered.
struct JavascriptDialog {
  std::string type;
  std::string message;
  std::string default_prompt;
  std::string url;
};
std::optional<JavascriptDialog> ParseJavascriptDialogOpening(const Json& params);
// Page.javascriptDialogClosed: whether the dialog was accepted.
struct DialogClosed {
  bool accepted = false;
};
std::optional<DialogClosed> ParseJavascriptDialogClosed(const Json& params);

// Page.fileChooserOpened.
struct FileChooser {
  int backend_node_id = 0;
  bool multiple = false;
};
std::optional<FileChooser> ParseFileChooserOpened(const Json& params);

// Runtime.executionContextCreated (all) and executionContextDestroyed (the id).
struct ExecutionContext {
  int id = 0;
  std::string name;
  std::string frame_id;
  std::string origin;
  bool is_default = false;  // the frame's main world, where the page's own scripts run
};
std::optional<ExecutionContext> ParseExecutionContextCreated(const Json& params);
std::optional<ExecutionContext> ParseExecutionContextDestroyed(const Json& params);

// Target.attachedToTarget.
struct AttachedTarget {
  std::string session_id;
  std::string target_id;
  std::string type;
  std::string opener_id;
  bool waiting_for_debugger = false;
};
std::optional<AttachedTarget> ParseAttachedToTarget(const Json& params);

// Fetch.requestPaused, for a document. A response-stage pause carries a
// status code or an error reason.
struct PausedRequest {
  std::string request_id;
  std::string network_id;  // the Network domain's id of the same request
  std::string frame_id;
  std::string url;
  std::string method;
  std::string resource_type;
  bool is_redirect = false;
  bool at_response = false;
  std::string error_reason;  // at_response only; empty when the response arrived
  int status_code = 0;
};
std::optional<PausedRequest> ParseRequestPaused(const Json& params);

// Page.frameNavigated.
struct NavigatedFrame {
  std::string frame_id;
  std::string parent_id;
  std::string name;
  std::string url;
  // When the frame now shows the browser's own error page: the address that
  // failed, without its fragment, as the document request named it. Else empty.
  std::string unreachable_url;
};
std::optional<NavigatedFrame> ParseFrameNavigated(const Json& params);

// Page.windowOpen.
struct WindowOpen {
  std::string url;
  std::string window_name;
  std::vector<std::string> features;
  bool user_gesture = false;
};
std::optional<WindowOpen> ParseWindowOpen(const Json& params);

// Page.screencastFrame, with the JPEG still in base64.
struct ScreencastFrame {
  int ack_id = 0;
  std::string jpeg_base64;
};
std::optional<ScreencastFrame> ParseScreencastFrame(const Json& params);

// Runtime.bindingCalled.
struct BindingCall {
  std::string name;
  std::string payload;
  int execution_context_id = 0;
};
std::optional<BindingCall> ParseBindingCalled(const Json& params);

// Fetch.authRequired: a site, or the proxy on the way to it, asks for a user
// name and password before it answers a document request.
struct AuthRequest {
  std::string request_id;
  bool from_proxy = false;
  std::string origin;  // of whoever asks: the site, or the proxy
  std::string realm;   // the asker's own words, as it sent them
};
std::optional<AuthRequest> ParseAuthRequired(const Json& params);

// Browser.downloadWillBegin and Browser.downloadProgress, on the session of
// the page that started the download.
struct DownloadStart {
  std::string guid;
  std::string frame_id;
  std::string url;
  std::string suggested_name;  // the server's or the page's; untrusted
};
std::optional<DownloadStart> ParseDownloadWillBegin(const Json& params);
enum class DownloadState { kInProgress, kCompleted, kCanceled };
struct DownloadProgress {
  std::string guid;
  DownloadState state = DownloadState::kInProgress;
};
std::optional<DownloadProgress> ParseDownloadProgress(const Json& params);

// Replies.
// Page.getNavigationHistory.
struct NavigationHistory {
  int current_index = 0;
  int entry_count = 0;
};
NavigationHistory ParseNavigationHistory(const Json& result);
// Runtime.evaluate by value (EvaluateForValueParams): what the expression gave;
// null when it gave nothing readable.
Json EvaluatedValue(const Json& result);

// Command parameters.
Json AutoAttachParams();
Json CreateTargetParams();
// Pauses document requests only; a popup's are all failed.
Json DocumentFetchPatterns();
// The player's pages and their frames: document requests paused, and each
// sign-in a site or proxy asks for on the way (Fetch.authRequired).
Json PageFetchParams();
// Credentials for that request alone; none: the asker's own answer (its 401
// or 407 page) is shown.
struct Credentials {
  std::string user;
  std::string password;
};
Json ContinueWithAuthParams(const std::string& request_id,
                            const std::optional<Credentials>& credentials);
// Downloads are saved in `folder` (the browser's own path) under their guid,
// with their events on the session that sends it.
Json DownloadBehaviorParams(const std::string& folder);
// The page's viewport, the screen it reports (the headless browser's own is
// 800 x 600) and its window's place on that screen (window.screenX, screenY,
// from the screen's corner), all in CSS pixels, and how many device pixels one
// CSS pixel is (the page's devicePixelRatio).
struct DeviceMetrics {
  int width = 0;
  int height = 0;
  int screen_width = 0;
  int screen_height = 0;
  int x = 0;
  int y = 0;
  double device_scale_factor = 1;
};
Json DeviceMetricsParams(const DeviceMetrics& metrics);
Json ScreencastParams();
Json NavigateParams(const std::string& url, const std::string& frame_id);
// Evaluates `expression` in the context, awaiting its promise, for its value.
Json EvaluateForValueParams(const std::string& expression, int context_id);
Json FulfillHtmlParams(const std::string& request_id, const std::string& html_utf8);
Json FailRequestParams(const std::string& request_id, const std::string& reason);

// The engine's own world in each document, which page scripts cannot reach;
// the binding the title comes through exists only there, and the script
// that reports it runs there, for the top document alone, cut to
// kMaxTitleChars.
inline constexpr char kEngineWorld[] = "velmora-engine";
inline constexpr char kTitleBinding[] = "__velmoraTitle";
inline constexpr size_t kMaxTitleChars = 4096;
std::string TitleObserverScript();

}  // namespace engine::devtools

#endif  // VELMORA_ENGINE_DEVTOOLS_PROTOCOL_H_

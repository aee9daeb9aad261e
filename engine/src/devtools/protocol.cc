/*
 * Translates between DevTools JSON and plain records. ParseMessage sorts incoming text into
 * replies and events; the event parsers take the resulting params, while ParseNavigationHistory
 * and EvaluatedValue take a reply's result. They read members through the tolerant StringAt,
 * FlagAt and IntAt, then refuse a record that lacks what identifies it, such as its frame or
 * request id. In the other direction, the functions ending in Params build the argument that
 * BuildCommand wraps with an id and a session. No state is kept between calls.
 */
#include "devtools/protocol.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "devtools/base64.h"

namespace engine::devtools {

// find() gives end() on a value that is not an object, so `object` may be any JSON. The end test
// must come first, since end() can't be dereferenced.
std::string StringAt(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool FlagAt(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

// A number written as 3.0 is parsed as floating point and gives null here, while NumberAt accepts
// both 3 and 3.0. Null keeps a missing member apart from a real 0.
std::optional<int> IntAt(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return std::nullopt;
  return found->get<int>();
}

std::optional<double> NumberAt(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number()) return std::nullopt;
  return found->get<double>();
}

std::optional<Message> ParseMessage(const std::string& text) {
  // No message of the protocol nests deeply; a page-made one that does is
  // refused whole rather than kept in part.
  bool too_deep = false;
  // Not const: its members are moved out, and a frame's are megabytes.
  Json parsed = Json::parse(
      text,
      [&too_deep](int depth, Json::parse_event_t, Json&) {
        // Once set, the flag makes the callback reject all later parse events too, so little more
        // of the text is kept in memory.
        if (depth > kMaxJsonDepth) too_deep = true;
        return !too_deep;
      },
      false);
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // is refused here.
  if (too_deep || !parsed.is_object()) return std::nullopt;
  Message message;
  message.session_id = StringAt(parsed, "sessionId");
  // The id decides: a message with both an integer id and a method is read as a reply. An id of
  // another type is ignored, and the message must then pass as an event.
  if (const auto id = parsed.find("id"); id != parsed.end() && id->is_number_integer()) {
    message.id = id->get<int>();
    const auto result = parsed.find("result");
    // Moving empties only this member, so looking up "error" in `parsed` afterwards still works. A
    // missing result becomes {} so that readers of it find an object.
    message.result =
        result != parsed.end() && result->is_object() ? std::move(*result) : Json::object();
    if (const auto error = parsed.find("error"); error != parsed.end()) {
      // An error object gives its message; any other value gives its JSON text, so the string "x"
      // keeps its quotes.
      message.error = error->is_object() ? StringAt(*error, "message") : error->dump();
      // A non-empty `error` is what marks a failed reply, so an error object without a message
      // still needs some text.
      if (message.error.empty()) message.error = "error";
    }
    return message;
  }
  message.method = StringAt(parsed, "method");
  if (message.method.empty()) return std::nullopt;
  if (const auto params = parsed.find("params"); params != parsed.end() && params->is_object()) {
    message.params = std::move(*params);
  } else {
    message.params = Json::object();
  }
  return message;
}

// The text must start with exactly these characters, without blanks. For
// {"method":"Page.windowOpen","params":{}} it gives Page.windowOpen. The result points into `text`
// and must not outlive it.
std::optional<std::string_view> LeadingEventMethod(std::string_view text) {
  constexpr std::string_view kLead = R"({"method":")";
  if (!text.starts_with(kLead)) return std::nullopt;
  const std::string_view rest = text.substr(kLead.size());
  // Method names are letters and a dot: no escape can hide in them.
  const size_t end = rest.find_first_of("\"\\");
  // Text cut off before the closing quote, or a backslash met first, gives null.
  if (end == std::string_view::npos || rest[end] != '"') return std::nullopt;
  return rest.substr(0, end);
}

// Null params are sent as {}, and an empty session id is left out, which addresses the browser
// itself and not an attached target. All strings must be valid UTF-8, because dump() throws on
// anything else.
std::string BuildCommand(int id, const std::string& method, const Json& params,
                         const std::string& session_id) {
  Json command = {
      {"id", id}, {"method", method}, {"params", params.is_null() ? Json::object() : params}};
  if (!session_id.empty()) command["sessionId"] = session_id;
  return command.dump();
}

// The search runs on a lowercase copy of the same length, so a position found there is valid in
// `text`. Each blanked character is replaced by one '*', which keeps the length and those
// positions.
std::string RedactedForTrace(std::string text) {
  // Header names come in either case (HTTP/2 sends them lowercase).
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The name has no opening quote, so that it also matches the end of "Proxy-Authorization":.
  constexpr std::string_view kName = "authorization\":";
  for (size_t at = lower.find(kName); at != std::string::npos; at = lower.find(kName, at + 1)) {
    size_t i = text.find_first_not_of(' ', at + kName.size());
    if (i == std::string::npos || text[i] != '"') continue;
    // The string value, up to its closing quote.
    for (++i; i < text.size() && text[i] != '"'; ++i) {
      // An escape is blanked as a pair, so an escaped quote does not end the value: ab\"c becomes
      // five stars.
      if (text[i] == '\\' && i + 1 < text.size()) text[i++] = '*';
      text[i] = '*';
    }
  }
  return text;
}

std::optional<AttachedTarget> ParseAttachedToTarget(const Json& params) {
  const auto info = params.find("targetInfo");
  if (info == params.end() || !info->is_object()) return std::nullopt;
  // The braces fill fields in the order the struct declares them. Since most are strings,
  // reordering the struct would swap values without a compile error; the other parsers here share
  // this.
  AttachedTarget target{StringAt(params, "sessionId"), StringAt(*info, "targetId"),
                        StringAt(*info, "type"), StringAt(*info, "openerId"),
                        FlagAt(params, "waitingForDebugger")};
  if (target.session_id.empty() || target.target_id.empty()) return std::nullopt;
  return target;
}

std::optional<PausedRequest> ParseRequestPaused(const Json& params) {
  const auto request = params.find("request");
  if (request == params.end() || !request->is_object()) return std::nullopt;
  PausedRequest paused;
  paused.request_id = StringAt(params, "requestId");
  paused.network_id = StringAt(params, "networkId");
  paused.frame_id = StringAt(params, "frameId");
  paused.url = StringAt(*request, "url");
  // The protocol sends the fragment apart from the URL and with its '#', so "/p" and "#top" join
  // to "/p#top".
  if (const std::string fragment = StringAt(*request, "urlFragment"); !fragment.empty()) {
    paused.url += fragment;
  }
  paused.method = StringAt(*request, "method");
  paused.resource_type = StringAt(params, "resourceType");
  paused.is_redirect = params.contains("redirectedRequestId");
  paused.error_reason = StringAt(params, "responseErrorReason");
  if (const auto status = params.find("responseStatusCode");
      status != params.end() && status->is_number_integer()) {
    paused.status_code = status->get<int>();
  }
  // The mere presence of a status code marks the response stage, even if it is not an integer and
  // status_code stays 0.
  paused.at_response = !paused.error_reason.empty() || params.contains("responseStatusCode");
  // Continuing, failing or fulfilling a paused request names it by this id, so a pause without one
  // is of no use.
  if (paused.request_id.empty()) return std::nullopt;
  return paused;
}

std::optional<NavigatedFrame> ParseFrameNavigated(const Json& params) {
  const auto frame = params.find("frame");
  if (frame == params.end() || !frame->is_object()) return std::nullopt;
  NavigatedFrame navigated{StringAt(*frame, "id"), StringAt(*frame, "parentId"),
                           StringAt(*frame, "name"), StringAt(*frame, "url"),
                           StringAt(*frame, "unreachableUrl")};
  navigated.url += StringAt(*frame, "urlFragment");
  // Cuts at the first '#': "/p#a" has it at 2 and becomes "/p". Without one, find gives npos, and
  // min turns that into the full size; resize(npos) would throw.
  navigated.unreachable_url.resize(
      std::min(navigated.unreachable_url.find('#'), navigated.unreachable_url.size()));
  if (navigated.frame_id.empty()) return std::nullopt;
  return navigated;
}

std::optional<WindowOpen> ParseWindowOpen(const Json& params) {
  // Only the member's presence is required, since a window may be opened with an empty URL.
  if (!params.contains("url")) return std::nullopt;
  WindowOpen open{
      StringAt(params, "url"), StringAt(params, "windowName"), {}, FlagAt(params, "userGesture")};
  if (const auto features = params.find("windowFeatures");
      features != params.end() && features->is_array()) {
    for (const auto& feature : *features) {
      if (feature.is_string()) open.features.push_back(feature.get<std::string>());
    }
  }
  return open;
}

std::optional<ScreencastFrame> ParseScreencastFrame(const Json& params) {
  // Inside these params sessionId is an integer, the number to acknowledge the frame with. It is
  // not the string session id that ParseMessage reads from the message itself.
  const auto ack = params.find("sessionId");
  if (ack == params.end() || !ack->is_number_integer()) return std::nullopt;
  ScreencastFrame frame{ack->get<int>(), StringAt(params, "data")};
  if (frame.jpeg_base64.empty()) return std::nullopt;
  return frame;
}

std::optional<BindingCall> ParseBindingCalled(const Json& params) {
  BindingCall call{StringAt(params, "name"), StringAt(params, "payload"),
                   IntAt(params, "executionContextId").value_or(0)};
  if (call.name.empty()) return std::nullopt;
  return call;
}

std::optional<AuthRequest> ParseAuthRequired(const Json& params) {
  const auto challenge = params.find("authChallenge");
  if (challenge == params.end() || !challenge->is_object()) return std::nullopt;
  // Any source other than "Proxy", a missing one included, counts as the site.
  AuthRequest request{StringAt(params, "requestId"), StringAt(*challenge, "source") == "Proxy",
                      StringAt(*challenge, "origin"), StringAt(*challenge, "realm")};
  if (request.request_id.empty()) return std::nullopt;
  return request;
}

std::optional<DownloadStart> ParseDownloadWillBegin(const Json& params) {
  DownloadStart start{StringAt(params, "guid"), StringAt(params, "frameId"),
                      StringAt(params, "url"), StringAt(params, "suggestedFilename")};
  if (start.guid.empty()) return std::nullopt;
  return start;
}

// "inProgress" keeps the record's default state; an unknown or missing state is refused and not
// taken for progress. The guid ties the record to its DownloadStart.
std::optional<DownloadProgress> ParseDownloadProgress(const Json& params) {
  const std::string state = StringAt(params, "state");
  DownloadProgress progress{StringAt(params, "guid")};
  if (state == "completed") {
    progress.state = DownloadState::kCompleted;
  } else if (state == "canceled") {
    progress.state = DownloadState::kCanceled;
  } else if (state != "inProgress") {
    return std::nullopt;
  }
  if (progress.guid.empty()) return std::nullopt;
  return progress;
}

std::optional<NoParams> ParseNoParams(const Json&) { return NoParams{}; }

// One parser serves several events: a field the event does not carry stays empty, and any detach
// reason other than "swap" leaves `swapped` false.
std::optional<FrameEvent> ParseFrameEvent(const Json& params) {
  FrameEvent event{StringAt(params, "frameId"), StringAt(params, "parentFrameId"),
                   StringAt(params, "reason") == "swap"};
  if (event.frame_id.empty()) return std::nullopt;
  return event;
}

std::optional<LifecycleEvent> ParseLifecycleEvent(const Json& params) {
  LifecycleEvent event{StringAt(params, "frameId"), StringAt(params, "name")};
  if (event.frame_id.empty() || event.name.empty()) return std::nullopt;
  return event;
}

std::optional<NetworkLoad> ParseNetworkLoad(const Json& params) {
  NetworkLoad load{StringAt(params, "requestId"), StringAt(params, "errorText")};
  if (load.request_id.empty()) return std::nullopt;
  return load;
}

std::optional<DetachedTarget> ParseDetachedFromTarget(const Json& params) {
  DetachedTarget target{StringAt(params, "sessionId")};
  if (target.session_id.empty()) return std::nullopt;
  return target;
}

// Never gives null: without an args array the text is empty. The arguments "n", 3 and an object
// described as Array(2) give "n 3 Array(2)".
std::optional<ConsoleCall> ParseConsoleApiCalled(const Json& params) {
  const auto arguments = params.find("args");
  if (arguments == params.end() || !arguments->is_array()) return ConsoleCall{};
  ConsoleCall call;
  for (const auto& argument : *arguments) {
    if (!argument.is_object()) continue;
    // The space depends on the text so far, so empty arguments at the start add none.
    if (!call.text.empty()) call.text += ' ';
    // A primitive's value as the page logged it; an object by its description.
    const auto value = argument.find("value");
    if (value == argument.end()) {
      call.text += StringAt(argument, "description");
    } else {
      // dump() would put quotes and escapes around a string, so strings are taken as they are. A
      // null value is written as "null".
      call.text += value->is_string() ? value->get<std::string>() : value->dump();
    }
  }
  return call;
}

std::optional<JavascriptDialog> ParseJavascriptDialogOpening(const Json& params) {
  return JavascriptDialog{StringAt(params, "type"), StringAt(params, "message"),
                          StringAt(params, "defaultPrompt"), StringAt(params, "url")};
}

std::optional<DialogClosed> ParseJavascriptDialogClosed(const Json& params) {
  return DialogClosed{FlagAt(params, "result")};
}

// A missing node id reads as 0, and any mode but "selectMultiple" means a single file.
std::optional<FileChooser> ParseFileChooserOpened(const Json& params) {
  return FileChooser{IntAt(params, "backendNodeId").value_or(0),
                     StringAt(params, "mode") == "selectMultiple"};
}

std::optional<ExecutionContext> ParseExecutionContextCreated(const Json& params) {
  const auto context = params.find("context");
  if (context == params.end() || !context->is_object()) return std::nullopt;
  const std::optional<int> id = IntAt(*context, "id");
  // The id is required because a later destroyed event names the context by it alone.
  if (!id) return std::nullopt;
  // The {} holds the place of frame_id, which comes from auxData below. Without auxData the
  // context has no frame and is not a default one.
  ExecutionContext created{
      *id, StringAt(*context, "name"), {}, StringAt(*context, "origin"), false};
  if (const auto aux = context->find("auxData"); aux != context->end() && aux->is_object()) {
    created.frame_id = StringAt(*aux, "frameId");
    created.is_default = FlagAt(*aux, "isDefault");
  }
  return created;
}

std::optional<ExecutionContext> ParseExecutionContextDestroyed(const Json& params) {
  const std::optional<int> id = IntAt(params, "executionContextId");
  if (!id) return std::nullopt;
  ExecutionContext destroyed;
  destroyed.id = *id;
  return destroyed;
}

NavigationHistory ParseNavigationHistory(const Json& result) {
  const auto entries = result.find("entries");
  return {IntAt(result, "currentIndex").value_or(0),
          entries != result.end() && entries->is_array() ? static_cast<int>(entries->size()) : 0};
}

// `result` is the reply's result, which itself holds a "result" member describing the value:
// {"result":{"type":"number","value":3}} gives 3. The object test is needed because value() throws
// on other types; undefined has no "value" and gives null.
Json EvaluatedValue(const Json& result) {
  const auto value = result.find("result");
  return value != result.end() && value->is_object() ? value->value("value", Json()) : Json();
}

// flatten puts a sessionId on each message of an attached target, which ParseMessage and
// BuildCommand rely on. With waitForDebuggerOnStart a new target stays paused until it is told to
// run, leaving time to set it up.
Json AutoAttachParams() {
  return {{"autoAttach", true}, {"waitForDebuggerOnStart", true}, {"flatten", true}};
}

// Each page in a window of its own, so that minimising one hides no other.
Json CreateTargetParams() { return {{"url", "about:blank"}, {"newWindow", true}}; }

// A pattern covers a single stage, so two are needed to pause a document both before it is sent
// and when its response arrives. ParseRequestPaused tells the two apart through at_response.
Json DocumentFetchPatterns() {
  return {{"patterns",
           {{{"urlPattern", "*"}, {"resourceType", "Document"}, {"requestStage", "Request"}},
            {{"urlPattern", "*"}, {"resourceType", "Document"}, {"requestStage", "Response"}}}}};
}

Json PageFetchParams() {
  Json params = DocumentFetchPatterns();
  // Without this flag the browser sends no Fetch.authRequired events, and ParseAuthRequired would
  // have nothing to read.
  params["handleAuthRequests"] = true;
  return params;
}

// The user name and password are added only when the response is ProvideCredentials.
Json ContinueWithAuthParams(const std::string& request_id,
                            const std::optional<Credentials>& credentials) {
  Json answer = {{"response", credentials ? "ProvideCredentials" : "CancelAuth"}};
  if (credentials) {
    answer["username"] = credentials->user;
    answer["password"] = credentials->password;
  }
  return {{"requestId", request_id}, {"authChallengeResponse", answer}};
}

// eventsEnabled is off by default in the protocol; without it neither the start nor the progress
// of a download is reported.
Json DownloadBehaviorParams(const std::string& folder) {
  return {{"behavior", "allowAndName"}, {"downloadPath", folder}, {"eventsEnabled", true}};
}

Json DeviceMetricsParams(const DeviceMetrics& metrics) {
  // A size of 0 would tell the browser to drop the override, so a 0 x 0 window is sent as 1 x 1.
  // Likewise a window at x = -8 is placed at 0. The scale factor is passed on unchanged.
  return {{"width", std::max(metrics.width, 1)},
          {"height", std::max(metrics.height, 1)},
          {"screenWidth", std::max(metrics.screen_width, 1)},
          {"screenHeight", std::max(metrics.screen_height, 1)},
          // The protocol takes no place off the screen's top or left edge.
          {"positionX", std::max(metrics.x, 0)},
          {"positionY", std::max(metrics.y, 0)},
          {"deviceScaleFactor", metrics.device_scale_factor},
          {"mobile", false}};
}

// A 3840 x 2160 viewport is under both limits and is not scaled down. The frames come back as the
// base64 JPEGs ParseScreencastFrame reads.
Json ScreencastParams() {
  // Frames at the viewport's device pixels: the limits only guard against a
  // viewport larger than any screen.
  return {{"format", "jpeg"},
          {"quality", 85},
          {"maxWidth", 8192},
          {"maxHeight", 8192},
          {"everyNthFrame", 1}};
}

Json NavigateParams(const std::string& url, const std::string& frame_id) {
  Json params = {{"url", url}};
  // Without a frameId the browser navigates the page's top frame.
  if (!frame_id.empty()) params["frameId"] = frame_id;
  return params;
}

// returnByValue makes the browser send the value itself as JSON, which EvaluatedValue reads;
// otherwise an object would come back as a remote handle without a value.
Json EvaluateForValueParams(const std::string& expression, int context_id) {
  return {{"expression", expression},
          {"contextId", context_id},
          {"awaitPromise", true},
          {"returnByValue", true}};
}

// The protocol wants the body in base64. The charset in the header must agree with the encoding of
// `html_utf8`, or non-ASCII text would be garbled.
Json FulfillHtmlParams(const std::string& request_id, const std::string& html_utf8) {
  return {{"requestId", request_id},
          {"responseCode", 200},
          {"responseHeaders", {{{"name", "Content-Type"}, {"value", "text/html; charset=utf-8"}}}},
          {"body", Base64Encode(html_utf8)}};
}

// `reason` must be a Fetch.ErrorReason name such as "ConnectionRefused", not an ERR_ name.
Json FailRequestParams(const std::string& request_id, const std::string& reason) {
  return {{"requestId", request_id}, {"errorReason", reason}};
}

// The script watches the whole document, since the title element may not exist yet when it starts.
// `reported` holds the last title sent, so the many mutations that leave the title alone cause no
// call; an empty title is not reported.
std::string TitleObserverScript() {
  // The two constants are spliced in as source text, giving slice(0, 4096) and
  // window.__velmoraTitle(title). The binding's name must therefore stay a valid JavaScript
  // identifier.
  return R"JS((() => {
  if (window.top !== window) return;
  let reported = '';
  const report = () => {
    const title = document.title.slice(0, )JS" +
         std::to_string(kMaxTitleChars) + R"JS();
    if (title && title !== reported) {
      reported = title;
      window.)JS" +
         kTitleBinding + R"JS((title);
    }
  };
  new MutationObserver(report).observe(document, {subtree: true, childList: true, characterData: true});
  document.addEventListener('DOMContentLoaded', report);
})();)JS";
}

}  // namespace engine::devtools

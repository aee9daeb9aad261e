// DevTools messages as Chromium sends them (recorded here, shortened), and
// the commands the engine builds.
#include "devtools/base64.h"
#include "devtools/net_errors.h"
#include "devtools/protocol.h"
#include "devtools/visibility.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using namespace engine::devtools;

TEST(DevToolsMessageTest, TellsRepliesFromEventsAndRejectsTheRest) {
  const struct {
    const char* text;
    bool parsed;
    std::optional<int> id;
    const char* method;
    const char* session;
    const char* error;
  } cases[] = {
      {R"({"id":4,"result":{"targetId":"9FA7"}})", true, 4, "", "", ""},
      {R"({"id":7,"error":{"code":-32000,"message":"No target with given id"},"sessionId":"44D3"})",
       true, 7, "", "44D3", "No target with given id"},
      {R"({"method":"Page.frameStoppedLoading","params":{"frameId":"9FA7"},"sessionId":"44D3"})",
       true, std::nullopt, "Page.frameStoppedLoading", "44D3", ""},
      {R"({"method":"Page.frameResized","params":{}})", true, std::nullopt, "Page.frameResized", "",
       ""},
      {R"({"result":{}})", false, std::nullopt, "", "", ""},
      {R"([1,2,3])", false, std::nullopt, "", "", ""},
      {R"({"id":1,"result":)", false, std::nullopt, "", "", ""},
      {"", false, std::nullopt, "", "", ""},
  };
  for (const auto& c : cases) {
    const std::optional<Message> message = ParseMessage(c.text);
    ASSERT_EQ(message.has_value(), c.parsed) << c.text;
    if (!message) continue;
    EXPECT_EQ(message->id, c.id) << c.text;
    EXPECT_EQ(message->method, c.method) << c.text;
    EXPECT_EQ(message->session_id, c.session) << c.text;
    EXPECT_EQ(message->error, c.error) << c.text;
    if (c.id) {
      EXPECT_TRUE(message->result.is_object()) << c.text;  // safe to ask even for an error
    }
  }
}

TEST(DevToolsMessageTest, CommandsCarryTheirSessionOnlyWhenTheyHaveOne) {
  EXPECT_EQ(BuildCommand(3, "Page.enable", Json::object(), ""),
            R"({"id":3,"method":"Page.enable","params":{}})");
  EXPECT_EQ(BuildCommand(9, "Page.navigate", NavigateParams("http://a/", ""), "44D3"),
            R"({"id":9,"method":"Page.navigate","params":{"url":"http://a/"},"sessionId":"44D3"})");
}

TEST(DevToolsEventTest, PausedDocumentRequestsAtEachStage) {
  const auto parse = [](const char* text) {
    return ParseRequestPaused(ParseMessage(text)->params);
  };
  const auto request = parse(
      R"({"method":"Fetch.requestPaused","params":{"requestId":"interception-job-1.0","request":{"url":"http://127.0.0.1:1/plain","method":"GET","headers":{}},"frameId":"9FA7","resourceType":"Document","networkId":"1"}})");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->url, "http://127.0.0.1:1/plain");
  EXPECT_EQ(request->frame_id, "9FA7");
  EXPECT_FALSE(request->at_response);
  EXPECT_FALSE(request->is_redirect);

  const auto redirect = parse(
      R"({"method":"Fetch.requestPaused","params":{"requestId":"interception-job-3.0","request":{"url":"http://h/leaf","urlFragment":"#top","method":"GET"},"frameId":"A1","resourceType":"Document","redirectedRequestId":"interception-job-2.0"}})");
  ASSERT_TRUE(redirect);
  EXPECT_TRUE(redirect->is_redirect);
  EXPECT_EQ(redirect->url, "http://h/leaf#top");

  const auto failed = parse(
      R"({"method":"Fetch.requestPaused","params":{"requestId":"interception-job-1.0","request":{"url":"http://127.0.0.1:9/","method":"GET"},"frameId":"9FA7","resourceType":"Document","responseErrorReason":"ConnectionRefused"}})");
  ASSERT_TRUE(failed);
  EXPECT_TRUE(failed->at_response);
  EXPECT_EQ(failed->error_reason, "ConnectionRefused");

  const auto answered = parse(
      R"({"method":"Fetch.requestPaused","params":{"requestId":"interception-job-1.0","request":{"url":"http://h/","method":"GET"},"frameId":"9FA7","resourceType":"Document","responseStatusCode":404,"responseHeaders":[]}})");
  ASSERT_TRUE(answered);
  EXPECT_TRUE(answered->at_response);
  EXPECT_EQ(answered->status_code, 404);
  EXPECT_TRUE(answered->error_reason.empty());

  EXPECT_FALSE(ParseRequestPaused(Json::parse(R"({"requestId":"x"})")));
}

TEST(DevToolsEventTest, PopupsFramesTitlesAndFrames) {
  const auto attached = ParseAttachedToTarget(Json::parse(
      R"({"sessionId":"591F","targetInfo":{"targetId":"0D04","type":"page","title":"","url":"","attached":true,"openerId":"F776","canAccessOpener":false},"waitingForDebugger":true})"));
  ASSERT_TRUE(attached);
  EXPECT_EQ(attached->opener_id, "F776");
  EXPECT_TRUE(attached->waiting_for_debugger);
  EXPECT_FALSE(ParseAttachedToTarget(Json::parse(R"({"sessionId":"591F"})")));

  const auto open = ParseWindowOpen(Json::parse(
      R"({"url":"http://h/popup-script","windowName":"_blank","windowFeatures":["menubar","width=300"],"userGesture":true})"));
  ASSERT_TRUE(open);
  EXPECT_EQ(open->url, "http://h/popup-script");
  EXPECT_EQ(open->features, (std::vector<std::string>{"menubar", "width=300"}));
  EXPECT_TRUE(open->user_gesture);

  const auto navigated = ParseFrameNavigated(Json::parse(
      R"({"frame":{"id":"B2","parentId":"9FA7","loaderId":"7A2F","name":"inner","url":"http://h/leaf","securityOrigin":"http://h"},"type":"Navigation"})"));
  ASSERT_TRUE(navigated);
  EXPECT_EQ(navigated->parent_id, "9FA7");
  EXPECT_EQ(navigated->name, "inner");
  EXPECT_EQ(navigated->unreachable_url, "");
  const auto error_page = ParseFrameNavigated(Json::parse(
      R"({"frame":{"id":"B2","url":"chrome-error://chromewebdata/","unreachableUrl":"http://h:1/x?q#top"}})"));
  ASSERT_TRUE(error_page);
  EXPECT_EQ(error_page->unreachable_url, "http://h:1/x?q");

  const auto title = ParseBindingCalled(
      Json::parse(R"({"name":"__velmoraTitle","payload":"plain","executionContextId":2})"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->payload, "plain");

  EXPECT_FALSE(ParseScreencastFrame(Json::parse(R"({"data":"","sessionId":1})")));
  const auto frame =
      ParseScreencastFrame(Json::parse(R"({"data":"/9j/4A==","metadata":{},"sessionId":7})"));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->ack_id, 7);
}

// A flag of another type reads as unset; it must not throw on the engine thread.
TEST(DevToolsEventTest, FlagsOfAnotherTypeReadAsFalse) {
  for (const char* flag : {R"("yes")", "1", "null", "{}"}) {
    const auto open = ParseWindowOpen(
        Json::parse(std::string(R"({"url":"http://h/p","userGesture":)") + flag + "}"));
    ASSERT_TRUE(open) << flag;
    EXPECT_FALSE(open->user_gesture) << flag;
    const auto attached = ParseAttachedToTarget(Json::parse(
        std::string(R"({"sessionId":"S","targetInfo":{"targetId":"T"},"waitingForDebugger":)") +
        flag + "}"));
    ASSERT_TRUE(attached) << flag;
    EXPECT_FALSE(attached->waiting_for_debugger) << flag;
  }
}

TEST(DevToolsEventTest, RecordsOfThePagesOtherEvents) {
  const auto frame = ParseFrameEvent(Json::parse(R"({"frameId":"B2","parentFrameId":"9FA7"})"));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->parent_id, "9FA7");
  EXPECT_FALSE(frame->swapped);
  EXPECT_TRUE(ParseFrameEvent(Json::parse(R"({"frameId":"B2","reason":"swap"})"))->swapped);
  EXPECT_FALSE(ParseFrameEvent(Json::parse(R"({"frameId":"B2","reason":"remove"})"))->swapped);
  const auto lifecycle =
      ParseLifecycleEvent(Json::parse(R"({"frameId":"9FA7","loaderId":"7A","name":"load"})"));
  ASSERT_TRUE(lifecycle);
  EXPECT_EQ(lifecycle->name, "load");
  const auto failed = ParseNetworkLoad(
      Json::parse(R"({"requestId":"1.5","errorText":"net::ERR_UNSAFE_PORT","canceled":false})"));
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->error_text, "net::ERR_UNSAFE_PORT");
  const auto console = ParseConsoleApiCalled(Json::parse(
      R"({"type":"log","args":[{"type":"string","value":"hi"},{"type":"number","value":7},{"type":"object","description":"Window"},3]})"));
  ASSERT_TRUE(console);
  EXPECT_EQ(console->text, "hi 7 Window");
  const auto dialog = ParseJavascriptDialogOpening(Json::parse(
      R"({"url":"http://h/","message":"name?","type":"prompt","defaultPrompt":"nobody"})"));
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->default_prompt, "nobody");
  const auto chooser = ParseFileChooserOpened(
      Json::parse(R"({"frameId":"F","mode":"selectMultiple","backendNodeId":12})"));
  ASSERT_TRUE(chooser);
  EXPECT_EQ(chooser->backend_node_id, 12);
  EXPECT_TRUE(chooser->multiple);
  const auto context = ParseExecutionContextCreated(Json::parse(
      R"({"context":{"id":5,"origin":"","name":"__velmora_view","auxData":{"isDefault":false,"frameId":"9FA7"}}})"));
  ASSERT_TRUE(context);
  EXPECT_EQ(context->id, 5);
  EXPECT_EQ(context->frame_id, "9FA7");
  const NavigationHistory history = ParseNavigationHistory(
      Json::parse(R"({"currentIndex":1,"entries":[{"id":1},{"id":2},{"id":3}]})"));
  EXPECT_EQ(history.current_index, 1);
  EXPECT_EQ(history.entry_count, 3);
  EXPECT_EQ(EvaluatedValue(Json::parse(R"({"result":{"type":"object","value":{"a":[1]}}})")),
            Json::parse(R"({"a":[1]})"));
  EXPECT_TRUE(EvaluatedValue(Json::parse(R"({"result":7})")).is_null());
}

// What the engine needs of an event missing, or of another type: no record,
// or the member's empty value; never a throw on the engine's thread.
TEST(DevToolsEventTest, ParamsOfAnotherShapeGiveNoRecord) {
  for (const char* text : {R"({})", R"({"frameId":7,"name":"load","requestId":[],"sessionId":{}})",
                           R"({"context":{"name":"x"},"executionContextId":"5"})"}) {
    const Json params = Json::parse(text);
    EXPECT_FALSE(ParseFrameEvent(params)) << text;
    EXPECT_FALSE(ParseLifecycleEvent(params)) << text;
    EXPECT_FALSE(ParseNetworkLoad(params)) << text;
    EXPECT_FALSE(ParseDetachedFromTarget(params)) << text;
    EXPECT_FALSE(ParseExecutionContextCreated(params)) << text;
    EXPECT_FALSE(ParseExecutionContextDestroyed(params)) << text;
    EXPECT_EQ(ParseConsoleApiCalled(params)->text, "") << text;
    EXPECT_EQ(ParseFileChooserOpened(params)->backend_node_id, 0) << text;
    EXPECT_EQ(ParseNavigationHistory(params).entry_count, 0) << text;
    EXPECT_TRUE(EvaluatedValue(params).is_null()) << text;
  }
  // A dialog always gets a record, so that it is answered whatever it is.
  EXPECT_TRUE(ParseJavascriptDialogOpening(Json::parse(R"({"type":3})")));
}

TEST(DevToolsCommandTest, ErrorPageIsServedAsUtf8Html) {
  const Json params = FulfillHtmlParams("interception-job-1.0", "<h2>\xE4\xB8\xAD</h2>");
  EXPECT_EQ(params["responseCode"], 200);
  EXPECT_EQ(params["responseHeaders"][0]["value"], "text/html; charset=utf-8");
  const auto body = Base64Decode(params["body"].get<std::string>());
  ASSERT_TRUE(body);
  EXPECT_EQ(std::string(body->begin(), body->end()), "<h2>\xE4\xB8\xAD</h2>");
}

// Which frames are asked for: none while the view is hidden, whose page's window is minimised
// too, so that it draws nothing; the screencast again when shown, once the page has begun one.
TEST(DevToolsVisibilityTest, AHiddenPageIsAskedForNoFramesAndItsWindowIsMinimised) {
  using To = Command::To;
  const Command stop{To::kPage, "Page.stopScreencast", Json::object()};
  const Command start{To::kPage, "Page.startScreencast", ScreencastParams()};
  const Command blur{To::kPage, "Emulation.setFocusEmulationEnabled", {{"enabled", false}}};
  const Command focus{To::kPage, "Emulation.setFocusEmulationEnabled", {{"enabled", true}}};
  const auto window = [](const char* state) {
    return Command{To::kBrowser,
                   "Browser.setWindowBounds",
                   {{"windowId", 7}, {"bounds", {{"windowState", state}}}}};
  };
  const struct {
    const char* name;
    bool hidden;
    std::optional<int> window_id;
    bool screencast_started;
    std::vector<Command> commands;
  } cases[] = {
      {"hidden", true, 7, true, {stop, blur, window("minimized")}},
      {"hidden before its first document", true, 7, false, {stop, blur, window("minimized")}},
      {"hidden, window not known yet", true, std::nullopt, true, {stop, blur}},
      {"shown", false, 7, true, {window("normal"), focus, start}},
      {"shown before its first document", false, 7, false, {window("normal"), focus}},
      {"shown, window not known yet", false, std::nullopt, true, {focus, start}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VisibilityCommands(c.hidden, c.window_id, c.screencast_started), c.commands)
        << c.name;
  }
  EXPECT_EQ(ParseWindowForTarget(Json::parse(R"({"windowId":7,"bounds":{}})")), 7);
  EXPECT_EQ(ParseWindowForTarget(Json::parse(R"({"bounds":{}})")), std::nullopt);
}

TEST(DevToolsCommandTest, ThePageGetsItsViewportScreenAndPlaceInCssPixelsAndTheScale) {
  const Json params = DeviceMetricsParams({.width = 958,
                                           .height = 577,
                                           .screen_width = 1707,
                                           .screen_height = 960,
                                           .x = 160,
                                           .y = 47,
                                           .device_scale_factor = 1.5});
  EXPECT_EQ(params["width"], 958);
  EXPECT_EQ(params["height"], 577);
  EXPECT_EQ(params["screenWidth"], 1707);
  EXPECT_EQ(params["screenHeight"], 960);
  EXPECT_EQ(params["positionX"], 160);
  EXPECT_EQ(params["positionY"], 47);
  EXPECT_DOUBLE_EQ(params["deviceScaleFactor"].get<double>(), 1.5);
  EXPECT_EQ(params["mobile"], false);
  const Json collapsed = DeviceMetricsParams({.x = -20, .y = -5});
  EXPECT_EQ(collapsed["width"], 1) << "a collapsed view is still a page";
  EXPECT_EQ(collapsed["screenWidth"], 1);
  EXPECT_EQ(collapsed["positionX"], 0) << "partly off the screen's left edge";
  EXPECT_EQ(collapsed["positionY"], 0);
  EXPECT_EQ(collapsed["deviceScaleFactor"], 1) << "pixel for pixel at 100 %";
}

TEST(Base64Test, RoundTripsAndRejectsMalformedText) {
  for (const std::string& bytes :
       std::vector<std::string>{"", "a", "ab", "abc", "abcd", std::string("\0\xFF\x10", 3)}) {
    const auto decoded = Base64Decode(Base64Encode(bytes));
    ASSERT_TRUE(decoded) << bytes;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), bytes);
  }
  EXPECT_EQ(Base64Encode("abcd"), "YWJjZA==");
  for (const char* bad : {"abc", "ab=c", "a===", "@@@@", "YQ==YQ=="})
    EXPECT_FALSE(Base64Decode(bad)) << bad;
}

TEST(DevToolsEventTest, SignInsAndDownloadsAsChromiumReportsThem) {
  const auto auth = ParseAuthRequired(Json::parse(R"({"requestId": "interception-job-7.0",
      "request": {"url": "http://127.0.0.1:8765/basic"}, "frameId": "F1", "resourceType": "Document",
      "authChallenge": {"source": "Proxy", "origin": "http://127.0.0.1:8766", "scheme": "basic",
                        "realm": "Corp proxy"}})"));
  ASSERT_TRUE(auth);
  EXPECT_EQ(auth->request_id, "interception-job-7.0");
  EXPECT_TRUE(auth->from_proxy);
  EXPECT_EQ(auth->origin, "http://127.0.0.1:8766");
  EXPECT_EQ(auth->realm, "Corp proxy");
  EXPECT_FALSE(ParseAuthRequired(Json::parse(R"({"requestId": "1"})")));

  const auto start = ParseDownloadWillBegin(Json::parse(R"({"frameId": "F1", "guid": "bb89",
      "url": "http://127.0.0.1:8765/file.txt", "suggestedFilename": "_.._evil_re port.txt"})"));
  ASSERT_TRUE(start);
  EXPECT_EQ(start->frame_id, "F1");
  EXPECT_EQ(start->suggested_name, "_.._evil_re port.txt");
  const struct {
    const char* state;
    std::optional<DownloadState> parsed;
  } states[] = {{"inProgress", DownloadState::kInProgress},
                {"completed", DownloadState::kCompleted},
                {"canceled", DownloadState::kCanceled},
                {"paused", std::nullopt}};
  for (const auto& c : states) {
    const auto progress = ParseDownloadProgress(
        Json{{"guid", "bb89"}, {"totalBytes", 14}, {"receivedBytes", 14}, {"state", c.state}});
    EXPECT_EQ(progress ? std::optional(progress->state) : std::nullopt, c.parsed) << c.state;
  }
}

TEST(DevToolsCommandTest, CredentialsGoToTheOneRequestAndNeverIntoTheTrace) {
  EXPECT_EQ(ContinueWithAuthParams("7", Credentials{"player", "secret"}),
            Json::parse(R"({"requestId": "7", "authChallengeResponse": {
                "response": "ProvideCredentials", "username": "player", "password": "secret"}})"));
  EXPECT_EQ(
      ContinueWithAuthParams("7", std::nullopt),
      Json::parse(R"({"requestId": "7", "authChallengeResponse": {"response": "CancelAuth"}})"));
  EXPECT_TRUE(PageFetchParams().value("handleAuthRequests", false));
  EXPECT_EQ(RedactedForTrace(
                R"({"headers":{"Authorization":"Basic cGxheWVyOnNlY3JldA==","Accept":"*/*"}})"),
            R"({"headers":{"Authorization":")" + std::string(26, '*') + R"(","Accept":"*/*"}})");
  EXPECT_EQ(RedactedForTrace(R"({"proxy-authorization": "Basic \"x\"", "cut":"au)"),
            R"({"proxy-authorization": "***********", "cut":"au)");
  EXPECT_EQ(RedactedForTrace(R"({"authorization":"Basic abc)"), R"({"authorization":"*********)");
}

TEST(NetErrorTest, NamesInEachFormMapToTheEngineCodes) {
  const struct {
    const char* name;
    int code;
  } cases[] = {
      {"ConnectionRefused", -102},
      {"net::ERR_CONNECTION_REFUSED", -102},
      {"ERR_CONNECTION_REFUSED", -102},
      {"NameNotResolved", -105},
      {"net::ERR_NAME_NOT_RESOLVED", -105},
      {"Aborted", -3},
      {"net::ERR_ABORTED", -3},
      {"TimedOut", -7},
      {"InternetDisconnected", -106},
      {"net::ERR_CERT_AUTHORITY_INVALID", -202},
      {"SomethingNew", -2},
      {"", -2},
  };
  for (const auto& c : cases) EXPECT_EQ(NetErrorCodeFromName(c.name), c.code) << c.name;
  EXPECT_EQ(NetErrorName(ERR_CONNECTION_REFUSED), "ERR_CONNECTION_REFUSED");
  EXPECT_EQ(NetErrorName(static_cast<cef_errorcode_t>(-999)), "ERR_FAILED");
}

}  // namespace

/*
 * Finds out, once for each connection, which user agent pages are to be given, and hands it to
 * those who wait. Start opens the version page through the root session; when its target attaches,
 * TakeAttached listens for the page's own script context, which is then asked for the values.
 * Finish stores the outcome, closes the page and runs the waiting callbacks. A failed creation and
 * the time limit end in Finish too, with no params.
 */
#include "core/browser_agent.h"

#include <utility>

#include "common/log.h"
#include "core/engine.h"
#include "devtools/user_agent.h"

namespace engine {

namespace {

constexpr char kVersionPage[] = "chrome://version/";
constexpr char kVersionOrigin[] = "chrome://version";

}  // namespace

void BrowserAgent::Start(std::shared_ptr<DevToolsSession> root) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  Stop();
  root_ = std::move(root);
  const unsigned round = round_;
  root_->Send("Target.createTarget", {{"url", kVersionPage}, {"newWindow", true}},
              [this, round](const devtools::Message& reply) {
                if (round != round_ || known_) return;
                target_id_ = devtools::StringAt(reply.result, "targetId");
                if (target_id_.empty()) Finish(std::nullopt);
              });
  Engine::Get().PostDelayed(
      [this, round] {
        if (round == round_ && !known_) Finish(std::nullopt);
      },
      kAnswerMs);
}

void BrowserAgent::Stop() {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // Replies and timers compare the round they captured with this one, so those of the earlier
  // connection do nothing from here on.
  ++round_;
  if (page_) page_->Close();
  page_.reset();
  root_.reset();
  target_id_.clear();
  known_ = false;
  params_.reset();
  // The waiting callbacks are dropped without being run.
  waiting_.clear();
}

bool BrowserAgent::TakeAttached(const std::string& target_id,
                                std::shared_ptr<DevToolsSession> session) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (target_id.empty() || target_id != target_id_) return false;
  page_ = std::move(session);
  page_->SetEventSink([this](const devtools::Message& message) { OnVersionPageEvent(message); });
  // Its contexts, those it has already among them; the page's own world once it is the version
  // page, a secure document, is where the browser says everything.
  page_->Send("Runtime.enable", {});
  page_->Send("Runtime.runIfWaitingForDebugger", {});
  return true;
}

void BrowserAgent::OnVersionPageEvent(const devtools::Message& message) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (message.method != "Runtime.executionContextCreated" || known_) return;
  const std::optional<devtools::ExecutionContext> context =
      devtools::ParseExecutionContextCreated(message.params);
  // Contexts of other worlds, and of a document that is not yet the version page, are passed over;
  // a later event brings the right one.
  if (!context || !context->is_default || context->origin != kVersionOrigin) return;
  const unsigned round = round_;
  page_->Send("Runtime.evaluate",
              devtools::EvaluateForValueParams(devtools::BrowserAgentExpression(), context->id),
              [this, round](const devtools::Message& reply) {
                if (round != round_ || known_) return;
                Finish(devtools::OrdinaryUserAgentParams(devtools::EvaluatedValue(reply.result)));
              });
}

void BrowserAgent::Finish(std::optional<devtools::Json> params) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  // Set before the callbacks run, so that a WhenKnown called from one of them answers at once and
  // does not join the queue.
  known_ = true;
  params_ = std::move(params);
  if (!params_) Log("the browser did not say what it is; pages see its own agent");
  if (root_ && !target_id_.empty()) root_->Send("Target.closeTarget", {{"targetId", target_id_}});
  if (page_) page_->Close();
  page_.reset();
  // The list is moved out first, so a callback that leads to Stop does not clear it under the
  // loop.
  for (Then& then : std::exchange(waiting_, {})) then(params_ ? &*params_ : nullptr);
}

void BrowserAgent::WhenKnown(Then then) {
  VELMORA_CHECK_ON(Engine::Get().callback_thread());
  if (known_) {
    // The pointer is into params_, which Stop resets: a callback that needs the params later has
    // to copy them.
    then(params_ ? &*params_ : nullptr);
  } else {
    waiting_.push_back(std::move(then));
  }
}

}  // namespace engine

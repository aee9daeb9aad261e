// The pure parts of a browser: the player's input on its way to the page,
// and what it keeps of its documents' requests.
#include "core/document_loads.h"
#include "core/input_gate.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Only the type is filled in; the gate tests need no coordinates or buttons.
InputCommand Mouse(const char* type) { return {"Input.dispatchMouseEvent", {{"type", type}}}; }
InputCommand Key(const char* type) { return {"Input.dispatchKeyEvent", {{"type", type}}}; }

// A gesture is judged by method and type together: "keyDown" under Input.insertText earns none,
// and a type that is a number is passed on without one.
TEST(InputGateTest, OnlyButtonsAndKeysGoingDownAreGestures) {
  const struct {
    InputCommand command;
    bool gesture;
  } cases[] = {
      {Mouse("mousePressed"), true},
      {Mouse("mouseReleased"), false},
      {Mouse("mouseMoved"), false},
      {Key("rawKeyDown"), true},
      {Key("keyDown"), true},
      {Key("keyUp"), false},
      {Key("char"), false},
      {{"Input.insertText", {{"type", "keyDown"}}}, false},
      {{"Input.dispatchKeyEvent", {{"type", 7}}}, false},  // of another type: no throw
  };
  for (const auto& c : cases) {
    // A fresh gate for each case, so that a gesture left by one can't be spent in the next.
    InputGate gate;
    EXPECT_TRUE(gate.Pass(c.command)) << c.command.params.dump();
    EXPECT_EQ(gate.SpendGesture(true), c.gesture) << c.command.params.dump();
  }
}

// Presses three past the cap add nothing to the stock: exactly kMaxUnspentGestures spends succeed
// afterwards and the next one fails.
TEST(InputGateTest, OnePopupPerGestureFromACappedStock) {
  InputGate gate;
  EXPECT_FALSE(gate.SpendGesture(true)) << "no gesture yet";
  for (int i = 0; i < InputGate::kMaxUnspentGestures + 3; ++i) gate.Pass(Mouse("mousePressed"));
  // A refusal by the browser's flag must not use up a gesture; the loop below still finds the full
  // stock.
  EXPECT_FALSE(gate.SpendGesture(false)) << "the browser's own flag says no";
  for (int i = 0; i < InputGate::kMaxUnspentGestures; ++i) EXPECT_TRUE(gate.SpendGesture(true));
  EXPECT_FALSE(gate.SpendGesture(true)) << "the stock is capped";
}

// Holds are counted. Two holds need two releases, and the first release returns nothing although
// two commands already wait. Pass returns false for a command that the gate keeps, so the caller
// must not send it then; the last Release hands the kept ones back in their order of arrival.
TEST(InputGateTest, HeldInputGoesOnInOrderOnceTheLastHoldEnds) {
  InputGate gate;
  EXPECT_TRUE(gate.Release().empty()) << "a release without a hold passes nothing";
  gate.Hold();
  gate.Hold();
  EXPECT_FALSE(gate.Pass(Mouse("mousePressed")));
  EXPECT_FALSE(gate.Pass(Mouse("mouseReleased")));
  EXPECT_TRUE(gate.Release().empty()) << "one popup still waits";
  const std::vector<InputCommand> released = gate.Release();
  ASSERT_EQ(released.size(), 2u);
  EXPECT_EQ(released[0].params["type"], "mousePressed");
  EXPECT_EQ(released[1].params["type"], "mouseReleased");
  EXPECT_TRUE(gate.Pass(Key("keyDown"))) << "input passes again";
  EXPECT_TRUE(gate.SpendGesture(true)) << "held gestures count as they come";
}

// A load is known by its request id from Started until Finished or Failed takes it out; Failed
// returns the frame and address stored at the start.
TEST(DocumentLoadsTest, KeepsWhatTheRequestsEventsLeaveOut) {
  DocumentLoads loads;
  loads.Started("n1", {"F1", "http://h/a"});
  loads.Started("n2", {"F2", "http://h/b"});
  loads.Finished("n1");
  EXPECT_FALSE(loads.Failed("n1")) << "a finished load fails no more";
  const auto failed = loads.Failed("n2");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->frame_id, "F2");
  EXPECT_EQ(failed->url, "http://h/b");
  EXPECT_FALSE(loads.Failed("n2")) << "reported once";

  loads.AnswerWithHtml("F1", "http://h/err", "<p>x</p>");
  // The HTML is matched on frame and address together, and a lookup that misses leaves it in place
  // for the right one.
  EXPECT_FALSE(loads.TakeHtml("F1", "http://h/other")) << "another address is not answered";
  EXPECT_FALSE(loads.TakeHtml("F2", "http://h/err")) << "nor another frame";
  EXPECT_EQ(loads.TakeHtml("F1", "http://h/err"), "<p>x</p>");
  EXPECT_FALSE(loads.TakeHtml("F1", "http://h/err")) << "answered once";

  // 200 is the answer for a frame with no status set, both before SetStatus and after Clear.
  EXPECT_EQ(loads.StatusOf("F1"), 200);
  loads.SetStatus("F1", 404);
  EXPECT_EQ(loads.StatusOf("F1"), 404);
  loads.Started("n3", {"F1", "http://h/c"});
  // Clear forgets the loads under way as well as the statuses, so n3 can no longer be reported as
  // failed.
  loads.Clear();
  EXPECT_EQ(loads.StatusOf("F1"), 200);
  EXPECT_FALSE(loads.Failed("n3"));
}

TEST(DocumentLoadsTest, HtmlForAFailedLoadWaitsForTheBrowsersErrorPage) {
  DocumentLoads loads;
  loads.ExpectErrorPage("F1", "http://h/down");
  loads.AnswerWithHtml("F1", "http://h/down", "<p>failed</p>");
  EXPECT_TRUE(loads.AwaitsErrorPage("F1", "http://h/down"));
  EXPECT_FALSE(loads.AwaitsErrorPage("F1", "http://h/other")) << "other HTML loads at once";
  EXPECT_FALSE(loads.AwaitsErrorPage("F2", "http://h/down"));
  EXPECT_EQ(loads.Committed("F2", "http://h/down"), std::nullopt) << "another frame's commit";
  // The commit at the awaited address ends the wait and returns the address to load again. The
  // HTML stays stored until that request takes it.
  EXPECT_EQ(loads.Committed("F1", "http://h/down"), "http://h/down") << "its error page";
  EXPECT_FALSE(loads.AwaitsErrorPage("F1", "http://h/down"));
  EXPECT_EQ(loads.TakeHtml("F1", "http://h/down"), "<p>failed</p>") << "kept for the request";

  // The frame went elsewhere before its error page came: the HTML is not wanted there.
  loads.ExpectErrorPage("F1", "http://h/down");
  loads.AnswerWithHtml("F1", "http://h/down", "<p>failed</p>");
  // A commit at a different address, here an empty one, discards the stored HTML along with the
  // wait.
  EXPECT_EQ(loads.Committed("F1", ""), std::nullopt);
  EXPECT_FALSE(loads.TakeHtml("F1", "http://h/down"));

  // Without HTML for it, or once the frame is gone, an error page asks for nothing.
  loads.ExpectErrorPage("F1", "http://h/down");
  EXPECT_EQ(loads.Committed("F1", "http://h/down"), std::nullopt);
  loads.ExpectErrorPage("F3", "http://h/down");
  loads.AnswerWithHtml("F3", "http://h/down", "<p>failed</p>");
  // Forgetting the frame drops its wait, so a later commit at the same address returns nothing.
  loads.ForgetFrame("F3");
  EXPECT_FALSE(loads.AwaitsErrorPage("F3", "http://h/down"));
  EXPECT_EQ(loads.Committed("F3", "http://h/down"), std::nullopt);
}

}  // namespace
}  // namespace engine

/*
 * Checks the splitting and joining of command lines, then the command line object that keeps a
 * program, switches and arguments apart. Text goes in through InitFromString or the append calls
 * and comes out through lookups or GetCommandLineString. Quoting has to be undone exactly by the
 * split, or values with blanks and backslashes change on the way.
 */
#include "api/command_line_impl.h"
#include "devtools/command_line_split.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::wstring>;

TEST(SplitCommandLineTest, FollowsTheWindowsRules) {
  const struct {
    const wchar_t* line;
    Words words;
  } cases[] = {
      {L"", {}},
      {L"   ", {}},
      {L"a b\tc", {L"a", L"b", L"c"}},
      {L"\"a b\" c", {L"a b", L"c"}},
      {L"--x=\"two words\"", {L"--x=two words"}},
      {L"a\\\\b", {L"a\\\\b"}},          // backslashes without a quote are literal
      {L"\"a\\\\\" b", {L"a\\", L"b"}},  // 2n backslashes + quote: n and a closing quote
      {L"a\\\"b", {L"a\"b"}},            // 2n+1: n and a literal quote
      {L"\"a\"\"b\"", {L"a\"b"}},        // doubled quote inside a quoted run
      {L"\"\"", {L""}},                  // an empty quoted word is a word
      {L"--host-resolver-rules=\"MAP * 127.0.0.1\" --lang=zh-CN",
       {L"--host-resolver-rules=MAP * 127.0.0.1", L"--lang=zh-CN"}},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::SplitCommandLine(c.line), c.words) << c.line;
}

// Covers words that need care when joined: an empty word must be quoted to exist at all, and a
// backslash at the end of a quoted word must be doubled, or it would escape the closing quote.
TEST(SplitCommandLineTest, QuotingRoundTrips) {
  const Words words = {L"plain",          L"two words",  L"",
                       L"quote\"inside",  L"trailing\\", L"C:\\Program Files\\x\\",
                       L"back\\\\\"slash"};
  EXPECT_EQ(engine::SplitCommandLine(engine::JoinCommandLine(words)), words);
}

TEST(CommandLineTest, ParsesProgramSwitchesAndArguments) {
  CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
  // The prefixes --, - and / each mark a switch. The bare -- ends the switches and is not kept
  // itself, so --not after it counts as an argument, giving two with "file".
  line->InitFromString(L"\"C:\\V\\Velmora.exe\" --type=renderer -Flag /lang=de file -- --not");
  EXPECT_EQ(line->GetProgram().ToWString(), L"C:\\V\\Velmora.exe");
  EXPECT_EQ(line->GetSwitchValue("type").ToString(), "renderer");
  EXPECT_TRUE(line->HasSwitch("flag"));  // names are case-insensitive
  EXPECT_EQ(line->GetSwitchValue("LANG").ToString(), "de");
  CefCommandLine::ArgumentList arguments;
  line->GetArguments(arguments);
  ASSERT_EQ(arguments.size(), 2u);
  EXPECT_EQ(arguments[0].ToString(), "file");
  EXPECT_EQ(arguments[1].ToString(), "--not");
}

TEST(CommandLineTest, AppendedSwitchWithItsPrefixIsStoredOnce) {
  CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
  line->SetProgram("browser");
  line->AppendSwitch("--disable-web-security");
  line->AppendSwitch("--disable-web-security");
  line->AppendSwitchWithValue("lang", "zh-CN");
  line->AppendArgument("about:blank");
  EXPECT_TRUE(line->HasSwitch("disable-web-security"));
  // The text keeps both appended copies of the switch, each with a single prefix, and puts --
  // before the argument.
  EXPECT_EQ(line->GetCommandLineString().ToString(),
            "browser --disable-web-security --disable-web-security --lang=zh-CN -- about:blank");
  CefCommandLine::SwitchMap switches;
  line->GetSwitches(switches);
  // The map holds one entry per name: three appended switches leave disable-web-security and lang.
  EXPECT_EQ(switches.size(), 2u);
}

// The data directory has both a blank and a final backslash, so its value survives only if the
// writer's quoting and the reader's rules agree.
TEST(CommandLineTest, ValuesWithBlanksSurviveTheRoundTrip) {
  CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
  line->SetProgram("C:\\Program Files\\b.exe");
  line->AppendSwitchWithValue("user-data-dir", "C:\\My Data\\");
  CefRefPtr<CefCommandLine> reread = CefCommandLine::CreateCommandLine();
  reread->InitFromString(line->GetCommandLineString());
  EXPECT_EQ(reread->GetProgram().ToWString(), L"C:\\Program Files\\b.exe");
  EXPECT_EQ(reread->GetSwitchValue("user-data-dir").ToWString(), L"C:\\My Data\\");
}

TEST(CommandLineTest, GlobalLineIsReadOnly) {
  CefRefPtr<CefCommandLine> global = CefCommandLine::GetGlobalCommandLine();
  ASSERT_TRUE(global);
  EXPECT_TRUE(global->IsReadOnly());
  // On a read-only line the append is ignored without an error; a copy of the line can be changed
  // again.
  global->AppendSwitch("added");
  EXPECT_FALSE(global->HasSwitch("added"));
  EXPECT_FALSE(global->Copy()->IsReadOnly());
}

}  // namespace

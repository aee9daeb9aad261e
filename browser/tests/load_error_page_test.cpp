/*
 * Pins the exact HTML that LoadErrorPage builds from an address, an error text and a code, and
 * which codes ShowsLoadErrorPage accepts. Most cases compare the whole page, so a change of
 * wording or markup must be made here too.
 */
#include "browser/load_error_page.h"

#include <gtest/gtest.h>

namespace {

TEST(LoadErrorPageTest, JoinsThePiecesInOrder) {
  EXPECT_EQ(LoadErrorPage("http://portal.example/", "ERR_CONNECTION_REFUSED", -102),
            "<html><body bgcolor=\"white\"><h2>Failed to load URL http://portal.example/ with "
            "error ERR_CONNECTION_REFUSED (-102).</h2></body></html>");
}

struct CodeCase {
  int code;
  const char* written;
};

TEST(LoadErrorPageTest, WritesTheCodeInDecimalWithItsSign) {
  // The smallest int is written as a difference because 2147483648 by itself does not fit in an
  // int.
  constexpr CodeCase kCases[] = {
      {-105, "-105"}, {-2, "-2"}, {0, "0"}, {404, "404"}, {-2147483647 - 1, "-2147483648"}};
  for (const CodeCase& c : kCases) {
    const std::string page = LoadErrorPage("u", "t", c.code);
    // The bracket before the number and the closing tag after it make the match cover the whole
    // code, sign included.
    EXPECT_NE(page.find(std::string(" (") + c.written + ").</h2>"), std::string::npos) << page;
  }
}

TEST(LoadErrorPageTest, EscapesUrlAndTextSoNoMarkupTakesEffect) {
  const std::string page =
      LoadErrorPage("http://x.example/?a=1&b=<script>\"", "<b>bad</b> & \"worse\"", -7);
  EXPECT_EQ(page,
            "<html><body bgcolor=\"white\"><h2>Failed to load URL "
            "http://x.example/?a=1&amp;b=&lt;script&gt;&quot; with error "
            "&lt;b&gt;bad&lt;/b&gt; &amp; &quot;worse&quot; (-7).</h2></body></html>");
}

TEST(LoadErrorPageTest, KeepsUtf8AndEmptyPiecesAsTheyAre) {
  // An empty text leaves both spaces around it, hence the two before the bracket.
  EXPECT_EQ(
      LoadErrorPage("http://\xE6\xB8\xB8.example/", "", -105),
      "<html><body bgcolor=\"white\"><h2>Failed to load URL http://\xE6\xB8\xB8.example/ with "
      "error  (-105).</h2></body></html>");
}

TEST(LoadErrorPageTest, OnlyAnAbortedRequestGoesWithoutAPage) {
  EXPECT_FALSE(ShowsLoadErrorPage(-3));
  // The neighbours -2 and -4 and the positive 3 catch a test by range or by absolute value.
  for (int code : {-2, -4, -102, -105, 0, 3}) EXPECT_TRUE(ShowsLoadErrorPage(code)) << code;
}

}  // namespace

#include "browser/game_marker.h"

#include <gtest/gtest.h>

namespace {

struct MarkerCase {
  const wchar_t* url;
  bool entersGame;
};

constexpr MarkerCase kMarkerCases[] = {
    // Anywhere in the URL.
    {L"http://g.example/play?client=2", true},
    {L"http://g.example/play?client=3", true},
    {L"http://g.example/client=2/index.html", true},
    {L"http://g.example/play#client=3", true},
    {L"client=2", true},
    // Inside a longer run: more digits after, more letters before.
    {L"http://g.example/?client=23", true},
    {L"http://g.example/?webclient=3&x=1", true},
    // Both markers still mean one entry.
    {L"http://g.example/?client=3&client=2", true},
    // Near misses.
    {L"http://g.example/?Client=2", false},
    {L"http://g.example/?CLIENT=3", false},
    {L"http://g.example/?client%3D2", false},
    {L"http://g.example/?client=1", false},
    {L"http://g.example/?client=4", false},
    {L"http://g.example/?client =2", false},
    {L"http://g.example/?client=", false},
    {L"", false},
};

TEST(GameMarkerTest, FindsTheMarkerExactlyAsThePortalWritesIt) {
  for (const MarkerCase& c : kMarkerCases) EXPECT_EQ(HasGameMarker(c.url), c.entersGame) << c.url;
}

// The login page is the portal's; its frames may be the portal's own or an advertiser's.
TEST(GameMarkerTest, TheTopFrameAndFramesOfThePortalsSiteEnterTheGameOthersDoNot) {
  constexpr const wchar_t* kPortal = L"https://www.velmora.example/zivorod/vlmr/login/";
  const struct {
    bool isTopFrame;
    const wchar_t* frameDocument;
    bool enters;
  } cases[] = {
      {true, kPortal, true},
      {true, L"", true},  // the top frame before its first page
      {false, L"https://www.velmora.example/zivorod/vlmr/frame", true},
      {false, L"https://play.velmora.example/", true},
      {false, L"https://ads.example.net/banner", false},
      {false, L"http://www.velmora.example/frame", false},  // another scheme, another site
      {false, L"data:text/html,<a>", false},
      {false, L"", false},  // a frame of nobody's page
  };
  for (const auto& c : cases)
    EXPECT_EQ(MayEnterGame(c.isTopFrame, c.frameDocument, kPortal), c.enters) << c.frameDocument;
}

}  // namespace

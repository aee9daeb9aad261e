// The value kinds of the skin format: what parses, and the near misses that must not.

#include "skin_values.h"

#include <gtest/gtest.h>

#include "window_test_support.h"

namespace DuiLib::skin {
namespace {

TEST(SkinValues, Lengths) {
  EXPECT_EQ(ParseLength(L"0"), 0);
  EXPECT_EQ(ParseLength(L"32"), 32);
  EXPECT_EQ(ParseLength(L"10000"), 10000);
  // 10001 is the first value past the limit. 4294967328 is 2^32 + 32, which would pass as 32 if
  // the sum wrapped at 32 bits. The last entry is a full-width digit, which is not ASCII.
  for (LPCWSTR bad : {L"", L"-1", L"+1", L"10001", L"99999", L"123456", L"4294967328", L" 1", L"1 ",
                      L"1.5", L"0x10", L"１"}) {
    // Reports the length of the text, since a narrow stream has no inserter for std::wstring.
    EXPECT_FALSE(ParseLength(bad)) << "accepted \"" << std::wstring(bad).size() << "\"-char "
                                   << "value";
  }
}

TEST(SkinValues, SizesAndRects) {
  EXPECT_EQ(ParseSize(L"1100,610"), (SIZE{1100, 610}));
  EXPECT_EQ(ParseRect(L"4,3,2,1"), (RECT{4, 3, 2, 1}));
  for (LPCWSTR bad : {L"", L"1100", L"1100,", L",610", L"1,2,3", L"1100 , 610", L"1;2", L"-1,2"}) {
    EXPECT_FALSE(ParseSize(bad));
  }
  // Each part keeps the limit of a single length, so one 10001 refuses the whole rectangle.
  for (LPCWSTR bad : {L"", L"1,2,3", L"1,2,3,4,5", L"1,2,3,", L"1,2,3,10001", L"a,b,c,d"}) {
    EXPECT_FALSE(ParseRect(bad));
  }
}

TEST(SkinValues, Colors) {
  // Eight digits put alpha first: E0 is the alpha, 1B2130 the red, green and blue.
  EXPECT_EQ(ParseColor(L"#E01B2130"), 0xE01B2130u);
  EXPECT_EQ(ParseColor(L"#1b2130"), 0xFF1B2130u);  // six digits are opaque
  EXPECT_EQ(ParseColor(L"#00000000"), 0x00000000u);
  // Five, seven and nine digits are refused, as is a missing # or a colour name.
  for (LPCWSTR bad :
       {L"", L"#", L"1B2130", L"#1B213", L"#1B21300", L"#G01B2130", L"#E01B21300", L"red"}) {
    EXPECT_FALSE(ParseColor(bad));
  }
}

TEST(SkinValues, Bools) {
  EXPECT_EQ(ParseBool(L"true"), true);
  EXPECT_EQ(ParseBool(L"false"), false);
  for (LPCWSTR bad : {L"", L"TRUE", L"1", L"yes", L"true "}) EXPECT_FALSE(ParseBool(bad));
}

TEST(SkinValues, Alignments) {
  struct Case {
    LPCWSTR text;
    UINT flags;
  };
  // DT_LEFT and DT_TOP are zero, so the last row really expects DT_SINGLELINE alone; they are
  // written out to mirror the text.
  const Case cases[] = {
      {L"left|vcenter|singleline", DT_LEFT | DT_VCENTER | DT_SINGLELINE},
      {L"center", DT_CENTER | DT_WORDBREAK},                    // several lines wrap
      {L"right|bottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE},  // GDI places only one line
      {L"top|singleline", DT_TOP | DT_SINGLELINE},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseAlign(c.text), c.flags);
  for (LPCWSTR bad : {L"", L"left|", L"|left", L"middle", L"left||right", L"Left"}) {
    EXPECT_FALSE(ParseAlign(bad));
  }
}

}  // namespace
}  // namespace DuiLib::skin

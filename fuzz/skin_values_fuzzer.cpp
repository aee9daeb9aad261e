// Attribute values of a skin file, which a player may have edited: every
// parser refuses or returns a value in its kind's range.
#include "fuzz_input.h"
#include "skin_values.h"

#include <string>

using namespace DuiLib::skin;

namespace {

bool InRange(LONG length) { return length >= 0 && length <= kMaxLength; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring text = fuzz::Utf16Units(data, size);

  if (const auto length = ParseLength(text)) {
    FUZZ_CHECK(InRange(*length));
    FUZZ_CHECK(ParseLength(std::to_wstring(*length)) == length);
  }
  if (const auto size_value = ParseSize(text)) {
    FUZZ_CHECK(InRange(size_value->cx) && InRange(size_value->cy));
  }
  if (const auto rect = ParseRect(text)) {
    FUZZ_CHECK(InRange(rect->left) && InRange(rect->top) && InRange(rect->right) &&
               InRange(rect->bottom));
  }
  if (const auto color = ParseColor(text); color && text.size() == 7) {
    FUZZ_CHECK((*color >> 24) == 0xFF);
  }
  ParseBool(text);
  if (const auto align = ParseAlign(text)) {
    // Text is placed on one line or wrapped, never both and never neither.
    FUZZ_CHECK(((*align & DT_SINGLELINE) != 0) != ((*align & DT_WORDBREAK) != 0));
    if (*align & (DT_VCENTER | DT_BOTTOM)) FUZZ_CHECK(*align & DT_SINGLELINE);
  }
  return 0;
}

// Base64 of screencast frames and response bodies: any text is either refused
// or decoded to bytes that encode back to text decoding to the same bytes, and
// any bytes come back from their own encoding.
#include "devtools/base64.h"
#include "fuzz_input.h"

#include <string>
#include <string_view>

using engine::Base64Decode;
using engine::Base64Encode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::string encoded = Base64Encode(input);
  FUZZ_CHECK(encoded.size() == (size + 2) / 3 * 4);
  const auto round_trip = Base64Decode(encoded);
  FUZZ_CHECK(round_trip && std::string_view(reinterpret_cast<const char*>(round_trip->data()),
                                            round_trip->size()) == input);

  const auto decoded = Base64Decode(input);
  if (!decoded) return 0;
  FUZZ_CHECK(decoded->size() <= size / 4 * 3 && decoded->size() + 2 >= size / 4 * 3);
  const std::string bytes(decoded->begin(), decoded->end());
  FUZZ_CHECK(Base64Decode(Base64Encode(bytes)) == decoded);
  return 0;
}

// Turning a fuzzer's bytes into the inputs of the code under test, and the
// check that stops a run on a broken property.
#ifndef VELMORA_FUZZ_FUZZ_INPUT_H_
#define VELMORA_FUZZ_FUZZ_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// The bytes as UTF-16 code units, two bytes each, low byte first (an odd last
// byte is dropped). wchar_t is 32 bits on Linux but 16 on Windows, where this
// code runs: inputs keep to what a Windows string can hold, lone surrogates
// included.
inline std::wstring Utf16Units(const uint8_t* data, size_t size) {
  std::wstring text;
  text.reserve(size / 2);
  for (size_t i = 0; i + 1 < size; i += 2) {
    text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
  }
  return text;
}

// Aborts, so that libFuzzer keeps the input, when a property fails.
[[noreturn]] inline void Fail(const char* property, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, property);
  std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::fuzz::Fail(#condition, __FILE__, __LINE__))

#endif  // VELMORA_FUZZ_FUZZ_INPUT_H_

// What a failing engine test leaves for whoever reads its failure: the engine's
// log of that test and a screenshot of the test desktop, in
// build/test-evidence/<suite>.<test>/ beside the test's own output. A test
// that passes leaves nothing. Main thread of the test.
#ifndef VELMORA_ENGINE_TESTS_SUPPORT_TEST_EVIDENCE_H_
#define VELMORA_ENGINE_TESTS_SUPPORT_TEST_EVIDENCE_H_

#include <optional>
#include <string>

class TestEvidence {
 public:
  // Points the program's log (VELMORA_ENGINE_LOG) at the running test's folder, unless whoever
  // runs the tests chose a log of their own.
  TestEvidence();
  ~TestEvidence();
  TestEvidence(const TestEvidence&) = delete;
  TestEvidence& operator=(const TestEvidence&) = delete;

  // While the test's windows are still up: the desktop as the failure left it.
  void CaptureDesktopIfFailed();
  // Once the engine has stopped, so that its log is whole: prints where the
  // evidence of a failure is, or removes the folder of a test that passed.
  void Finish();

 private:
  std::wstring folder_;
  std::optional<std::wstring> chosen_log_;
  std::wstring log_;
  bool desktop_taken_ = false;
};

#endif  // VELMORA_ENGINE_TESTS_SUPPORT_TEST_EVIDENCE_H_

/*
 * Tests the level-by-level folder creation and the remembered roaming path, partly on a recording
 * fake and partly on the real disk. The fake shows the order of the calls and where they stop,
 * which the finished folders could not. For the path tests the shell's answer sits in a global,
 * because the query is a plain function pointer and cannot carry state of its own.
 */
#include "app/app_data_path.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A file system of paths that exist, with creations that fail on request; records every call.
class RecordingDirectoryOps final : public DirectoryOps {
 public:
  explicit RecordingDirectoryOps(std::set<std::wstring> existing,
                                 std::set<std::wstring> failing = {})
      : m_existing(std::move(existing)), m_failing(std::move(failing)) {}

  bool Exists(const wchar_t* path) const override {
    m_calls.push_back(L"exists " + std::wstring(path));
    return m_existing.count(path) != 0;
  }
  bool Create(const wchar_t* path) const override {
    m_calls.push_back(L"create " + std::wstring(path));
    // A refused creation is still recorded, but the path stays missing.
    if (m_failing.count(path) != 0) return false;
    // The path exists from now on. The case with the trailing backslash needs this: its last
    // prefix and the whole path are the same string, and the second look must find it.
    m_existing.insert(path);
    return true;
  }
  const std::vector<std::wstring>& Calls() const { return m_calls; }

 private:
  // Mutable because the interface's methods are const, while the fake has to add folders and note
  // calls.
  mutable std::set<std::wstring> m_existing;
  std::set<std::wstring> m_failing;
  mutable std::vector<std::wstring> m_calls;
};

struct TreeCase {
  const wchar_t* name;
  const wchar_t* path;
  std::set<std::wstring> existing;
  std::set<std::wstring> failing;
  bool result;
  std::vector<std::wstring> calls;
};

TEST(CreateDirectoryTreeTest, CreatesEachMissingPrefixThenThePath) {
  const TreeCase cases[] = {
      {L"deep path under the drive root",
       L"C:\\a\\b\\c",
       {L"C:\\"},
       {},
       true,
       {L"exists C:\\", L"exists C:\\a\\", L"create C:\\a\\", L"exists C:\\a\\b\\",
        L"create C:\\a\\b\\", L"exists C:\\a\\b\\c", L"create C:\\a\\b\\c"}},
      {L"trailing backslash: the last prefix is the whole path",
       L"C:\\a\\b\\",
       {L"C:\\"},
       {},
       true,
       {L"exists C:\\", L"exists C:\\a\\", L"create C:\\a\\", L"exists C:\\a\\b\\",
        L"create C:\\a\\b\\", L"exists C:\\a\\b\\"}},
      {L"existing prefixes are never created again",
       L"C:\\a\\b",
       {L"C:\\", L"C:\\a\\"},
       {},
       true,
       {L"exists C:\\", L"exists C:\\a\\", L"exists C:\\a\\b", L"create C:\\a\\b"}},
      {L"a failing level stops the deeper ones",
       L"C:\\a\\b\\c",
       {L"C:\\"},
       {L"C:\\a\\"},
       false,
       {L"exists C:\\", L"exists C:\\a\\", L"create C:\\a\\"}},
      {L"a failing last level",
       L"C:\\a",
       {L"C:\\"},
       {L"C:\\a"},
       false,
       {L"exists C:\\", L"exists C:\\a", L"create C:\\a"}},
      {L"one component that exists", L"cache", {L"cache"}, {}, true, {L"exists cache"}},
      {L"one component that is missing",
       L"cache",
       {},
       {},
       true,
       {L"exists cache", L"create cache"}},
      {L"forward slashes are ordinary characters",
       L"C:/a/b",
       {},
       {},
       true,
       {L"exists C:/a/b", L"create C:/a/b"}},
  };
  for (const TreeCase& c : cases) {
    // A fresh fake for each row, since creations change its set of existing paths.
    RecordingDirectoryOps ops(c.existing, c.failing);
    EXPECT_EQ(CreateDirectoryTree(c.path, ops), c.result) << c.name;
    // Comparing the whole list also catches a needless creation or a call made after a failure.
    EXPECT_EQ(ops.Calls(), c.calls) << c.name;
  }
}

TEST(CreateDirectoryTreeTest, NullPathTouchesNothing) {
  RecordingDirectoryOps ops({});
  EXPECT_FALSE(CreateDirectoryTree(nullptr, ops));
  // No call at all means that null is turned down before a string is built from it, which would be
  // undefined.
  EXPECT_TRUE(ops.Calls().empty());
}

// A unique folder under the temporary folder, removed with everything in it at the end.
class TemporaryTree {
 public:
  // Only chooses the name; the folder is not made, so the tests start with the root itself
  // missing. GetTempPathW ends its result with a backslash, so the name follows directly.
  TemporaryTree() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    m_root = std::wstring(temp) + L"velmora-app-data-" + std::to_wstring(GetCurrentProcessId()) +
             L"-" + std::to_wstring(GetTickCount());
  }
  ~TemporaryTree() { RemoveTree(m_root); }
  const std::wstring& Root() const { return m_root; }

 private:
  // Works depth first, because RemoveDirectoryW takes only an empty folder. A root that was never
  // made finds nothing to search and passes quietly.
  static void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        // These entries stand for the folder itself and its parent; following them would recurse
        // without end or leave the tree.
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          RemoveTree(folder + L"\\" + name);
        else
          DeleteFileW((folder + L"\\" + name).c_str());
      } while (FindNextFileW(search, &found));
      // Closed before the folder is removed, since an open search can keep the folder in use.
      FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
  }
  std::wstring m_root;
};

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so without the first
  // test a missing path would pass for a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(CreateDirectoryTreeTest, BuildsARealTree) {
  TemporaryTree tree;
  const std::wstring deep = tree.Root() + L"\\a\\b\\c";
  EXPECT_TRUE(CreateDirectoryTree(deep.c_str()));
  EXPECT_TRUE(IsFolder(deep));
  EXPECT_TRUE(CreateDirectoryTree((deep + L"\\").c_str())) << "present already";
}

TEST(CreateDirectoryTreeTest, RealFailureBelowAFile) {
  TemporaryTree tree;
  ASSERT_TRUE(CreateDirectoryTree(tree.Root().c_str()));
  const std::wstring file = tree.Root() + L"\\occupied";
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  CloseHandle(handle);
  // A file cannot hold folders, so the walk has to fail on the real file system too, without
  // making anything beneath it.
  EXPECT_FALSE(CreateDirectoryTree((file + L"\\below\\deeper").c_str()));
  EXPECT_FALSE(IsFolder(file + L"\\below"));
}

// The shell's answer for the tests of GetAppDataPath.
std::optional<std::wstring> g_shellAnswer;
// Lets a test tell a remembered path from one that was asked for again.
int g_shellQueries = 0;
std::optional<std::wstring> FakeShellQuery() {
  ++g_shellQueries;
  return g_shellAnswer;
}

// APPDATA belongs to the whole process, so a change made by one test would otherwise reach the
// next. The shell's answer is not reset here: a test that uses FakeShellQuery sets it first.
class GetAppDataPathTest : public testing::Test {
 protected:
  void SetUp() override {
    g_shellQueries = 0;
    m_hadAppData = GetEnvironmentVariableW(L"APPDATA", m_savedAppData, MAX_PATH) != 0;
  }
  void TearDown() override {
    // A null value removes the variable, for a process that had none.
    SetEnvironmentVariableW(L"APPDATA", m_hadAppData ? m_savedAppData : nullptr);
  }
  TemporaryTree m_tree;

 private:
  bool m_hadAppData = false;
  wchar_t m_savedAppData[MAX_PATH] = {};
};

TEST_F(GetAppDataPathTest, AddsOneBackslashAndCreatesTheFolder) {
  g_shellAnswer = m_tree.Root() + L"\\Users\\u\\AppData\\Roaming";
  std::wstring remembered;
  EXPECT_EQ(GetAppDataPath(remembered, FakeShellQuery), *g_shellAnswer + L"\\");
  EXPECT_EQ(remembered, *g_shellAnswer + L"\\");
  // The root and the four folders below it were all missing, so five levels are made here.
  EXPECT_TRUE(IsFolder(*g_shellAnswer));
}

TEST_F(GetAppDataPathTest, KeepsAPathThatEndsInABackslash) {
  for (const std::wstring& answer : {std::wstring(L"C:\\"), m_tree.Root() + L"\\Roaming\\"}) {
    g_shellAnswer = answer;
    // Declared inside the loop: a string kept from the first round would be returned in the second
    // without a query.
    std::wstring remembered;
    EXPECT_EQ(GetAppDataPath(remembered, FakeShellQuery), answer);
    EXPECT_TRUE(IsFolder(answer));
  }
}

TEST_F(GetAppDataPathTest, AsksTheShellOnlyUntilItHasAPath) {
  g_shellAnswer = m_tree.Root() + L"\\Roaming";
  std::wstring remembered;
  (void)GetAppDataPath(remembered, FakeShellQuery);
  // This answer must have no effect, because the string is no longer empty; the count below stays
  // at 1.
  g_shellAnswer = L"C:\\elsewhere";
  EXPECT_EQ(GetAppDataPath(remembered, FakeShellQuery), m_tree.Root() + L"\\Roaming\\");
  EXPECT_EQ(g_shellQueries, 1);
}

TEST_F(GetAppDataPathTest, FallsBackToTheEnvironmentWhenTheShellFails) {
  // Makes the fake return nothing, as a failed shell query does.
  g_shellAnswer.reset();
  const std::wstring fromEnvironment = m_tree.Root() + L"\\FromEnvironment";
  ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", fromEnvironment.c_str()));
  std::wstring remembered;
  EXPECT_EQ(GetAppDataPath(remembered, FakeShellQuery), fromEnvironment + L"\\");
  EXPECT_TRUE(IsFolder(fromEnvironment));
}

TEST_F(GetAppDataPathTest, StaysEmptyWithNeitherAndTriesAgainNextTime) {
  g_shellAnswer.reset();
  ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", nullptr));
  std::wstring remembered;
  EXPECT_EQ(GetAppDataPath(remembered, FakeShellQuery), L"");
  g_shellAnswer = L"C:\\";
  EXPECT_EQ(GetAppDataPath(remembered, FakeShellQuery), L"C:\\");
  // An empty result does not count as remembered: the first call asks and gets nothing, the second
  // finds the string still empty and asks again.
  EXPECT_EQ(g_shellQueries, 2);
}

TEST_F(GetAppDataPathTest, TheShellAnswersUnderWine) {
  const std::optional<std::wstring> roaming = QueryShellRoamingFolder();
  ASSERT_TRUE(roaming.has_value());
  EXPECT_FALSE(roaming->empty());
  // The real answer comes without a backslash at its end, the case in which GetAppDataPath adds
  // one.
  EXPECT_NE(roaming->back(), L'\\');
}

}  // namespace

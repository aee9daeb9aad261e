/*
 * Tests the probe on the real disk and the player's message on bare error codes. The probe tests
 * work under the temporary folder, with the process id in the names. Causes that are hard to bring
 * about, such as a full disk, are checked through the message function alone, which touches no
 * disk.
 */
#include "app/profile_check.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a name and creates nothing.
std::wstring TempFolder(const wchar_t* name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + name + std::to_wstring(GetCurrentProcessId());
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(ProfileCheckTest, AMissingFolderIsCreatedAndThePlayerFindsNoProbeLeftInIt) {
  const std::wstring root = TempFolder(L"velmora-profile-");
  const std::wstring folder = root + L"\\Roaming\\";
  const velmora::Result<void> probe = ProbeProfileFolder(folder);
  // The text after the check is evaluated only when the check fails, so a successful result is not
  // asked for its error.
  EXPECT_TRUE(probe) << std::string(probe.error().begin(), probe.error().end());
  EXPECT_TRUE(Exists(folder));
  // RemoveDirectoryW refuses a folder that holds anything, so its success proves that the probe
  // file is gone.
  EXPECT_TRUE(RemoveDirectoryW(folder.c_str())) << "the folder holds something";
  RemoveDirectoryW(root.c_str());
}

// Tests run with every right on the disk; a file standing where the folder (or a folder above it)
// should be is what no one can write into.
TEST(ProfileCheckTest, AFileWhereTheFolderShouldBeFailsTheProbe) {
  const std::wstring blocker = TempFolder(L"velmora-blocker-");
  const HANDLE file = CreateFileW(blocker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // The first path takes the file itself for the folder, the second needs a folder beneath it.
  for (const std::wstring& folder : {blocker + L"\\", blocker + L"\\Roaming\\"}) {
    const velmora::Result<void> probe = ProbeProfileFolder(folder);
    ASSERT_FALSE(probe) << std::string(folder.begin(), folder.end());
    EXPECT_NE(probe.error().find(folder), std::wstring::npos) << "the player's message names it";
  }
  DeleteFileW(blocker.c_str());
}

struct CauseCase {
  DWORD error;
  const wchar_t* cause;
  const wchar_t* remedy;
};

TEST(ProfileCheckTest, TheMessageNamesTheFolderTheCauseAndWhatToDo) {
  const std::wstring folder = L"C:\\Users\\player\\AppData\\Roaming\\";
  for (const CauseCase& c : {
           // The last row fits neither named cause, so it reaches the branch that prints the
           // number, 3 for ERROR_PATH_NOT_FOUND.
           CauseCase{ERROR_DISK_FULL, L"the disk that holds it is full", L"Free some space"},
           CauseCase{ERROR_HANDLE_DISK_FULL, L"the disk that holds it is full", L"Free some space"},
           CauseCase{ERROR_ACCESS_DENIED, L"may not write there", L"write access"},
           CauseCase{ERROR_WRITE_PROTECT, L"may not write there", L"write access"},
           CauseCase{ERROR_PATH_NOT_FOUND, L"(Windows error 3)", L"a file of the same name"},
       }) {
    const std::wstring message = ProfileFolderMessage(folder, c.error);
    SCOPED_TRACE(c.error);
    // The folder has to stand on a line of its own, exactly as it was passed in.
    EXPECT_NE(message.find(L"folder\r\n" + folder + L"\r\n"), std::wstring::npos);
    EXPECT_NE(message.find(c.cause), std::wstring::npos);
    EXPECT_NE(message.find(c.remedy), std::wstring::npos);
  }
}

}  // namespace

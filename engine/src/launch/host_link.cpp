#include "launch/host_link.h"

#include <windows.h>
#include <bcrypt.h>

#include <array>

#include "common/text.h"
#include "launch/host_path.h"

namespace engine {

namespace {

constexpr wchar_t kToClient[] = L"\\to-client";
constexpr wchar_t kFromClient[] = L"\\from-client";
constexpr char kClientGreeting[] = "velmora-client";
// The launcher's lines are a few words; anything longer is not the launcher.
constexpr size_t kMaxLineBytes = 4096;
constexpr DWORD kLookEveryMs = 10;

std::optional<std::wstring> RandomHex(size_t bytes_wanted) {
  std::array<unsigned char, 32> bytes{};
  if (bytes_wanted > bytes.size() ||
      !BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes_wanted),
                                      BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
    return std::nullopt;
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring hex;
  for (size_t i = 0; i < bytes_wanted; ++i) {
    hex.push_back(kDigits[bytes[i] >> 4]);
    hex.push_back(kDigits[bytes[i] & 15]);
  }
  return hex;
}

// Wine gives a FIFO no attributes, but lists it.
bool Exists(const std::wstring& path) {
  WIN32_FIND_DATAW entry;
  return static_cast<bool>(velmora::UniqueFileSearch(FindFirstFileW(path.c_str(), &entry)));
}

velmora::UniqueHandle OpenFifo(const std::wstring& path, DWORD access) {
  return velmora::UniqueHandle(
      CreateFileW(path.c_str(), access, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
}

}  // namespace

std::optional<LinkFolder> NewLinkFolder() {
  wchar_t temp[MAX_PATH] = {};
  const std::optional<std::wstring> name = RandomHex(16);
  if (!GetTempPathW(MAX_PATH, temp) || !name) return std::nullopt;
  LinkFolder folder;
  folder.path = std::wstring(temp) + L"velmora-link-" + *name;
  const std::optional<std::wstring> host = ToHostPath(folder.path);
  if (!host) return std::nullopt;
  folder.host_path = *host;
  return folder;
}

velmora::Result<std::shared_ptr<FifoChannel>> OpenLink(const LinkFolder& folder,
                                                       unsigned timeout_ms) {
  // The launcher names the FIFO we write last, once both are ready to open.
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  while (!Exists(folder.path + kFromClient)) {
    if (GetTickCount64() >= deadline)
      return velmora::Failure{L"it did not lay its private link within " +
                              std::to_wstring(timeout_ms / 1000) + L" s"};
    Sleep(kLookEveryMs);
  }
  velmora::UniqueHandle from_launcher = OpenFifo(folder.path + kToClient, GENERIC_READ);
  velmora::UniqueHandle to_launcher = OpenFifo(folder.path + kFromClient, GENERIC_WRITE);
  if (!from_launcher || !to_launcher)
    return velmora::Failure{L"its private link could not be opened (error " +
                            std::to_wstring(GetLastError()) + L")"};
  auto link = std::make_shared<FifoChannel>(std::move(from_launcher), std::move(to_launcher));
  if (!SendLine(*link, kClientGreeting))
    return velmora::Failure{L"it closed its private link at once"};
  return link;
}

void RemoveLinkFolder(const LinkFolder& folder) {
  for (const wchar_t* name : {kToClient, kFromClient, L"\\.to-client", L"\\.from-client"})
    DeleteFileW((folder.path + name).c_str());
  RemoveDirectoryW(folder.path.c_str());
}

velmora::Result<std::string> ReceiveLine(FifoChannel& link, unsigned timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  std::string line;
  for (char c = 0; line.size() <= kMaxLineBytes;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline || link.ReadWithin(&c, 1, static_cast<DWORD>(deadline - now)) == 0)
      return velmora::Failure{L"the launcher closed the link or said nothing in time"};
    if (c == '\n') return line;
    line.push_back(c);
  }
  return velmora::Failure{L"the launcher sent a line longer than any of its own"};
}

bool SendLine(FifoChannel& link, const std::string& line) {
  const std::string text = line + "\n";
  return link.Write(text.data(), text.size());
}

std::string ToUtf8Line(const std::wstring& word) {
  std::string line = Utf8(word);
  // A newline would split the word into two lines of the link.
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

}  // namespace engine

// The built Velmora.exe as the player starts it. The browser is pointed at a program that does not
// exist, so the engine gives up at once and no Chromium starts.

#include <windows.h>
#include <shlwapi.h>
#include <xmllite.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/client_run.h"
#include "base/com_ptr.h"
#include "app/single_instance.h"

namespace {

// Turns a Unix build path into one that Wine understands, where drive Z: is the host's root:
// "/build/Velmora.exe" becomes "Z:\build\Velmora.exe".
std::wstring WindowsPath(std::wstring hostPath) {
  for (wchar_t& c : hostPath) c = c == L'/' ? L'\\' : c;
  return L"Z:" + hostPath;
}

const std::wstring kVelmoraExe = WindowsPath(VELMORA_EXE_PATH);

// A started Velmora.exe; ends it if a test leaves it running. With `engineLog`, the engine writes
// its log there: the file appears once the engine has started.
class ClientProcess {
 public:
  explicit ClientProcess(const std::wstring& exe, const std::wstring& engineLog = {}) {
    // The child gets a copy of this process's environment when it is created. The variables are
    // therefore set before CreateProcessW and removed after it, so that they do not leak into the
    // next client a test starts.
    SetEnvironmentVariableW(L"VELMORA_BROWSER", L"C:\\no-such-browser\\chrome.exe");
    if (!engineLog.empty()) SetEnvironmentVariableW(L"VELMORA_ENGINE_LOG", engineLog.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // Quoted, so that a path with spaces stays one argument. CreateProcessW may write into the
    // command line, hence a mutable string rather than a literal.
    std::wstring commandLine = L"\"" + exe + L"\"";
    m_started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &m_info) != FALSE;
    SetEnvironmentVariableW(L"VELMORA_BROWSER", nullptr);
    SetEnvironmentVariableW(L"VELMORA_ENGINE_LOG", nullptr);
  }
  ~ClientProcess() {
    // After a failed start there are no handles to wait on or close.
    if (!m_started) return;
    // A wait of 0 ms only asks whether the process is still running. One that has ended by itself
    // is left alone, and the handles are closed either way.
    if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT)
      TerminateProcess(m_info.hProcess, 99);
    CloseHandle(m_info.hThread);
    CloseHandle(m_info.hProcess);
  }
  bool Started() const { return m_started; }
  DWORD Id() const { return m_info.dwProcessId; }

  // The exit code, running this thread's messages meanwhile (the client may send to our windows).
  std::optional<DWORD> WaitForExit(DWORD boundMs = 60000) {
    const ULONGLONG giveUp = GetTickCount64() + boundMs;
    while (GetTickCount64() < giveUp) {
      // Wakes for whichever comes first: the process ends (WAIT_OBJECT_0), a message arrives (the
      // next value up), or 50 ms pass. The last two fall through to the message loop and then to
      // the deadline check, so a client that hangs is noticed soon after the bound.
      const DWORD wait = MsgWaitForMultipleObjects(1, &m_info.hProcess, FALSE, 50, QS_ALLINPUT);
      if (wait == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(m_info.hProcess, &code);
        return code;
      }
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    // An empty result means the time ran out, which no exit code, 0 included, can be mistaken for.
    return std::nullopt;
  }

 private:
  PROCESS_INFORMATION m_info{};
  bool m_started = false;
};

// Polls until `condition` holds; false if it never does within a generous bound.
template <typename Condition>
bool Eventually(Condition condition, DWORD boundMs = 60000) {
  const ULONGLONG giveUp = GetTickCount64() + boundMs;
  // The condition is tried before the clock is read, so one that already holds returns at once,
  // without sleeping. Unlike WaitForExit, this loop dispatches no messages.
  while (!condition()) {
    if (GetTickCount64() > giveUp) return false;
    Sleep(50);
  }
  return true;
}

TEST(VelmoraExeTest, ASecondStartBringsTheRunningClientForwardAndExitsWithZero) {
  // This process plays the running client: it holds the instance, so the program started below
  // finds itself second. If the instance is already taken, the test stops here, since the window
  // below would not belong to the holder.
  const SingleInstance running;
  ASSERT_TRUE(running.IsFirst());
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"XMLWnd";
  RegisterClassW(&wc);
  const HWND hClient = CreateWindowExW(0, L"XMLWnd", L"Velmora", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       100, 100, 400, 300, nullptr, nullptr, wc.hInstance, nullptr);
  // Minimised first, so that the IsIconic check below shows that the second start restored it.
  ShowWindow(hClient, SW_MINIMIZE);

  ClientProcess second(kVelmoraExe);
  ASSERT_TRUE(second.Started());
  // The wait must dispatch messages, because `hClient` belongs to this thread and cannot answer
  // the other process otherwise.
  EXPECT_EQ(second.WaitForExit(), std::optional<DWORD>(0));
  EXPECT_FALSE(IsIconic(hClient));
  EXPECT_TRUE(IsWindowVisible(hClient));
  DestroyWindow(hClient);
}

TEST(VelmoraExeTest, ClosingTheLoginWindowWithoutTheCloseButtonEndsTheRunWithZero) {
  ClientProcess client(kVelmoraExe);
  ASSERT_TRUE(client.Started());
  HWND hLogin = nullptr;
  ASSERT_TRUE(Eventually([&] {
    // The assignment inside the condition keeps the handle of the window that ended the polling,
    // for use after it.
    return (hLogin = FindVisibleClientWindow(client.Id())) != nullptr;
  })) << "the login window never showed";
  // The same command that Alt+F4 or the system menu's Close item gives. It is posted, so the test
  // does not block while the client shuts down.
  PostMessageW(hLogin, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(client.WaitForExit(), std::optional<DWORD>(0));
}

// A copy of Velmora.exe in a folder of its own, with a copy of the shipped skins and their art
// to break.
class ClientCopy {
 public:
  ClientCopy() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its result with a backslash, so none is added. The process id keeps test
    // programs running side by side out of each other's folders.
    m_folder = std::wstring(temp) + L"velmora-copy-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(m_folder.c_str(), nullptr);
    CopyFileW(kVelmoraExe.c_str(), Exe().c_str(), FALSE);
    // Without options this copies the files directly in the folder but not its subfolders. It
    // throws on failure, so a test does not go on with an incomplete copy.
    std::filesystem::copy(
        std::filesystem::path(kVelmoraExe.substr(0, kVelmoraExe.find_last_of(L'\\'))) / "skin",
        SkinFolder());
  }
  ~ClientCopy() {
    std::error_code ignored;
    // The overload with an error code reports a failed deletion there instead of throwing out of a
    // destructor.
    std::filesystem::remove_all(m_folder, ignored);
  }
  // Two objects with one folder would each delete it, the first while the other still needs it.
  ClientCopy(const ClientCopy&) = delete;
  ClientCopy& operator=(const ClientCopy&) = delete;

  [[nodiscard]] std::wstring Exe() const { return m_folder + L"\\Velmora.exe"; }
  [[nodiscard]] std::wstring SkinFolder() const { return m_folder + L"\\skin"; }
  [[nodiscard]] std::wstring EngineLog() const { return m_folder + L"\\engine.log"; }
  [[nodiscard]] std::string ReadSkin(const wchar_t* name) const {
    // Binary mode keeps the bytes as they are, which the PNG files need. A file that cannot be
    // opened reads as an empty string.
    std::ifstream in(std::filesystem::path(SkinFolder() + L"\\" + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void WriteSkin(const wchar_t* name, const std::string& bytes) const {
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // any client is started on the folder.
    std::ofstream(std::filesystem::path(SkinFolder() + L"\\" + name),
                  std::ios::binary | std::ios::trunc)
        << bytes;
  }

 private:
  std::wstring m_folder;
};

// Carries the wanted process id into the enumeration and the window found out of it. `box` is
// written only on a match, so it must start as null.
struct MessageBoxFound {
  DWORD processId;
  HWND box;
};

// A standalone message box of the process: a dialog of the system's class with no owner.
BOOL CALLBACK MatchMessageBox(HWND hWnd, LPARAM lParam) {
  auto* search = reinterpret_cast<MessageBoxFound*>(lParam);
  DWORD processId = 0;
  GetWindowThreadProcessId(hWnd, &processId);
  // A name longer than 15 characters is cut to fit, and then cannot equal the six-character class
  // name compared below.
  wchar_t className[16] = {};
  GetClassNameW(hWnd, className, 16);
  if (processId != search->processId || !IsWindowVisible(hWnd) ||
      std::wstring(className) != L"#32770" || GetWindow(hWnd, GW_OWNER) != nullptr) {
    return TRUE;
  }
  search->box = hWnd;
  // FALSE stops the enumeration at the first match. EnumWindows then returns FALSE too, so callers
  // look at `box` and not at its result.
  return FALSE;
}

// The strings Explorer shows in the file's properties, read the way it reads them.
std::wstring VersionString(const std::vector<BYTE>& info, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  // The hexadecimal part names the string table by language and character set: 0409 is US English,
  // 04B0 is Unicode.
  const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueW(info.data(), query.c_str(), &value, &length) || length == 0) return {};
  // For strings the length counts characters including the closing NUL, which is left off. `value`
  // points into `info`, so the text is copied out.
  return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST(VelmoraExeTest, ItsVersionResourceCarriesTheProjectVersionProductAndDescription) {
  const DWORD size = GetFileVersionInfoSizeW(kVelmoraExe.c_str(), nullptr);
  ASSERT_GT(size, 0u) << "no version resource";
  std::vector<BYTE> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(kVelmoraExe.c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // The fixed version packs two 16-bit numbers into each DWORD. With 0x00010002 in the MS part and
  // 0x00030000 in the LS part the text is "1.2.3"; the fourth number is left out of the
  // comparison.
  const std::wstring fixedVersion = std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                                    std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                                    std::to_wstring(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(fixedVersion, VELMORA_VERSION);
  // The version is stored a second time as a string, apart from the binary fields, so the two
  // could disagree and each is checked.
  EXPECT_EQ(VersionString(info, L"FileVersion"), VELMORA_VERSION);
  EXPECT_EQ(VersionString(info, L"ProductName"), L"Velmora");
  EXPECT_EQ(VersionString(info, L"FileDescription"), L"Velmora game client");
}

// The text of each element of the manifest that Windows reads, by namespace and name.
std::map<std::wstring, std::wstring> ManifestSettings(const std::wstring& exe) {
  std::map<std::wstring, std::wstring> settings;
  // Mapped as data only: none of the program's code runs and its imports are not resolved.
  const HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return settings;
  // Resource id 1 is where Windows looks for the manifest of an executable that starts a process.
  const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
  const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const auto* bytes = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
  velmora::ComPtr<IStream> stream;
  // SHCreateMemStream returns a reference that the caller owns. Attach takes it over without
  // adding another, so it is released exactly once.
  if (bytes) stream.Attach(SHCreateMemStream(bytes, SizeofResource(module, resource)));
  velmora::ComPtr<IXmlReader> reader;
  if (stream && SUCCEEDED(CreateXmlReader(__uuidof(IXmlReader), reader.PutVoid(), nullptr)) &&
      SUCCEEDED(reader->SetInput(stream.Get()))) {
    std::wstring element;
    XmlNodeType type;
    // Read gives S_FALSE at the end of the document and an error code on malformed XML. Either
    // ends the loop, and what was read up to then is returned.
    while (reader->Read(&type) == S_OK) {
      LPCWSTR text = nullptr;
      if (type == XmlNodeType_Element) {
        LPCWSTR space = nullptr;
        reader->GetNamespaceUri(&space, nullptr);
        reader->GetLocalName(&text, nullptr);
        // Remembered until the text node that follows. The key is the namespace, a space and the
        // local name, so settings of the same name from different namespaces stay apart.
        element = std::wstring(space) + L" " + text;
      } else if (type == XmlNodeType_Text && SUCCEEDED(reader->GetValue(&text, nullptr))) {
        settings[element] = text;
      }
    }
  }
  FreeLibrary(module);
  return settings;
}

TEST(VelmoraExeTest, ItsManifestAsksForPerMonitorDpiAwarenessWithTheOlderFallbacks) {
  // Wine draws every program unscaled whatever its manifest says, so this is where a misspelt
  // setting, which Windows would ignore and stretch the client for, shows.
  const auto settings = ManifestSettings(kVelmoraExe);
  // A missing setting turns into "(none)", so the failure output shows that it was absent rather
  // than empty.
  const auto value = [&](const wchar_t* key) {
    const auto found = settings.find(key);
    return found == settings.end() ? std::wstring(L"(none)") : found->second;
  };
  // Windows 10 takes the first entry of this list that it knows, so versions without PerMonitorV2
  // fall back to PerMonitor. Systems that do not know this element read the older one checked
  // next.
  EXPECT_EQ(value(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings dpiAwareness"),
            L"PerMonitorV2, PerMonitor");
  EXPECT_EQ(value(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings dpiAware"), L"true/pm");
}

BOOL CALLBACK AppendStaticText(HWND hWnd, LPARAM lParam) {
  wchar_t className[16] = {};
  GetClassNameW(hWnd, className, 16);
  // Compared without regard to case, as window class names are. Returning TRUE on every path
  // visits all child windows, and their texts are joined with nothing in between.
  if (_wcsicmp(className, L"Static") != 0) return TRUE;
  wchar_t text[2048] = {};
  GetWindowTextW(hWnd, text, 2048);
  *reinterpret_cast<std::wstring*>(lParam) += text;
  return TRUE;
}

// Cuts each UTF-16 unit down to one char, so only ASCII survives. That is enough for the English
// phrases searched for and for failure output.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

struct BrokenSkinCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
  // must be unique in the table.
  const char* name;
  // Breaks the copy's skins.
  void (*breakSkins)(const ClientCopy& copy);
  const wchar_t* file;
  // Words the message must hold besides the file's name.
  const char* says;
};

// The shipped art with its width and height in the PNG header set to `side`, checksum and all.
std::string PngOfSide(std::string png, uint32_t side) {
  constexpr size_t kIhdr = 12;  // after the signature, the chunk's length and type
  // Offset 12 is where the chunk's type begins, after 8 signature bytes and 4 length bytes. The
  // width is therefore at 16 and the height at 20.
  for (size_t at : {kIhdr + 4, kIhdr + 8}) {
    // PNG stores numbers with the high byte first: 60000 is written as 00 00 EA 60.
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(side >> (24 - 8 * i));
  }
  uint32_t crc = 0xFFFFFFFF;
  // The checksum covers the chunk's 4 type bytes and 13 data bytes, offsets 12 to 28, and is
  // stored right after them at 29. Left stale, it would let a decoder reject the file for its
  // checksum and not its size.
  for (size_t at = kIhdr; at < kIhdr + 4 + 13; ++at) {
    crc ^= static_cast<unsigned char>(png[at]);
    // `0 - (crc & 1)` is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied only for a set bit.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  crc = ~crc;
  for (int i = 0; i < 4; ++i) png[kIhdr + 17 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return png;
}

std::string RandomBytes() {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(13);
  std::string bytes(600, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

const BrokenSkinCase kBrokenSkins[] = {
    {"SkinFolderMissing",
     [](const ClientCopy& copy) { std::filesystem::remove_all(copy.SkinFolder()); },
     L"FormLogin.xml", "is missing or cannot be read"},
    {"TruncatedLoginSkin",
     [](const ClientCopy& copy) {
       const std::string whole = copy.ReadSkin(L"FormLogin.xml");
       copy.WriteSkin(L"FormLogin.xml", whole.substr(0, whole.size() / 2));
     },
     L"FormLogin.xml", ": malformed XML: the file ends before"},
    {"RandomBytesForTheLoginSkin",
     [](const ClientCopy& copy) { copy.WriteSkin(L"FormLogin.xml", RandomBytes()); },
     L"FormLogin.xml", "is damaged at line "},
    {"UnknownElementInTheGameSkin",
     [](const ClientCopy& copy) {
       std::string game = copy.ReadSkin(L"FormGame.xml");
       // Only the opening tag is renamed, to a name of the same length. If the searched text ever
       // leaves the skin, `find` gives npos and `replace` throws, so the case fails instead of
       // running with an unbroken skin.
       game.replace(game.find("<Control bkcolor"), 8, "<Spinner");
       copy.WriteSkin(L"FormGame.xml", game);
     },
     L"FormGame.xml", ": unknown element <Spinner>."},
    // The art as the XML is: read whole at start-up, with the same message.
    {"TruncatedLoginArt",
     [](const ClientCopy& copy) {
       const std::string whole = copy.ReadSkin(L"login_bg.png");
       copy.WriteSkin(L"login_bg.png", whole.substr(0, whole.size() / 2));
     },
     L"login_bg.png", "is missing or cannot be read"},
    {"EmptyButtonArt", [](const ClientCopy& copy) { copy.WriteSkin(L"btn_close.png", ""); },
     L"btn_close.png", "is missing or cannot be read"},
    {"AbsurdlyLargeGameArt",
     [](const ClientCopy& copy) {
       // Only the header makes the claim; the pixel data stays as shipped. At four bytes a pixel,
       // 60000 by 60000 would need 14.4 billion bytes.
       copy.WriteSkin(L"game_caption.png", PngOfSide(copy.ReadSkin(L"game_caption.png"), 60000));
     },
     L"game_caption.png", "is missing or cannot be read"},
};

class BrokenSkinTest : public testing::TestWithParam<BrokenSkinCase> {};

TEST_P(BrokenSkinTest, NamesTheFileAndWhatIsWrongThenExits) {
  // Declared before the client, so it is destroyed after it: the process must have ended before
  // its folder can be deleted, since Windows does not delete a running executable.
  const ClientCopy copy;
  GetParam().breakSkins(copy);
  ClientProcess client(copy.Exe(), copy.EngineLog());
  ASSERT_TRUE(client.Started());

  MessageBoxFound search{client.Id(), nullptr};
  // The box appears some time after the start, so all top-level windows are searched again on each
  // poll until one matches.
  ASSERT_TRUE(Eventually([&] {
    EnumWindows(MatchMessageBox, reinterpret_cast<LPARAM>(&search));
    return search.box != nullptr;
  })) << "no message box";
  std::wstring text;
  EnumChildWindows(search.box, AppendStaticText, reinterpret_cast<LPARAM>(&text));
  // The full path is expected, which also shows that the client read the copy's skins and not
  // those beside the original program.
  EXPECT_NE(text.find(copy.SkinFolder() + L"\\" + GetParam().file), std::wstring::npos)
      << Narrow(text);
  EXPECT_NE(Narrow(text).find(GetParam().says), std::string::npos) << Narrow(text);
  EXPECT_NE(text.find(L"put back the \"skin\" folder"), std::wstring::npos) << Narrow(text);

  // What a click on OK sends to the dialog. The client is expected to exit only after this, with
  // the code kept for broken skins.
  PostMessageW(search.box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(client.WaitForExit(), std::optional<DWORD>(kExitBrokenSkin));
}

// Runs the test once for each table entry, under a name that ends in the entry's own, such as
// "SkinFolderMissing".
INSTANTIATE_TEST_SUITE_P(Skins, BrokenSkinTest, testing::ValuesIn(kBrokenSkins),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include "transport/websocket.h"

#include <vector>

namespace engine {

namespace {

struct InternetCloser {
  void operator()(HINTERNET handle) const {
    if (handle) WinHttpCloseHandle(handle);
  }
};
using UniqueInternet = std::unique_ptr<void, InternetCloser>;

// Reads the thread's last error, so call it straight after the step that failed, before another
// Windows call can replace the code.
std::string Failure(const char* step) {
  return std::string(step) + " failed (error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

std::unique_ptr<WebSocket> WebSocket::Connect(unsigned short port, const std::wstring& path,
                                              std::string& error) {
  UniqueInternet session(WinHttpOpen(L"Velmora", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                     WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return error = Failure("WinHttpOpen"), nullptr;
  UniqueInternet connection(WinHttpConnect(session.get(), L"127.0.0.1", port, 0));
  if (!connection) return error = Failure("WinHttpConnect"), nullptr;
  UniqueInternet request(WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
  if (!request) return error = Failure("WinHttpOpenRequest"), nullptr;
  // The option has to be set before the request goes out, since it makes WinHTTP ask for the
  // WebSocket upgrade.
  if (!WinHttpSetOption(request.get(), WINHTTP_OPTION_UPGRADE_TO_WEB_SOCKET, nullptr, 0) ||
      !WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr)) {
    return error = Failure("The WebSocket upgrade request"), nullptr;
  }
  HINTERNET socket = WinHttpWebSocketCompleteUpgrade(request.get(), 0);
  if (!socket) return error = Failure("WinHttpWebSocketCompleteUpgrade"), nullptr;
  // Ownership passes on only here, so on the earlier returns the wrappers close what was opened.
  return std::unique_ptr<WebSocket>(new WebSocket(session.release(), connection.release(), socket));
}

WebSocket::~WebSocket() {
  Close();
  WinHttpCloseHandle(connection_);
  WinHttpCloseHandle(session_);
}

bool WebSocket::SendText(const std::string& text) {
  if (closed_) return false;
  // Sends from several threads take turns, as WinHTTP allows one outstanding send on a socket.
  std::lock_guard lock(send_lock_);
  return WinHttpWebSocketSend(socket_, WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE,
                              const_cast<char*>(text.data()),
                              static_cast<DWORD>(text.size())) == NO_ERROR;
}

// Fragments pile up in `message` until the final piece: "ab" as a fragment, then "c" as a message,
// give "abc". After false it may hold part of a message, so don't use it.
bool WebSocket::Receive(std::string& message) {
  message.clear();
  std::vector<char> buffer(256 * 1024);
  while (!closed_) {
    DWORD read = 0;
    WINHTTP_WEB_SOCKET_BUFFER_TYPE type;
    if (WinHttpWebSocketReceive(socket_, buffer.data(), static_cast<DWORD>(buffer.size()), &read,
                                &type) != NO_ERROR) {
      return false;
    }
    switch (type) {
      case WINHTTP_WEB_SOCKET_UTF8_FRAGMENT_BUFFER_TYPE:
        message.append(buffer.data(), read);
        break;
      case WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE:
        message.append(buffer.data(), read);
        return true;
      case WINHTTP_WEB_SOCKET_CLOSE_BUFFER_TYPE:
        return false;
      default:  // binary messages are not part of the protocol; skip them
        message.clear();
        break;
    }
  }
  return false;
}

void WebSocket::Close() {
  // The exchange lets one caller through, so the destructor can call Close again without closing
  // the handle twice.
  if (closed_.exchange(true)) return;
  // Closing the handle ends a Receive that is blocked on another thread.
  WinHttpCloseHandle(socket_);
}

}  // namespace engine

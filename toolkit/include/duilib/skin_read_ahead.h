#pragma once
// Reads skins and the images they name before a window needs them, on a thread
// of its own, while another window is up: the window that later uses them
// takes the files and decoded images over instead of reading them again.
// Whatever is not read ahead in time is read as it always is.

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "base/dpi.h"

namespace DuiLib {

class CSkinReadAhead {
 public:
  // Main thread; skin files relative to the resource path, their images as a window at `dpi`
  // takes them (the double-size variants above 96 DPI).
  explicit CSkinReadAhead(std::vector<std::wstring> skinFiles, UINT dpi = velmora::kBaseDpi);
  // Waits for the reading to end.
  ~CSkinReadAhead();
  CSkinReadAhead(const CSkinReadAhead&) = delete;
  CSkinReadAhead& operator=(const CSkinReadAhead&) = delete;

 private:
  std::thread m_thread;
};

}  // namespace DuiLib

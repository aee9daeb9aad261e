// The one owner of Win32 handles and C files: a ScopedHandle closes what it holds when it goes,
// and moves but never copies. A kind of handle is a traits struct that says what null is, what
// counts as held and how to close it, so a new kind is a line or a few here rather than a
// class in the file that needs it. Not thread-safe, like the handle it holds.
#ifndef VELMORA_BASE_SCOPED_HANDLE_H_
#define VELMORA_BASE_SCOPED_HANDLE_H_

#include <windows.h>

#include <cstdio>
#include <utility>

namespace velmora {

template <typename Traits>
class ScopedHandle {
 public:
  using Handle = typename Traits::Handle;

  ScopedHandle() noexcept = default;
  explicit ScopedHandle(Handle handle) noexcept : m_handle(handle) {}
  ~ScopedHandle() { reset(); }
  ScopedHandle(ScopedHandle&& other) noexcept : m_handle(other.release()) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  [[nodiscard]] Handle get() const noexcept { return m_handle; }
  explicit operator bool() const noexcept { return Traits::IsHeld(m_handle); }
  void reset(Handle handle = Traits::kNull) noexcept {
    if (Traits::IsHeld(m_handle)) Traits::Close(m_handle);
    m_handle = handle;
  }
  // Hands the handle to the caller, who closes it from now on.
  [[nodiscard]] Handle release() noexcept { return std::exchange(m_handle, Traits::kNull); }

 private:
  Handle m_handle = Traits::kNull;
};

// Kernel objects: events, threads, processes, jobs, pipes, files, mappings. Their creators
// answer a failure with either null or INVALID_HANDLE_VALUE (CreateFileW), so both are empty.
struct KernelHandleTraits {
  using Handle = HANDLE;
  static constexpr Handle kNull = nullptr;
  static bool IsHeld(Handle handle) noexcept {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
  }
  static void Close(Handle handle) noexcept { ::CloseHandle(handle); }
};
using UniqueHandle = ScopedHandle<KernelHandleTraits>;

// The kinds whose creators answer a failure with null and that one function closes.
template <typename HandleType, auto CloseFunction>
struct NullIsEmptyTraits {
  using Handle = HandleType;
  static constexpr Handle kNull = nullptr;
  static bool IsHeld(Handle handle) noexcept { return handle != nullptr; }
  static void Close(Handle handle) noexcept { CloseFunction(handle); }
};

// A view of a file mapping (MapViewOfFile).
using UniqueMappedView = ScopedHandle<NullIsEmptyTraits<void*, &::UnmapViewOfFile>>;

// A GDI object (font, bitmap, brush, region). It must not be selected into a DC when it goes.
template <typename Object>
using GdiObject = ScopedHandle<NullIsEmptyTraits<Object, &::DeleteObject>>;

// A memory DC of CreateCompatibleDC. What was selected into it is put back before it goes.
using UniqueMemoryDc = ScopedHandle<NullIsEmptyTraits<HDC, &::DeleteDC>>;

// A search of FindFirstFileW, which answers a failure with INVALID_HANDLE_VALUE.
struct FileSearchTraits {
  using Handle = HANDLE;
  static constexpr Handle kNull = nullptr;
  static bool IsHeld(Handle search) noexcept {
    return search != nullptr && search != INVALID_HANDLE_VALUE;
  }
  static void Close(Handle search) noexcept { ::FindClose(search); }
};
using UniqueFileSearch = ScopedHandle<FileSearchTraits>;

// A menu of CreatePopupMenu or CreateMenu, with the submenus in it.
using UniqueMenu = ScopedHandle<NullIsEmptyTraits<HMENU, &::DestroyMenu>>;

// An icon or cursor of CreateIconIndirect (never a shared one of LoadCursor). It must not be the
// cursor shown when it goes.
using UniqueIcon = ScopedHandle<NullIsEmptyTraits<HICON, &::DestroyIcon>>;

// A C stream of fopen/_wfopen.
inline void CloseStdioFile(std::FILE* file) noexcept { std::fclose(file); }
using UniqueStdioFile = ScopedHandle<NullIsEmptyTraits<std::FILE*, &CloseStdioFile>>;

}  // namespace velmora

#endif  // VELMORA_BASE_SCOPED_HANDLE_H_

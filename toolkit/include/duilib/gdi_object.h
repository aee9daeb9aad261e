#pragma once
// Owning wrappers for the GDI handles the toolkit keeps.

#include <windows.h>

#include <utility>

namespace DuiLib {

// Owns one GDI object (font, bitmap, brush, region) and deletes it with DeleteObject.
template <typename Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) noexcept : m_handle(handle) {}
  ~GdiObject() { reset(); }
  GdiObject(GdiObject&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) reset(std::exchange(other.m_handle, nullptr));
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  Handle get() const noexcept { return m_handle; }
  explicit operator bool() const noexcept { return m_handle != nullptr; }
  void reset(Handle handle = nullptr) noexcept {
    if (m_handle) ::DeleteObject(m_handle);
    m_handle = handle;
  }

 private:
  Handle m_handle = nullptr;
};

// A 32-bit image with premultiplied alpha, ready for AlphaBlend.
struct SkinImage {
  GdiObject<HBITMAP> bitmap;
  SIZE size = {};
};

}  // namespace DuiLib

// The one owner of COM interfaces: holds one reference and releases it when it goes. Copies
// take a reference of their own; a pointer to a derived interface converts, as a raw one would.
// Not thread-safe, like the interface it holds.
#ifndef VELMORA_BASE_COM_PTR_H_
#define VELMORA_BASE_COM_PTR_H_

#include <unknwn.h>

#include <utility>

namespace velmora {

template <typename Interface>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ComPtr(std::nullptr_t) noexcept {}
  ComPtr(const ComPtr& other) noexcept : ComPtr(other.m_pointer) {}
  template <typename Derived>
  ComPtr(const ComPtr<Derived>& other) noexcept : ComPtr(other.Get()) {}
  ComPtr(ComPtr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
  ~ComPtr() { Reset(); }
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(m_pointer, other.m_pointer);
    return *this;
  }

  // Takes over a reference the caller already owns (from a creator that returns it).
  void Attach(Interface* pointer) noexcept {
    Reset();
    m_pointer = pointer;
  }
  // Empties the pointer and hands its slot to a creator that fills it with a new reference.
  [[nodiscard]] Interface** Put() noexcept {
    Reset();
    return &m_pointer;
  }
  [[nodiscard]] void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

  [[nodiscard]] Interface* Get() const noexcept { return m_pointer; }
  Interface* operator->() const noexcept { return m_pointer; }
  explicit operator bool() const noexcept { return m_pointer != nullptr; }
  void Reset() noexcept {
    if (m_pointer) std::exchange(m_pointer, nullptr)->Release();
  }

 private:
  explicit ComPtr(Interface* pointer) noexcept : m_pointer(pointer) {
    if (m_pointer) m_pointer->AddRef();
  }
  Interface* m_pointer = nullptr;
};

}  // namespace velmora

#endif  // VELMORA_BASE_COM_PTR_H_

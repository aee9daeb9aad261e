// CefRefPtr: the smart pointer that holds every reference-counted engine
// object. It takes a reference when it is given an object and drops it when
// it lets go; the object's own count decides when it is deleted.
#ifndef CEF_INCLUDE_INTERNAL_CEF_PTR_H_
#define CEF_INCLUDE_INTERNAL_CEF_PTR_H_

#include <utility>

template <class T>
class CefRefPtr {
 public:
  typedef T element_type;

  CefRefPtr() noexcept = default;
  CefRefPtr(T* p) : ptr_(p) {
    if (ptr_) ptr_->AddRef();
  }
  CefRefPtr(const CefRefPtr<T>& r) : CefRefPtr(r.ptr_) {}
  template <typename U>
  CefRefPtr(const CefRefPtr<U>& r) : CefRefPtr(r.get()) {}
  CefRefPtr(CefRefPtr<T>&& r) noexcept : ptr_(std::exchange(r.ptr_, nullptr)) {}
  template <typename U>
  CefRefPtr(CefRefPtr<U>&& r) noexcept : ptr_(r.get()) {
    r.swap_out();
  }
  ~CefRefPtr() {
    if (ptr_) ptr_->Release();
  }

  T* get() const noexcept { return ptr_; }
  operator T*() const noexcept { return ptr_; }
  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }

  CefRefPtr<T>& operator=(T* p) {
    if (p) p->AddRef();
    T* old = std::exchange(ptr_, p);
    if (old) old->Release();
    return *this;
  }
  CefRefPtr<T>& operator=(const CefRefPtr<T>& r) { return *this = r.ptr_; }
  template <typename U>
  CefRefPtr<T>& operator=(const CefRefPtr<U>& r) {
    return *this = r.get();
  }
  CefRefPtr<T>& operator=(CefRefPtr<T>&& r) noexcept {
    CefRefPtr<T>(std::move(r)).swap(*this);
    return *this;
  }

  void swap(T** pp) noexcept { std::swap(ptr_, *pp); }
  void swap(CefRefPtr<T>& r) noexcept { std::swap(ptr_, r.ptr_); }

  // Gives up the pointer without releasing it; for the converting move only.
  void swap_out() noexcept { ptr_ = nullptr; }

 private:
  T* ptr_ = nullptr;
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_PTR_H_

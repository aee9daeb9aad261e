// C++ forms of the engine's settings records. Each starts as the all-zero
// record with its size set, owns the strings in it and copies them deeply.
#ifndef CEF_INCLUDE_INTERNAL_CEF_TYPES_WRAPPERS_H_
#define CEF_INCLUDE_INTERNAL_CEF_TYPES_WRAPPERS_H_

#include <cstring>

#include "include/internal/cef_string.h"
#include "include/internal/cef_types.h"

// Traits: `Clear` frees the record's strings, `Set` copies one record's
// strings and values into another.
template <class Traits>
class CefStructBase : public Traits::struct_type {
 public:
  typedef typename Traits::struct_type struct_type;

  CefStructBase() { Init(); }
  CefStructBase(const CefStructBase& r) {
    Init();
    Traits::Set(&r, this, true);
  }
  CefStructBase(const struct_type& r) {
    Init();
    Traits::Set(&r, this, true);
  }
  ~CefStructBase() { Traits::Clear(this); }

  CefStructBase& operator=(const CefStructBase& r) {
    return *this = static_cast<const struct_type&>(r);
  }
  CefStructBase& operator=(const struct_type& r) {
    if (&r != this) {
      Traits::Clear(this);
      Traits::Set(&r, this, true);
    }
    return *this;
  }

 private:
  void Init() {
    std::memset(static_cast<struct_type*>(this), 0, sizeof(struct_type));
    this->size = sizeof(struct_type);
  }
};

struct CefSettingsTraits {
  typedef cef_settings_t struct_type;
  static void Clear(struct_type* s);
  static void Set(const struct_type* src, struct_type* target, bool copy);
};
typedef CefStructBase<CefSettingsTraits> CefSettings;

struct CefBrowserSettingsTraits {
  typedef cef_browser_settings_t struct_type;
  static void Clear(struct_type* s);
  static void Set(const struct_type* src, struct_type* target, bool copy);
};
typedef CefStructBase<CefBrowserSettingsTraits> CefBrowserSettings;

// No strings: a plain copy of the values.
struct CefPopupFeatures : public cef_popup_features_t {
  CefPopupFeatures() {
    std::memset(static_cast<cef_popup_features_t*>(this), 0, sizeof(cef_popup_features_t));
  }
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_TYPES_WRAPPERS_H_

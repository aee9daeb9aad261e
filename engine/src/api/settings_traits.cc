// Deep copies and clean-up of the strings inside the settings records.
#include "include/internal/cef_types_wrappers.h"

namespace {

// With `copy` true the target gets text of its own; with false it merely points at the source's
// text, which then has to outlive it.
void CopyText(const cef_string_t& src, cef_string_t* target, bool copy) {
  cef_string_set(src.str, src.length, target, copy);
}

}  // namespace

// Frees the text members alone; numbers and flags keep their values. A text member added to the
// record has to be listed here and in Set, or its text is not freed here and is shared after a
// copy.
void CefSettingsTraits::Clear(struct_type* s) {
  for (cef_string_t* text :
       {&s->browser_subprocess_path, &s->cache_path, &s->user_agent, &s->product_version,
        &s->locale, &s->log_file, &s->javascript_flags, &s->resources_dir_path,
        &s->locales_dir_path, &s->accept_language_list}) {
    cef_string_clear(text);
  }
}

void CefSettingsTraits::Set(const struct_type* src, struct_type* target, bool copy) {
  const cef_settings_t values = *src;
  *target = values;
  // The plain copy above shares the source's text; give the target its own.
  for (auto member : {&cef_settings_t::browser_subprocess_path, &cef_settings_t::cache_path,
                      &cef_settings_t::user_agent, &cef_settings_t::product_version,
                      &cef_settings_t::locale, &cef_settings_t::log_file,
                      &cef_settings_t::javascript_flags, &cef_settings_t::resources_dir_path,
                      &cef_settings_t::locales_dir_path, &cef_settings_t::accept_language_list}) {
    // Emptied without freeing: after the plain copy this member holds the source's pointer and
    // destructor, and cef_string_set first clears its target, which would free text that belongs
    // to the source.
    target->*member = {};
    CopyText(src->*member, &(target->*member), copy);
  }
}

void CefBrowserSettingsTraits::Clear(struct_type* s) {
  for (cef_string_t* text :
       {&s->standard_font_family, &s->fixed_font_family, &s->serif_font_family,
        &s->sans_serif_font_family, &s->cursive_font_family, &s->fantasy_font_family,
        &s->default_encoding, &s->accept_language_list}) {
    cef_string_clear(text);
  }
}

void CefBrowserSettingsTraits::Set(const struct_type* src, struct_type* target, bool copy) {
  const cef_browser_settings_t values = *src;
  *target = values;
  // The same two steps as for the global settings: the plain copy carries over the numbers and
  // states, then each text member is detached from the source and set again.
  for (auto member :
       {&cef_browser_settings_t::standard_font_family, &cef_browser_settings_t::fixed_font_family,
        &cef_browser_settings_t::serif_font_family, &cef_browser_settings_t::sans_serif_font_family,
        &cef_browser_settings_t::cursive_font_family, &cef_browser_settings_t::fantasy_font_family,
        &cef_browser_settings_t::default_encoding, &cef_browser_settings_t::accept_language_list}) {
    target->*member = {};
    CopyText(src->*member, &(target->*member), copy);
  }
}

/*
 * Builds a control tree from a skin's XML, together with the window properties and fonts declared
 * beside it. Create gets the bytes and passes them to CreateFromMemory, which parses, builds, and
 * hands fonts and properties to the manager only after the whole skin has succeeded. Check runs
 * the same build without a manager, decodes the images the skin names, and leaves bytes and images
 * in the read-ahead store for the window that follows. Faults travel up as results with a position
 * and end in Fail, which records them for the caller.
 */
#include "duilib/dialog_builder.h"

#include <functional>
#include <string>

#include "duilib/button.h"
#include "duilib/container.h"
#include "duilib/label.h"
#include "duilib/paint_manager.h"
#include "image_loader.h"
#include "image_read_ahead.h"
#include "read_ahead_store.h"
#include "skin_file.h"
#include "skin_reader.h"
#include "skin_values.h"

namespace DuiLib {
namespace {

using skin::Attribute;
using skin::Element;
using skin::Fault;
using skin::Position;

std::unique_ptr<CControlUI> MakeBuiltIn(const std::wstring& name) {
  if (name == L"Control") return std::make_unique<CControlUI>();
  if (name == L"Label") return std::make_unique<CLabelUI>();
  if (name == L"Button") return std::make_unique<CButtonUI>();
  if (name == L"VerticalLayout") return std::make_unique<CVerticalLayoutUI>();
  if (name == L"HorizontalLayout") return std::make_unique<CHorizontalLayoutUI>();
  return nullptr;
}

Fault BadAttribute(const Element& element, const Attribute& attribute) {
  return {L"attribute " + attribute.name + L"=\"" + attribute.value + L"\" of <" + element.name +
              L"> is unknown or its value is malformed",
          attribute.at};
}

// Applies each attribute with the handler for its name; unknown names are errors.
using AttributeHandler = std::function<bool(const std::wstring& value)>;
// Walks the attributes present in the element, so a missing one goes unnoticed here; callers track
// required ones with a flag. It stops at the first fault, with the target possibly half filled, so
// the caller must drop it then.
std::optional<Fault> ApplyAttributes(
    const Element& element, const std::vector<std::pair<LPCWSTR, AttributeHandler>>& handlers) {
  for (const auto& attribute : element.attributes) {
    bool known = false;
    for (const auto& [name, handler] : handlers) {
      if (attribute.name != name) continue;
      known = true;
      if (!handler(attribute.value)) return BadAttribute(element, attribute);
    }
    if (!known) return BadAttribute(element, attribute);
  }
  return std::nullopt;
}

// The handler keeps a reference to field and must not outlive the structure it fills. A failed
// parse leaves the field at its default.
template <typename T, typename Parse>
AttributeHandler Store(T& field, Parse parse) {
  return [&field, parse](const std::wstring& value) {
    const auto parsed = parse(value);
    if (parsed) field = *parsed;
    return parsed.has_value();
  };
}

velmora::Result<SkinWindow, Fault> ReadWindow(const Element& element) {
  SkinWindow window;
  bool hasSize = false;
  auto error = ApplyAttributes(element, {
                                            {L"size",
                                             [&](const std::wstring& value) {
                                               // Set before parsing, so that a malformed size is
                                               // reported as a bad attribute and only an absent one
                                               // as missing.
                                               hasSize = true;
                                               return Store(window.size, skin::ParseSize)(value);
                                             }},
                                            {L"caption", Store(window.caption, skin::ParseRect)},
                                            {L"sizebox", Store(window.sizebox, skin::ParseRect)},
                                            {L"mininfo", Store(window.mininfo, skin::ParseSize)},
                                        });
  if (error) return *error;
  if (!hasSize) return Fault{L"<Window> needs a size attribute", element.at};
  return window;
}

velmora::Result<SkinFont, Fault> ReadFont(const Element& element) {
  SkinFont font;
  bool hasId = false;
  auto error = ApplyAttributes(element, {
                                            {L"id",
                                             [&](const std::wstring& value) {
                                               hasId = true;
                                               return Store(font.id, skin::ParseLength)(value);
                                             }},
                                            {L"name",
                                             [&](const std::wstring& value) {
                                               font.face = value;
                                               // LOGFONT holds 31 characters of face name.
                                               return !value.empty() && value.size() < LF_FACESIZE;
                                             }},
                                            {L"size", Store(font.size, skin::ParseLength)},
                                            {L"bold", Store(font.bold, skin::ParseBool)},
                                            {L"italic", Store(font.italic, skin::ParseBool)},
                                            {L"default", Store(font.isDefault, skin::ParseBool)},
                                        });
  if (error) return *error;
  // Only the id is required; other attributes left out keep the defaults of SkinFont.
  if (!hasId) return Fault{L"<Font> needs an id attribute", element.at};
  return font;
}

class TreeBuilder {
 public:
  explicit TreeBuilder(IDialogBuilderCallback* callback) : m_callback(callback) {}

  // Recursive, one level for each level of nesting. Attributes are applied before children are
  // added, so the children are laid out with the container's inset and gap in place. On a fault
  // the unique_ptr frees the part already built.
  velmora::Result<std::unique_ptr<CControlUI>, Fault> Build(const Element& element) {
    std::unique_ptr<CControlUI> control = Make(element.name);
    if (!control) return Fault{L"unknown element <" + element.name + L">", element.at};
    for (const auto& attribute : element.attributes) {
      if (!control->SetAttribute(attribute.name.c_str(), attribute.value.c_str()))
        return BadAttribute(element, attribute);
    }
    // Returning before the cast lets an element without children be any kind of control.
    if (element.children.empty()) return control;
    // A custom control from the callback may hold children too, provided it derives from
    // CContainerUI.
    auto* container = dynamic_cast<CContainerUI*>(control.get());
    if (!container)
      return Fault{L"<" + element.name + L"> cannot hold controls", element.children[0].at};
    for (const auto& child : element.children) {
      auto built = Build(child);
      if (!built) return built;
      container->Add(built->release());
    }
    return control;
  }

 private:
  std::unique_ptr<CControlUI> Make(const std::wstring& name) {
    // Built-in names come first, so a callback cannot replace them. Window and Font are refused
    // inside the tree without asking the callback, and a null from the callback is reported as an
    // unknown element.
    if (auto builtIn = MakeBuiltIn(name)) return builtIn;
    if (!m_callback || name == L"Window" || name == L"Font") return nullptr;
    return std::unique_ptr<CControlUI>(m_callback->CreateControl(name.c_str()));
  }

  IDialogBuilderCallback* m_callback;
};

}  // namespace

namespace {

std::wstring SkinPath(LPCTSTR pstrFile) {
  return (CPaintManagerUI::GetResourcePath() + (pstrFile ? pstrFile : L"")).str();
}

// What was read ahead for `path`, else the file itself.
std::optional<std::string> SkinBytes(const std::wstring& path) {
  auto bytes = read_ahead::TakeSkin(path);
  return bytes ? bytes : ReadSkinFile(path);
}

}  // namespace

std::unique_ptr<CControlUI> CDialogBuilder::Create(LPCTSTR pstrFile,
                                                   IDialogBuilderCallback* pCallback,
                                                   CPaintManagerUI* pManager) {
  const std::wstring path = SkinPath(pstrFile);
  const auto bytes = SkinBytes(path);
  if (!bytes) {
    Fail({path, 0, 0, L"the skin file is missing, unreadable or too large"});
    return nullptr;
  }
  // Image names are relative to the skin's own folder. Check derives its folder in the same way,
  // so both look for the same files.
  if (pManager) pManager->SetImageFolder(FolderOf(pstrFile ? pstrFile : L""));
  return CreateFromMemory(*bytes, path.c_str(), pCallback, pManager);
}

bool CDialogBuilder::Check(LPCTSTR pstrFile, IDialogBuilderCallback* pCallback, UINT dpi) {
  const std::wstring path = SkinPath(pstrFile);
  auto bytes = SkinBytes(path);
  if (!bytes) {
    Fail({path, 0, 0, L"the skin file is missing, unreadable or too large"});
    return false;
  }
  // With a null manager the build touches no window. The tree is dropped at once; only whether it
  // could be built matters.
  const bool builds = CreateFromMemory(*bytes, path.c_str(), pCallback, nullptr) != nullptr;
  // Images are looked at only after a successful build, so the build's own error is not
  // overwritten.
  const bool drawable =
      builds && CheckImages(*bytes, SkinPath(FolderOf(pstrFile ? pstrFile : L"").c_str()), dpi);
  // Must come last, because the calls above read the bytes through a view. They are put back
  // whatever the outcome, since SkinBytes took them from the store or read them from disk.
  read_ahead::PutSkin(path, std::move(*bytes));
  return drawable;
}

// The folder is joined to each name without a separator, so it must be empty or end in a
// backslash. The check stops at the first image that fails; those before it have already been
// handed to the read-ahead.
bool CDialogBuilder::CheckImages(std::string_view xml, const std::wstring& folder, UINT dpi) {
  const skin::ReadResult read = skin::ReadSkinXml(xml);
  if (!read) return false;  // not reached: only a skin that builds is looked at
  for (const std::wstring& name : skin::ImagesNamedIn(*read)) {
    if (read_ahead::HasImageFor(folder, name, dpi)) continue;  // named by a skin checked before
    // The image itself at every DPI: a window falls back to it where its variant does not decode,
    // and draws it on a monitor at 100 %.
    std::unique_ptr<SkinImage> image = LoadImageFile(folder + name);
    if (!image) {
      Fail({folder + name, 0, 0, L"the image is missing, damaged or larger than skin art can be"});
      return false;
    }
    read_ahead::ReadImageAhead(folder, name, dpi, std::move(image));
  }
  return true;
}

std::unique_ptr<CControlUI> CDialogBuilder::CreateFromMemory(std::string_view xml, LPCTSTR pstrName,
                                                             IDialogBuilderCallback* pCallback,
                                                             CPaintManagerUI* pManager) {
  // Clears what an earlier run left, so a builder can be used again without mixing two skins'
  // fonts or errors.
  m_sError.Empty();
  m_error = {};
  m_window = {};
  m_fonts.clear();
  // The name only labels errors; nothing is opened by it here.
  const std::wstring name = pstrName ? pstrName : L"";
  auto fail = [&](const Fault& fault) {
    Fail({name, fault.at.line, fault.at.column, fault.what});
    return nullptr;
  };

  const skin::ReadResult read = skin::ReadSkinXml(xml);
  if (!read) return fail(read.failure());
  const Element& window = *read;
  if (window.name != L"Window") return fail({L"the root element must be <Window>", window.at});
  const auto windowProperties = ReadWindow(window);
  if (!windowProperties) return fail(windowProperties.failure());
  // Stored before the controls are read, so after a later fault the window properties, and perhaps
  // some fonts, are already filled in. Only a non-null result means that they belong to a complete
  // skin.
  m_window = *windowProperties;

  std::unique_ptr<CControlUI> root;
  TreeBuilder builder(pCallback);
  for (const Element& child : window.children) {
    // Fonts may stand before or after the control, since they reach the manager only after the
    // loop.
    if (child.name == L"Font") {
      auto font = ReadFont(child);
      if (!font) return fail(font.failure());
      m_fonts.push_back(std::move(*font));
      continue;
    }
    // Checked before building, so a second control is reported at its own position whatever it
    // contains.
    if (root) return fail({L"<Window> holds more than one control", child.at});
    auto built = builder.Build(child);
    if (!built) return fail(built.failure());
    root = std::move(*built);
  }
  if (!root) return fail({L"<Window> holds no control", window.at});

  // No fault can arise from here on, so the manager does not get the fonts or properties of a skin
  // that failed. The initial size is not passed on; it stays in m_window.
  if (pManager) {
    for (const SkinFont& font : m_fonts) {
      pManager->AddFont(font.id, font.face.c_str(), font.size, font.bold, font.italic,
                        font.isDefault);
    }
    pManager->SetCaptionRect(m_window.caption);
    pManager->SetSizeBox(m_window.sizebox);
    pManager->SetMinInfo(m_window.mininfo.cx, m_window.mininfo.cy);
  }
  return root;
}

void CDialogBuilder::Fail(SkinError error) {
  // Gives text such as skin.xml(3:14): followed by the reason. It is composed before the move
  // below, which may empty the strings it reads.
  m_sError = error.file + L"(" + std::to_wstring(error.line) + L":" +
             std::to_wstring(error.column) + L"): " + error.what;
  m_error = std::move(error);
}

}  // namespace DuiLib

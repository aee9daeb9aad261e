/*
 * Turns skin XML into a tree of elements, or into a fault with the position where reading stopped.
 * The bytes are first scanned for markup that is never closed, and only then handed to an XmlLite
 * reader, whose nodes are assembled into the tree with a stack of open elements. Text or CDATA
 * content, too many elements, too much nesting and a missing root all end in a fault rather than a
 * partial tree. A finished tree can then be walked to collect the image names it mentions.
 */
#include "skin_reader.h"

#include <shlwapi.h>
#include <xmllite.h>

#include "base/com_ptr.h"

namespace DuiLib::skin {
namespace {

using velmora::ComPtr;

// Bounds what a broken or hostile skin can make the reader hold.
constexpr size_t kMaxElements = 20000;

ReadResult Failure(std::wstring error, Position at) { return Fault{std::move(error), at}; }

std::wstring Describe(HRESULT hr) {
  wchar_t buffer[16];
  wsprintfW(buffer, L"0x%08lX", static_cast<unsigned long>(hr));
  return std::wstring(L"malformed XML (XmlLite error ") + buffer + L")";
}

Position Here(IXmlReader* reader) {
  Position at;
  reader->GetLineNumber(&at.line);
  reader->GetLinePosition(&at.column);
  return at;
}

std::wstring QualifiedName(IXmlReader* reader) {
  LPCWSTR name = nullptr;
  UINT length = 0;
  reader->GetQualifiedName(&name, &length);
  return std::wstring(name ? name : L"", length);
}

std::wstring Value(IXmlReader* reader) {
  LPCWSTR value = nullptr;
  UINT length = 0;
  reader->GetValue(&value, &length);
  return std::wstring(value ? value : L"", length);
}

// Moves the reader off the element and onto its attributes, so whatever is needed from the element
// itself must be read before this call. S_FALSE means there are no more attributes, or none at
// all.
HRESULT ReadAttributes(IXmlReader* reader, Element& element) {
  for (HRESULT hr = reader->MoveToFirstAttribute(); hr != S_FALSE;
       hr = reader->MoveToNextAttribute()) {
    if (FAILED(hr)) return hr;
    element.attributes.push_back({QualifiedName(reader), Value(reader), Here(reader)});
  }
  return S_OK;
}

// Where markup that the bytes open is never closed: the file ends inside a tag,
// a quoted value, a comment, a CDATA section, a processing instruction or an
// element. Wine's XmlLite never returns from Read on such a file, so it is
// refused before XmlLite sees it; everything else is left to XmlLite.
std::optional<Position> FindUnclosedMarkup(std::string_view bytes) {
  enum class State { Text, Tag, DoubleQuoted, SingleQuoted, Comment, CData, Instruction };
  State state = State::Text;
  Position here = {1, 1};
  Position opened;  // where the current markup started
  struct OpenElement {
    std::string_view name;
    Position at;
  };
  // The names are views into bytes, so nothing is copied while scanning.
  std::vector<OpenElement> openElements;  // start tags not yet ended
  std::string_view tagName;
  bool endTag = false;
  bool declaration = false;  // <!DOCTYPE ...>, which opens no element
  // True when the byte at i is the last one of end, so for "-->" it turns true on the '>'.
  auto closes = [&](size_t i, std::string_view end) {
    return i + 1 >= end.size() && bytes.substr(i + 1 - end.size(), end.size()) == end;
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const std::string_view rest = bytes.substr(i);
    switch (state) {
      case State::Text:
        if (c != '<') break;
        opened = here;
        endTag = rest.starts_with("</");
        declaration = rest.starts_with("<!");
        tagName = rest.substr(endTag ? 2 : 1);
        // Cuts the name at the first blank, slash or bracket: "</item >" becomes "item >" and then
        // "item", which can be compared with the name of the start tag.
        tagName = tagName.substr(0, tagName.find_first_of(" \t\r\n/>"));
        state = rest.starts_with("<!--")        ? State::Comment
                : rest.starts_with("<![CDATA[") ? State::CData
                : rest.starts_with("<?")        ? State::Instruction
                                                : State::Tag;
        break;
      case State::Tag:
        // Inside quotes a '>' is part of the value and must not end the tag, hence the two quoted
        // states, each left only by its own kind of quote.
        if (c == '"') state = State::DoubleQuoted;
        if (c == '\'') state = State::SingleQuoted;
        if (c != '>') break;
        state = State::Text;
        if (endTag) {
          // A mismatched end tag is XmlLite's to report, and it does.
          if (openElements.empty() || openElements.back().name != tagName) return std::nullopt;
          openElements.pop_back();
        } else if (!declaration && bytes[i - 1] != '/') {
          openElements.push_back({tagName, opened});
        }
        break;
      case State::DoubleQuoted:
        if (c == '"') state = State::Tag;
        break;
      case State::SingleQuoted:
        if (c == '\'') state = State::Tag;
        break;
      case State::Comment:
        if (closes(i, "-->")) state = State::Text;
        break;
      case State::CData:
        if (closes(i, "]]>")) state = State::Text;
        break;
      case State::Instruction:
        if (closes(i, "?>")) state = State::Text;
        break;
    }
    // Counted after the switch, so opened holds the position of the '<' itself. Columns count
    // bytes, starting at 1.
    if (c == '\n') {
      ++here.line;
      here.column = 1;
    } else {
      ++here.column;
    }
  }
  if (state != State::Text) return opened;
  if (!openElements.empty()) return openElements.back().at;
  return std::nullopt;
}

ComPtr<IXmlReader> MakeReader(std::string_view bytes) {
  ComPtr<IStream> stream;
  stream.Attach(::SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()),
                                    static_cast<UINT>(bytes.size())));
  ComPtr<IXmlReader> reader;
  if (!stream || FAILED(::CreateXmlReader(__uuidof(IXmlReader), reader.PutVoid(), nullptr)))
    return nullptr;
  // No document type definitions: a skin has none, and entity expansion is the
  // classic way to make a parser hang.
  reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
  // Past this depth Read fails, which ReadSkinXml reports as a fault. The limit also bounds the
  // recursion in CollectImages.
  reader->SetProperty(XmlReaderProperty_MaxElementDepth, kMaxDepth);
  if (FAILED(reader->SetInput(stream.Get()))) return nullptr;
  return reader;
}

}  // namespace

ReadResult ReadSkinXml(std::string_view bytes) {
  if (const auto unclosed = FindUnclosedMarkup(bytes)) {
    return Failure(L"malformed XML: the file ends before the markup that starts here is closed",
                   *unclosed);
  }
  const ComPtr<IXmlReader> reader = MakeReader(bytes);
  if (!reader) return Failure(L"the XML reader could not be started", {});

  std::optional<Element> root;
  // These pointers stay valid because only the innermost open element gains children. Its vector
  // may reallocate when it grows, but the children moved by that are already closed and no longer
  // on this stack.
  std::vector<Element*> open;  // the elements not yet closed, innermost last
  size_t count = 0;
  XmlNodeType type;
  for (HRESULT hr; (hr = reader->Read(&type)) != S_FALSE;) {
    if (FAILED(hr)) return Failure(Describe(hr), Here(reader.Get()));
    switch (type) {
      case XmlNodeType_Element: {
        // The root counts too, so element 20000 is accepted and the next one is refused.
        if (++count > kMaxElements) return Failure(L"too many elements", Here(reader.Get()));
        Element element{QualifiedName(reader.Get()), Here(reader.Get()), {}, {}};
        // Asked before ReadAttributes moves the reader away from the element.
        const bool empty = reader->IsEmptyElement() != FALSE;
        if (FAILED(hr = ReadAttributes(reader.Get(), element))) {
          return Failure(Describe(hr), Here(reader.Get()));
        }
        Element* placed;
        if (open.empty()) {
          root = std::move(element);
          placed = &*root;
        } else {
          open.back()->children.push_back(std::move(element));
          placed = &open.back()->children.back();
        }
        // An element written as <a/> produces no end node, so pushing it would leave it open and
        // make later siblings its children.
        if (!empty) open.push_back(placed);
        break;
      }
      case XmlNodeType_EndElement:
        if (!open.empty()) open.pop_back();
        break;
      // Indentation arrives as whitespace nodes and falls through to the default case, so only
      // real text is refused.
      case XmlNodeType_Text:
      case XmlNodeType_CDATA:
        return Failure(L"text between elements; a skin puts text in attributes",
                       Here(reader.Get()));
      default:  // declaration, comments, processing instructions, whitespace
        break;
    }
  }
  if (!root) return Failure(L"no root element", Here(reader.Get()));
  return std::move(*root);
}

namespace {

// The match is case-sensitive and includes the bare word: "image" and "bkimage" match, "bkImage"
// does not. The size test comes first so that the subtraction cannot wrap.
bool NamesAnImage(const std::wstring& attribute) {
  constexpr std::wstring_view kSuffix = L"image";
  return attribute.size() >= kSuffix.size() &&
         attribute.compare(attribute.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

void CollectImages(const Element& element, std::set<std::wstring>& names) {
  for (const auto& attribute : element.attributes) {
    if (NamesAnImage(attribute.name) && !attribute.value.empty()) names.insert(attribute.value);
  }
  for (const auto& child : element.children) CollectImages(child, names);
}

}  // namespace

std::set<std::wstring> ImagesNamedIn(const Element& root) {
  std::set<std::wstring> names;
  CollectImages(root, names);
  return names;
}

}  // namespace DuiLib::skin

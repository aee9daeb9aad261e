#include "skin_reader.h"

#include <shlwapi.h>
#include <wrl/client.h>
#include <xmllite.h>

namespace DuiLib::skin {
namespace {

using Microsoft::WRL::ComPtr;

// Bounds what a broken or hostile skin can make the reader hold.
constexpr size_t kMaxElements = 20000;

ReadResult Failure(std::wstring error, Position at) {
  ReadResult result;
  result.error = std::move(error);
  result.at = at;
  return result;
}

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

HRESULT ReadAttributes(IXmlReader* reader, Element& element) {
  for (HRESULT hr = reader->MoveToFirstAttribute(); hr != S_FALSE;
       hr = reader->MoveToNextAttribute()) {
    if (FAILED(hr)) return hr;
    element.attributes.push_back({QualifiedName(reader), Value(reader), Here(reader)});
  }
  return S_OK;
}

ComPtr<IXmlReader> MakeReader(std::string_view bytes) {
  ComPtr<IStream> stream;
  stream.Attach(::SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()),
                                    static_cast<UINT>(bytes.size())));
  ComPtr<IXmlReader> reader;
  if (!stream || FAILED(::CreateXmlReader(__uuidof(IXmlReader), &reader, nullptr))) return nullptr;
  // No document type definitions: a skin has none, and entity expansion is the
  // classic way to make a parser hang.
  reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
  reader->SetProperty(XmlReaderProperty_MaxElementDepth, kMaxDepth);
  if (FAILED(reader->SetInput(stream.Get()))) return nullptr;
  return reader;
}

}  // namespace

ReadResult ReadSkinXml(std::string_view bytes) {
  const ComPtr<IXmlReader> reader = MakeReader(bytes);
  if (!reader) return Failure(L"the XML reader could not be started", {});

  std::optional<Element> root;
  std::vector<Element*> open;  // the elements not yet closed, innermost last
  size_t count = 0;
  XmlNodeType type;
  for (HRESULT hr; (hr = reader->Read(&type)) != S_FALSE;) {
    if (FAILED(hr)) return Failure(Describe(hr), Here(reader.Get()));
    switch (type) {
      case XmlNodeType_Element: {
        if (++count > kMaxElements) return Failure(L"too many elements", Here(reader.Get()));
        Element element{QualifiedName(reader.Get()), Here(reader.Get()), {}, {}};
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
        if (!empty) open.push_back(placed);
        break;
      }
      case XmlNodeType_EndElement:
        if (!open.empty()) open.pop_back();
        break;
      case XmlNodeType_Text:
      case XmlNodeType_CDATA:
        return Failure(L"text between elements; a skin puts text in attributes",
                       Here(reader.Get()));
      default:  // declaration, comments, processing instructions, whitespace
        break;
    }
  }
  if (!root) return Failure(L"no root element", Here(reader.Get()));
  ReadResult result;
  result.root = std::move(root);
  return result;
}

}  // namespace DuiLib::skin

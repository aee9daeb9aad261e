#pragma once
// Reads skin XML (with XmlLite) into a plain element tree, keeping where each
// element and attribute stands so that later checks can name the place.

#include <windows.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace DuiLib::skin {

struct Position {
  UINT line = 0;
  UINT column = 0;
};

struct Attribute {
  std::wstring name;
  std::wstring value;
  Position at;
};

struct Element {
  std::wstring name;
  Position at;
  std::vector<Attribute> attributes;
  std::vector<Element> children;
};

// What is wrong with a skin, and where.
struct Fault {
  std::wstring what;
  Position at;
};

// The root element, or the first fault found.
using ReadResult = velmora::Result<Element, Fault>;

// Elements may nest this deep; deeper skins are refused rather than risk the stack.
inline constexpr UINT kMaxDepth = 64;

ReadResult ReadSkinXml(std::string_view bytes);

// The image files the tree names (attributes whose names end in "image"), each once.
std::set<std::wstring> ImagesNamedIn(const Element& root);

}  // namespace DuiLib::skin

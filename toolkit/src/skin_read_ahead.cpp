#include "duilib/skin_read_ahead.h"

#include "duilib/paint_manager.h"
#include "image_read_ahead.h"
#include "read_ahead_store.h"
#include "skin_file.h"
#include "skin_reader.h"

namespace DuiLib {
namespace {

// The read-ahead thread: the skin's bytes, then what a window at `dpi` draws for each image it
// names, decoded unless the start-up check decoded it already.
void ReadSkinAndImages(const std::wstring& resourcePath, const std::wstring& skinFile, UINT dpi) {
  const std::wstring path = resourcePath + skinFile;
  auto bytes = ReadSkinFile(path);
  if (!bytes) return;
  const skin::ReadResult read = skin::ReadSkinXml(*bytes);
  read_ahead::PutSkin(path, std::move(*bytes));
  if (!read) return;
  const std::wstring folder = resourcePath + FolderOf(skinFile);
  for (const auto& name : skin::ImagesNamedIn(*read)) read_ahead::ReadImageAhead(folder, name, dpi);
}

}  // namespace

CSkinReadAhead::CSkinReadAhead(std::vector<std::wstring> skinFiles, UINT dpi)
    : m_thread([files = std::move(skinFiles),
                resourcePath = std::wstring(CPaintManagerUI::GetResourcePath().str()), dpi] {
        for (const auto& file : files) ReadSkinAndImages(resourcePath, file, dpi);
      }) {}

CSkinReadAhead::~CSkinReadAhead() {
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace DuiLib

/*
 * Keeps two maps shared by the whole process, skin bytes and decoded images, both keyed by path
 * and guarded by one mutex. A put stores or replaces an entry; a take moves it out and erases it,
 * so a second take of the same path finds nothing until the next put.
 */
#include "read_ahead_store.h"

#include <map>
#include <mutex>

namespace DuiLib::read_ahead {
namespace {

struct Store {
  std::mutex lock;
  std::map<std::wstring, std::string> skins;
  std::map<std::wstring, std::unique_ptr<SkinImage>> images;
};

Store& TheStore() {
  static Store store;
  return store;
}

// Does no locking itself, so the caller must hold the store's lock across the find, the move and
// the erase.
template <class Map>
std::optional<typename Map::mapped_type> Take(Map& map, const std::wstring& path) {
  const auto found = map.find(path);
  if (found == map.end()) return std::nullopt;
  auto value = std::move(found->second);
  map.erase(found);
  return value;
}

}  // namespace

void PutSkin(const std::wstring& path, std::string bytes) {
  Store& store = TheStore();
  std::lock_guard lock(store.lock);
  store.skins[path] = std::move(bytes);
}

std::optional<std::string> TakeSkin(const std::wstring& path) {
  Store& store = TheStore();
  std::lock_guard lock(store.lock);
  return Take(store.skins, path);
}

void PutImage(const std::wstring& path, std::unique_ptr<SkinImage> image) {
  Store& store = TheStore();
  std::lock_guard lock(store.lock);
  store.images[path] = std::move(image);
}

std::unique_ptr<SkinImage> TakeImage(const std::wstring& path) {
  Store& store = TheStore();
  std::lock_guard lock(store.lock);
  // A missing entry and a stored null both come back as null here, while HasImage is true for the
  // stored null.
  return Take(store.images, path).value_or(nullptr);
}

bool HasImage(const std::wstring& path) {
  Store& store = TheStore();
  std::lock_guard lock(store.lock);
  return store.images.contains(path);
}

}  // namespace DuiLib::read_ahead

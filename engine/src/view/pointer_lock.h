// The pointer while the page holds it (element.requestPointerLock): the real cursor is kept at
// the window's centre, and each move away from there reaches the page as movement from where the
// page last saw the pointer. The browser takes a locked page's movement from the difference of
// the points it is given, so that point goes on without limit, past the window's and the
// screen's edges. Pure; the window keeps one while the lock lasts.
#ifndef VELMORA_ENGINE_VIEW_POINTER_LOCK_H_
#define VELMORA_ENGINE_VIEW_POINTER_LOCK_H_

#include <windows.h>

#include <optional>

namespace engine {

class PointerLock {
 public:
  // `page`: where the page last saw the pointer; it, `centre` and later points in the window's
  // client pixels, which become the page's CSS pixels as any point of the mouse does.
  PointerLock(POINT page, POINT centre) : page_(page), centre_(centre) {}

  // The real cursor has moved to `at`: the page's point moved by as much, or nothing when `at` is
  // the centre (the move that putting the cursor back there makes).
  std::optional<POINT> Move(POINT at) {
    if (at.x == centre_.x && at.y == centre_.y) return std::nullopt;
    page_.x += at.x - centre_.x;
    page_.y += at.y - centre_.y;
    return page_;
  }

  [[nodiscard]] POINT page() const { return page_; }
  [[nodiscard]] POINT centre() const { return centre_; }

 private:
  POINT page_;
  POINT centre_;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_VIEW_POINTER_LOCK_H_

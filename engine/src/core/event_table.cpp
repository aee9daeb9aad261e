#include "core/event_table.h"

#include <mutex>
#include <set>
#include <string>

namespace engine {

namespace {

struct TakenEvents {
  std::mutex lock;
  std::set<std::string, std::less<>> methods;
};

// Made on first use, so that the tables made before main find it there.
TakenEvents& Taken() {
  static TakenEvents* taken = new TakenEvents();  // lives to the end of the process
  return *taken;
}

}  // namespace

bool AnyEventTableTakes(std::string_view method) {
  TakenEvents& taken = Taken();
  std::lock_guard lock(taken.lock);
  return taken.methods.find(method) != taken.methods.end();
}

void AddTakenEvents(std::initializer_list<std::string_view> methods) {
  TakenEvents& taken = Taken();
  std::lock_guard lock(taken.lock);
  for (std::string_view method : methods) taken.methods.emplace(method);
}

}  // namespace engine

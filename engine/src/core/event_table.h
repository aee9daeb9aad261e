// The DevTools events one object of the engine takes, as a table: each
// event's name, the typed parser that reads its params (devtools/protocol.h,
// fuzzed) and the member that takes the record. Taking one more event is
// one entry and its parser:
//   Events::On<devtools::ParseNetworkLoad, &BrowserImpl::OnLoadingFailed>("Network.loadingFailed"),
// Params that do not fit the parser are logged and dropped, so nothing a
// browser sends throws on the engine's thread.
//
// Every table is a static member of its owner, made before the program's
// main runs, and adds its events to one list as it is made: the receive
// thread drops unread what no table takes (core/event_intake.h), and no table
// can be missing from that list when the first event comes.
//
// Threads: a table is made once and then only read; Dispatch runs on the
// engine's callback thread, like the handlers. AnyEventTableTakes, any thread.
#ifndef VELMORA_ENGINE_CORE_EVENT_TABLE_H_
#define VELMORA_ENGINE_CORE_EVENT_TABLE_H_

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/log.h"
#include "devtools/protocol.h"

namespace engine {

// Whether any table takes events of `method`.
[[nodiscard]] bool AnyEventTableTakes(std::string_view method);
// What a table does as it is made.
void AddTakenEvents(std::initializer_list<std::string_view> methods);

// `Context` is what the owner's handlers may take beside the record, such as
// the session the event came on.
template <typename Owner, typename... Context>
class EventTable {
 public:
  // False when the params did not fit.
  using Handler = bool (*)(Owner& owner, const devtools::Json& params, Context... context);
  struct Entry {
    std::string_view method;
    Handler handle;
  };

  EventTable(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) {
      handlers_.emplace(entry.method, entry.handle);
      AddTakenEvents({entry.method});
    }
  }

  // `parse` reads the params into a record; `handle`, a member of Owner,
  // takes the record, and the context too when it asks for it.
  template <auto parse, auto handle>
  static constexpr Entry On(std::string_view method) {
    return {method, [](Owner& owner, const devtools::Json& params, Context... context) {
              const auto record = parse(params);
              if (!record) return false;
              if constexpr (std::is_invocable_v<decltype(handle), Owner&, decltype(*record),
                                                Context...>) {
                std::invoke(handle, owner, *record, context...);
              } else {
                std::invoke(handle, owner, *record);
              }
              return true;
            }};
  }

  // Runs the handler of the message's event, if the table has one.
  void Dispatch(Owner& owner, const devtools::Message& message, Context... context) const {
    const auto found = handlers_.find(message.method);
    if (found == handlers_.end()) return;
    if (!found->second(owner, message.params, context...))
      Log("ignored " + message.method + " with params of another shape");
  }

 private:
  std::map<std::string_view, Handler, std::less<>> handlers_;
};

}  // namespace engine

#endif  // VELMORA_ENGINE_CORE_EVENT_TABLE_H_

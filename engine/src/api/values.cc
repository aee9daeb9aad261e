// CefListValue and CefProcessMessage: plain in-process containers.
#include <variant>
#include <vector>

#include "include/cef_process_message.h"
#include "include/cef_values.h"

namespace {

class ListValue : public CefListValue {
 public:
  bool IsValid() override { return true; }
  bool IsReadOnly() override { return false; }
  // The items hold their values directly, strings included, so copying the vector gives a list
  // that shares nothing with this one.
  CefRefPtr<CefListValue> Copy() override {
    CefRefPtr<ListValue> copy = new ListValue();
    copy->items_ = items_;
    return copy.get();
  }
  bool SetSize(size_t size) override {
    // Growing adds null items at the end; shrinking drops items from the end.
    items_.resize(size);
    return true;
  }
  size_t GetSize() override { return items_.size(); }
  bool Clear() override {
    items_.clear();
    return true;
  }
  bool Remove(size_t index) override {
    if (index >= items_.size()) return false;
    // Items behind the removed one move down by one, so indexes a caller has kept beyond it no
    // longer fit.
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
  }
  cef_value_type_t GetType(size_t index) override {
    if (index >= items_.size()) return VTYPE_INVALID;
    // Looked up by the number of the alternative the variant holds, so the order must be that of
    // Item: a double is alternative 3 and gives VTYPE_DOUBLE.
    static constexpr cef_value_type_t kTypes[] = {VTYPE_NULL, VTYPE_BOOL, VTYPE_INT, VTYPE_DOUBLE,
                                                  VTYPE_STRING};
    return kTypes[items_[index].index()];
  }
  bool GetBool(size_t index) override { return Get<bool>(index); }
  int GetInt(size_t index) override { return Get<int>(index); }
  double GetDouble(size_t index) override { return Get<double>(index); }
  CefString GetString(size_t index) override { return Get<std::wstring>(index); }
  bool SetNull(size_t index) override { return Set(index, std::monostate()); }
  bool SetBool(size_t index, bool value) override { return Set(index, value); }
  bool SetInt(size_t index, int value) override { return Set(index, value); }
  bool SetDouble(size_t index, double value) override { return Set(index, value); }
  bool SetString(size_t index, const CefString& value) override {
    return Set(index, value.ToWString());
  }

 private:
  using Item = std::variant<std::monostate, bool, int, double, std::wstring>;

  // Reads without converting: an index past the end, or an item of another type, gives the type's
  // empty value. GetDouble on an item set by SetInt(0, 5) returns 0.0, not 5.0.
  template <class T>
  T Get(size_t index) const {
    if (index >= items_.size()) return T();
    const T* value = std::get_if<T>(&items_[index]);
    return value ? *value : T();
  }
  bool Set(size_t index, Item value) {
    // Writing past the end grows the list: SetInt(2, 7) on an empty list leaves two null items and
    // then 7.
    if (index >= items_.size()) items_.resize(index + 1);
    items_[index] = std::move(value);
    return true;
  }

  std::vector<Item> items_;
  IMPLEMENT_REFCOUNTING(ListValue);
};

class ProcessMessage : public CefProcessMessage {
 public:
  explicit ProcessMessage(const CefString& name)
      : name_(name), arguments_(CefListValue::Create()) {}

  bool IsValid() override { return true; }
  bool IsReadOnly() override { return false; }
  CefRefPtr<CefProcessMessage> Copy() override {
    CefRefPtr<ProcessMessage> copy = new ProcessMessage(name_);
    // Replaces the empty list the constructor made, so that the two messages do not share
    // arguments.
    copy->arguments_ = arguments_->Copy();
    return copy.get();
  }
  CefString GetName() override { return name_; }
  // Hands out the message's own list, not a copy: what the caller sets in it becomes part of the
  // message.
  CefRefPtr<CefListValue> GetArgumentList() override { return arguments_; }

 private:
  CefString name_;
  CefRefPtr<CefListValue> arguments_;
  IMPLEMENT_REFCOUNTING(ProcessMessage);
};

}  // namespace

CefRefPtr<CefListValue> CefListValue::Create() { return new ListValue(); }

CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString& name) {
  return new ProcessMessage(name);
}

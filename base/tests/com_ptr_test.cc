#include "base/com_ptr.h"

#include <gtest/gtest.h>

namespace {

// An interface with a counted reference and one derived from it, as IWICFormatConverter
// derives from IWICBitmapSource.
class Counted : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  ULONG references = 1;  // the creator's
};
class DerivedCounted : public Counted {};

// A creator in the COM manner: fills the slot with a reference the caller owns.
void Create(Counted* object, Counted** slot) {
  object->AddRef();
  *slot = object;
}

TEST(ComPtrTest, HoldsOneReferenceFromACreatorAndReleasesIt) {
  Counted object;
  {
    velmora::ComPtr<Counted> pointer;
    Create(&object, pointer.Put());
    EXPECT_EQ(object.references, 2u);
    Create(&object, pointer.Put());
    EXPECT_EQ(object.references, 2u) << "Put releases what was held before";
  }
  EXPECT_EQ(object.references, 1u);
}

TEST(ComPtrTest, CopiesAndConversionsTakeTheirOwnReference) {
  DerivedCounted object;
  velmora::ComPtr<DerivedCounted> derived;
  derived.Attach(&object);  // adopts the creator's reference
  {
    const velmora::ComPtr<Counted> base = derived;
    velmora::ComPtr<DerivedCounted> copy = derived;
    EXPECT_EQ(object.references, 3u);
    copy = derived;
    EXPECT_EQ(object.references, 3u) << "assigning the same interface keeps the count";
    velmora::ComPtr<DerivedCounted> moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(object.references, 3u);
  }
  EXPECT_EQ(object.references, 1u);
  derived.Reset();
  EXPECT_EQ(object.references, 0u);
  EXPECT_FALSE(derived);
}

}  // namespace

// A valid skin, broken in a few hundred deterministic ways: the builder either
// builds a tree that lays out and paints, or refuses with an error. It never
// crashes; a hang would show as the test's time-out.

#include <UIlib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <regex>
#include <string>
#include <vector>

using namespace DuiLib;

namespace {

// Each mutation starts from a copy of this text, so it has to stay valid; TheUnbrokenSkinBuilds
// checks that. Its length also bounds the random positions, so an edit here changes which
// mutations the seeded tests produce.
const std::string kSkin = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="400,300" caption="0,0,0,32" sizebox="4,4,4,4" mininfo="200,150">
  <Font id="0" name="Segoe UI" size="12" default="true"/>
  <Font id="1" name="Tahoma" size="20" bold="true" italic="true"/>
  <VerticalLayout bkcolor="#FF202830" inset="1,1,1,1" childpadding="2">
    <HorizontalLayout name="captionbar" height="32" bkcolor="#E0303840" bordercolor="#FF000000" bordersize="1">
      <Label name="title" text="Title &amp; more" textcolor="#FFFFFFFF" font="1" align="left|vcenter" textpadding="8,0,0,0"/>
      <Button name="minbtn" width="32" glyph="0" hotbkcolor="#FF0000FF" tooltip="Minimise"/>
      <Button name="maxbtn" width="32" glyph="1" pushedbkcolor="#FF00FFFF"/>
      <Button name="restorebtn" width="32" glyph="2" visible="false"/>
      <Button name="closebtn" width="32" glyph="r" hotbkcolor="#FFE81123" hottextcolor="#FFFFFFFF" normalimage="close.png"/>
    </HorizontalLayout>
    <Control name="body" bkcolor="#FF00FF00" bkimage="art.png"/>
    <Button width="80" height="24" padding="10,10,0,10" text="Unnamed"/>
  </VerticalLayout>
</Window>
)";

// Outcome of one mutated skin; the builder must give exactly one of a tree or an error.
void BuildAndExercise(const std::string& xml, int& built, int& refused) {
  CDialogBuilder builder;
  std::unique_ptr<CControlUI> root = builder.CreateFromMemory(xml, L"fuzz.xml", nullptr, nullptr);
  if (!root) {
    // A failed ASSERT returns from this helper only: the caller's loop goes on with its next
    // mutation, and the failed one is counted in neither total.
    ASSERT_FALSE(builder.GetLastError().IsEmpty());
    ++refused;
    return;
  }
  ASSERT_TRUE(builder.GetLastError().IsEmpty());
  ++built;
  // The size comes from the mutated skin, so a damaged size value reaches the layout too.
  const SIZE size = builder.GetWindow().size;
  root->SetPos({0, 0, size.cx, size.cy});
  const HDC screen = ::GetDC(nullptr);
  const HDC memory = ::CreateCompatibleDC(screen);
  // Made from the screen DC, because a new memory DC holds a 1x1 monochrome bitmap and a bitmap
  // compatible with it would be monochrome as well.
  const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 64, 64);
  // The old bitmap is kept so that it can be selected again before the cleanup; a bitmap should
  // not be deleted while a DC still holds it.
  const HGDIOBJ old = ::SelectObject(memory, bitmap);
  root->DoPaint(memory, {0, 0, 64, 64});
  // The result is dropped: the call only has to survive whatever tree the mutation gave.
  root->FindControlAt({10, 10});
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
}

struct Tally {
  int built = 0;
  int refused = 0;
  // Printing from the destructor reports the counts however the test body is left. They show
  // whether the mutations still reach both outcomes; no test checks the numbers.
  ~Tally() { std::printf("built %d, refused %d\n", built, refused); }
};

TEST(SkinFuzz, TheUnbrokenSkinBuilds) {
  CDialogBuilder builder;
  EXPECT_TRUE(builder.CreateFromMemory(kSkin, L"fuzz.xml", nullptr, nullptr))
      << std::string(builder.GetLastError().str().begin(), builder.GetLastError().str().end());
}

TEST(SkinFuzz, Truncations) {
  Tally tally;
  // Starts with the empty text and goes on with 7, 14, 21 bytes; the full length is never reached.
  for (size_t length = 0; length < kSkin.size(); length += 7) {
    BuildAndExercise(kSkin.substr(0, length), tally.built, tally.refused);
  }
}

TEST(SkinFuzz, ByteFlips) {
  // The fixed seed repeats the same mutations on each run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<size_t> position(0, kSkin.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> flips(1, 4);
  Tally tally;
  for (int i = 0; i < 300; ++i) {
    std::string xml = kSkin;
    // One to four writes, which may hit the same position twice or store the byte already there.
    // In C++17 the right side is evaluated first, so the byte is drawn before its position;
    // splitting the statement the other way round would change the mutations.
    for (int n = flips(random); n > 0; --n) xml[position(random)] = static_cast<char>(byte(random));
    BuildAndExercise(xml, tally.built, tally.refused);
  }
}

TEST(SkinFuzz, AttributeValueSwaps) {
  // The values of the skin, each one given to another attribute.
  std::vector<std::pair<size_t, size_t>> values;  // offset and length of each quoted value
  // Group 1 is the value without its quotes and may be empty. The version and encoding of the XML
  // declaration match too, so they take part in the swaps.
  const std::regex quoted("=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(kSkin.begin(), kSkin.end(), quoted);
       it != std::sregex_iterator(); ++it) {
    values.emplace_back(it->position(1), it->length(1));
  }
  // Shows that the pattern still finds the attributes, and stops before size() - 1 below could
  // wrap around on an empty list.
  ASSERT_GT(values.size(), 20u);
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> pick(0, values.size() - 1);
  Tally tally;
  for (int i = 0; i < 200; ++i) {
    const auto [targetAt, targetLength] = values[pick(random)];
    const auto [sourceAt, sourceLength] = values[pick(random)];
    std::string xml = kSkin;
    // The offsets were measured in kSkin and the value lengths differ, so they hold for one
    // replacement in a fresh copy. Both picks can name the same value, which leaves the skin
    // unbroken.
    xml.replace(targetAt, targetLength, kSkin.substr(sourceAt, sourceLength));
    BuildAndExercise(xml, tally.built, tally.refused);
  }
}

TEST(SkinFuzz, SliceDeletionsAndDuplications) {
  std::mt19937 random(99);
  std::uniform_int_distribution<size_t> position(0, kSkin.size() - 1);
  std::uniform_int_distribution<size_t> length(1, 80);
  Tally tally;
  for (int i = 0; i < 200; ++i) {
    std::string xml = kSkin;
    const size_t at = position(random);
    // substr stops at the end of the text, so a slice may be shorter than the length drawn: from
    // the last byte it is one byte long.
    const std::string slice = xml.substr(at, length(random));
    // Odd rounds delete the slice, even rounds insert a second copy of it at a random place: 100
    // of each.
    if (i % 2) {
      xml.erase(at, slice.size());
    } else {
      xml.insert(position(random), slice);
    }
    BuildAndExercise(xml, tally.built, tally.refused);
  }
}

}  // namespace

// The skin builder: the tree and layout a skin describes, and the refusal, with
// file and position, of everything the skin format does not allow.

#include <UIlib.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "window_test_support.h"

using namespace DuiLib;

namespace {

// Builds from memory without a paint manager, so lengths stay in skin units. The name test.xml is
// what error messages must begin with. Without a callback, an element the builder does not know
// has nobody else to create it.
std::unique_ptr<CControlUI> Build(CDialogBuilder& builder, const std::string& xml,
                                  IDialogBuilderCallback* callback = nullptr) {
  return builder.CreateFromMemory(xml, L"test.xml", callback, nullptr);
}

// Supplies the required size, so that a case needs to spell out only what it is about. The window
// accepts a single control, so several controls have to sit inside a layout.
std::string InWindow(const std::string& controls) {
  return "<Window size=\"400,300\">" + controls + "</Window>";
}

// Cuts each wide character down to a char, which is enough for the ASCII names and messages
// compared here; other characters would come out garbled.
std::string Narrow(const CDuiString& text) {
  return std::string(text.str().begin(), text.str().end());
}

// A skin fragment and where its controls must end up. The name becomes part of the test's name, so
// it has to be unique and may hold only letters, digits and underscores.
struct LayoutCase {
  const char* name;
  std::string controls;
  // Rectangles by control name, as left, top, right, bottom. Controls that are not listed are not
  // checked.
  std::map<std::wstring, RECT> expected;
};

class SkinLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SkinLayout, PlacesNamedControls) {
  const LayoutCase& c = GetParam();
  CDialogBuilder builder;
  auto root = Build(builder, InWindow(c.controls));
  ASSERT_TRUE(root) << Narrow(builder.GetLastError());
  // Building alone places nothing; giving the root its rectangle lays out the tree below it.
  root->SetPos({0, 0, 400, 300});
  for (const auto& [name, rect] : c.expected) {
    CControlUI* control = root->FindControlByName(name.c_str());
    ASSERT_TRUE(control) << "no control " << Narrow(name.c_str());
    EXPECT_EQ(control->GetPos(), rect) << Narrow(name.c_str());
  }
}

// In inset_and_childpadding the insets leave 400 - 20 = 380 across. Two gaps of 4 and the fixed 20
// of a leave 352, so b and c get 176 each: b runs from 34 to 210, c from 214 to 390. In
// padding_and_fixed_cross_length the button starts at 10,10 and keeps its 80 by 24, ending at
// 90,34. A hidden control gets an empty rectangle and no share. The root fills what it is given,
// so width="10" has no effect in the last case.
INSTANTIATE_TEST_SUITE_P(
    Skins, SkinLayout,
    ::testing::Values(
        LayoutCase{
            "fixed_then_stretch",
            R"(<VerticalLayout><Control name="a" height="32"/><Control name="b"/></VerticalLayout>)",
            {{L"a", {0, 0, 400, 32}}, {L"b", {0, 32, 400, 300}}}},
        LayoutCase{
            "inset_and_childpadding",
            R"(<HorizontalLayout inset="10,5,10,5" childpadding="4">
                        <Control name="a" width="20"/><Control name="b"/><Control name="c"/>
                      </HorizontalLayout>)",
            {{L"a", {10, 5, 30, 295}}, {L"b", {34, 5, 210, 295}}, {L"c", {214, 5, 390, 295}}}},
        LayoutCase{
            "padding_and_fixed_cross_length",
            R"(<VerticalLayout><Button name="a" height="24" width="80" padding="10,10,0,10"/></VerticalLayout>)",
            {{L"a", {10, 10, 90, 34}}}},
        LayoutCase{
            "invisible_children_take_no_room",
            R"(<HorizontalLayout><Control name="a"/><Control name="hidden" visible="false" width="50"/><Control name="b"/></HorizontalLayout>)",
            {{L"a", {0, 0, 200, 300}}, {L"hidden", {0, 0, 0, 0}}, {L"b", {200, 0, 400, 300}}}},
        LayoutCase{"nested_layouts",
                   R"(<VerticalLayout>
                        <HorizontalLayout name="row" height="32"><Label name="x"/><Button name="y" width="32"/></HorizontalLayout>
                        <Control name="z"/>
                      </VerticalLayout>)",
                   {{L"row", {0, 0, 400, 32}},
                    {L"x", {0, 0, 368, 32}},
                    {L"y", {368, 0, 400, 32}},
                    {L"z", {0, 32, 400, 300}}}},
        LayoutCase{"a_plain_control_as_root",
                   R"(<Control name="a" width="10"/>)",
                   {{L"a", {0, 0, 400, 300}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SkinLayout, ShowingAControlLaysItsSiblingsOutAgain) {
  CDialogBuilder builder;
  auto root = Build(builder, InWindow(R"(<HorizontalLayout>
      <Control name="a"/><Control name="hidden" visible="false" width="50"/><Control name="b"/>
    </HorizontalLayout>)"));
  ASSERT_TRUE(root);
  root->SetPos({0, 0, 400, 300});
  // SetPos is not called again after this: changing the visibility must itself bring the new
  // layout. The fixed 50 leaves 350 of the 400, so a and b shrink from 200 to 175 each.
  root->FindControlByName(L"hidden")->SetVisible(true);
  EXPECT_EQ(root->FindControlByName(L"a")->GetPos(), (RECT{0, 0, 175, 300}));
  EXPECT_EQ(root->FindControlByName(L"hidden")->GetPos(), (RECT{175, 0, 225, 300}));
  EXPECT_EQ(root->FindControlByName(L"b")->GetPos(), (RECT{225, 0, 400, 300}));
}

// A caption bar with an emblem and two buttons, laid out by a manager at each DPI.
struct DpiCase {
  UINT dpi;
  // Expected positions in device pixels within the client area, as left, top, right, bottom.
  RECT bar, emblem, minbtn, closebtn, body;
  // Not positions but a measure for each side, scaled like any other length: a caption of 32 is 40
  // at 120 DPI.
  RECT caption, sizebox;
  SIZE minInfo;
  int fontHeight;  // of the default font
};

class SkinAtDpi : public ::testing::TestWithParam<DpiCase> {};

// At 120 DPI lengths grow by 1.25 and halves round up. The inset of 1 stays 1, so the bar runs
// from 1 to 499. closebtn is 46 * 1.25 = 57.5, so 58 wide, and starts at 441. The gap of 2 becomes
// 3, so minbtn ends at 438 and starts at 380. The emblem starts at 1 + 10 = 11 across and 1 + 9 =
// 10 down, and its 18 becomes 23.
TEST_P(SkinAtDpi, LengthsFontsAndWindowPropertiesAreInTheSkinsUnitsScaled) {
  const DpiCase& c = GetParam();
  CPaintManagerUI manager;
  manager.SetDpi(c.dpi);
  CDialogBuilder builder;
  // The unnamed control without a width takes the room left over and so pushes the two buttons to
  // the right edge of the bar. Here the manager is passed in, which is what makes the builder's
  // lengths scaled ones.
  auto root = builder.CreateFromMemory(
      R"(<Window size="400,300" caption="0,0,0,32" sizebox="4,4,4,4" mininfo="200,150">
           <Font id="0" size="12" default="true"/>
           <VerticalLayout inset="1,1,1,1">
             <HorizontalLayout name="bar" height="32" childpadding="2">
               <Control name="emblem" width="18" height="18" padding="8,7,0,7"/>
               <Control/>
               <Button name="minbtn" width="46"/>
               <Button name="closebtn" width="46"/>
             </HorizontalLayout>
             <Control name="body"/>
           </VerticalLayout>
         </Window>)",
      L"test.xml", nullptr, &manager);
  ASSERT_TRUE(root) << Narrow(builder.GetLastError());
  manager.AttachDialog(std::move(root));
  // The root gets the window size at the same scale, for example 500 by 375 at 120 DPI, so that
  // the expected right and bottom edges fit the scaled insets.
  const SIZE client = manager.Scale(SIZE{400, 300});
  manager.GetRoot()->SetPos({0, 0, client.cx, client.cy});
  EXPECT_EQ(manager.FindControl(L"bar")->GetPos(), c.bar);
  EXPECT_EQ(manager.FindControl(L"emblem")->GetPos(), c.emblem);
  EXPECT_EQ(manager.FindControl(L"minbtn")->GetPos(), c.minbtn);
  EXPECT_EQ(manager.FindControl(L"closebtn")->GetPos(), c.closebtn);
  EXPECT_EQ(manager.FindControl(L"body")->GetPos(), c.body);
  EXPECT_EQ(manager.GetCaptionRect(), c.caption);
  EXPECT_EQ(manager.GetSizeBox(), c.sizebox);
  EXPECT_EQ(manager.GetMinInfo(), c.minInfo);
  LOGFONTW font = {};
  // GetObjectW returns 0 for a handle that is no font, so this also proves that font 0 was
  // created.
  ASSERT_TRUE(GetObjectW(manager.GetFont(0), sizeof(font), &font));
  // GDI takes a negative lfHeight as the height of the characters and a positive one as that of
  // the whole cell. Size 12 is therefore -12 at 96 DPI and -15 at 120.
  EXPECT_EQ(font.lfHeight, -c.fontHeight);
}

// One DPI a row.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Dpis, SkinAtDpi,
    ::testing::Values(
        DpiCase{96, {1, 1, 399, 33}, {9, 8, 27, 26}, {305, 1, 351, 33}, {353, 1, 399, 33},
                {1, 33, 399, 299}, {0, 0, 0, 32}, {4, 4, 4, 4}, {200, 150}, 12},
        // 125 %: 46 is 57.5 and 7 is 8.75, each rounded on its own.
        DpiCase{120, {1, 1, 499, 41}, {11, 10, 34, 33}, {380, 1, 438, 41}, {441, 1, 499, 41},
                {1, 41, 499, 374}, {0, 0, 0, 40}, {5, 5, 5, 5}, {250, 188}, 15},
        DpiCase{144, {2, 2, 598, 50}, {14, 13, 41, 40}, {457, 2, 526, 50}, {529, 2, 598, 50},
                {2, 50, 598, 448}, {0, 0, 0, 48}, {6, 6, 6, 6}, {300, 225}, 18},
        DpiCase{192, {2, 2, 798, 66}, {18, 16, 54, 52}, {610, 2, 702, 66}, {706, 2, 798, 66},
                {2, 66, 798, 598}, {0, 0, 0, 64}, {8, 8, 8, 8}, {400, 300}, 24}),
    [](const auto& info) { return std::to_string(info.param.dpi) + "dpi"; });
// clang-format on

TEST(SkinBuilder, ReadsWindowAndFonts) {
  CDialogBuilder builder;
  // The declaration, the comment and the character references are there to show that ordinary XML
  // passes. The second font has nothing but an id, so its other properties must come from the
  // defaults.
  auto root = Build(builder, R"(<?xml version="1.0" encoding="utf-8"?>
    <!-- a comment is fine -->
    <Window size="1100,610" caption="0,0,0,32" sizebox="4,5,6,7" mininfo="800,500">
      <Font id="1" name="Tahoma" size="14" bold="true" default="true"/>
      <Font id="2"/>
      <Label name="t" text="&#x4E2D;&amp;" font="1" align="center|vcenter" textpadding="1,2,3,4"/>
    </Window>)");
  ASSERT_TRUE(root) << Narrow(builder.GetLastError());
  EXPECT_EQ(builder.GetWindow().size, (SIZE{1100, 610}));
  EXPECT_EQ(builder.GetWindow().caption, (RECT{0, 0, 0, 32}));
  // Four different numbers, so that two swapped sides would be noticed.
  EXPECT_EQ(builder.GetWindow().sizebox, (RECT{4, 5, 6, 7}));
  EXPECT_EQ(builder.GetWindow().mininfo, (SIZE{800, 500}));
  ASSERT_EQ(builder.GetFonts().size(), 2u);
  EXPECT_EQ(builder.GetFonts()[0].face, L"Tahoma");
  EXPECT_TRUE(builder.GetFonts()[0].bold && builder.GetFonts()[0].isDefault);
  EXPECT_EQ(builder.GetFonts()[1].face, L"Segoe UI");
  EXPECT_EQ(builder.GetFonts()[1].size, 12);
  // Both references must be decoded: &#x4E2D; to a single wide character and &amp; to a plain
  // ampersand.
  EXPECT_TRUE(root->GetText() == L"\x4E2D&");
  EXPECT_TRUE(root->GetClass() == CDuiString(L"LabelUI"));
}

// A skin that must be refused, with a piece of the message that tells its error from the others.
struct BadCase {
  const char* name;
  std::string xml;
  const char* expectedText;  // part of the error
};

class BadSkin : public ::testing::TestWithParam<BadCase> {};

// A refusal has two parts: no tree comes back, and the message starts with the file and an opening
// bracket for the position.
TEST_P(BadSkin, IsRefusedWithFileAndPosition) {
  const BadCase& c = GetParam();
  CDialogBuilder builder;
  EXPECT_FALSE(Build(builder, c.xml));
  const std::string error = Narrow(builder.GetLastError());
  // rfind with position 0 can match only at the very start, so a file name further on in the
  // message does not count.
  EXPECT_EQ(error.rfind("test.xml(", 0), 0u) << error;
  EXPECT_NE(error.find(c.expectedText), std::string::npos) << error;
}

// The tags are balanced, so the depth and not a missing end tag is the reason for a refusal. The
// window itself adds one more level to the given depth.
std::string DeeplyNested(int depth) {
  std::string xml = "<Window size=\"1,1\">";
  for (int i = 0; i < depth; ++i) xml += "<VerticalLayout>";
  for (int i = 0; i < depth; ++i) xml += "</VerticalLayout>";
  return xml + "</Window>";
}

// Some cases break the XML itself, the others are well formed but not a valid skin. Attribute
// cases expect the attribute's name in the message, so a refusal for another reason fails.
// empty_file repeats the prefix and so asks for no particular wording. The 40 letters of
// font_face_too_long exceed the 31 characters that a LOGFONTW face name can hold.
// lower_case_window shows that element names are matched with case.
INSTANTIATE_TEST_SUITE_P(
    Skins, BadSkin,
    ::testing::Values(
        BadCase{"empty_file", "", "test.xml("},
        BadCase{"unclosed_element", InWindow("<VerticalLayout><Control>"), "malformed XML"},
        // Wine's XmlLite hangs on these unless they are refused before it reads them.
        BadCase{"file_ends_inside_an_element", "<Window size=\"1,1\">\n  <Control/>\n",
                "ends before"},
        BadCase{"file_ends_inside_a_value", "<Window size=\"1,1", "ends before"},
        BadCase{"file_ends_inside_a_comment", "<Window size=\"1,1\"><!-- <Control/>",
                "ends before"},
        BadCase{"mismatched_end_tag", InWindow("<VerticalLayout></HorizontalLayout>"),
                "malformed XML"},
        BadCase{"two_roots", "<Window size=\"1,1\"><Control/></Window><Window/>", "malformed XML"},
        BadCase{"root_is_not_window", "<Control/>", "root element must be <Window>"},
        BadCase{"lower_case_window", "<window size=\"1,1\"><Control/></window>",
                "root element must be <Window>"},
        BadCase{"window_without_size", "<Window><Control/></Window>", "needs a size"},
        BadCase{"unknown_window_attribute", "<Window size=\"1,1\" title=\"x\"><Control/></Window>",
                "attribute title"},
        BadCase{"unknown_element", InWindow("<Slider/>"), "unknown element <Slider>"},
        BadCase{"window_inside_a_layout",
                InWindow("<VerticalLayout><Window size=\"1,1\"/></VerticalLayout>"),
                "unknown element <Window>"},
        BadCase{"font_inside_a_layout",
                InWindow("<VerticalLayout><Font id=\"1\"/></VerticalLayout>"),
                "unknown element <Font>"},
        BadCase{"unknown_attribute", InWindow("<Control colour=\"#FFFFFF\"/>"), "attribute colour"},
        BadCase{"button_attribute_on_a_label", InWindow("<Label hotbkcolor=\"#FFFFFF\"/>"),
                "attribute hotbkcolor"},
        BadCase{"layout_attribute_on_a_control", InWindow("<Control inset=\"1,1,1,1\"/>"),
                "attribute inset"},
        BadCase{"negative_length", InWindow("<Control width=\"-5\"/>"), "attribute width"},
        BadCase{"absurd_window_size", "<Window size=\"100000,1\"><Control/></Window>",
                "attribute size"},
        BadCase{"overflowing_length", InWindow("<Control height=\"99999999999999999999\"/>"),
                "attribute height"},
        BadCase{"bad_colour", InWindow("<Control bkcolor=\"#12\"/>"), "attribute bkcolor"},
        BadCase{"bad_bool", InWindow("<Control visible=\"no\"/>"), "attribute visible"},
        BadCase{"bad_align", InWindow("<Label align=\"middle\"/>"), "attribute align"},
        BadCase{"two_controls", InWindow("<Control/><Control/>"), "more than one control"},
        BadCase{"no_control", "<Window size=\"1,1\"><Font id=\"1\"/></Window>", "holds no control"},
        BadCase{"children_of_a_button", InWindow("<Button><Control/></Button>"),
                "cannot hold controls"},
        BadCase{"text_between_elements", InWindow("hello<Control/>"), "text between elements"},
        BadCase{"font_without_id",
                "<Window size=\"1,1\"><Font name=\"Tahoma\"/><Control/></Window>", "needs an id"},
        BadCase{"font_face_too_long",
                "<Window size=\"1,1\"><Font id=\"1\" name=\"" + std::string(40, 'x') +
                    "\"/><Control/></Window>",
                "attribute name"},
        BadCase{
            "entity_expansion",
            "<!DOCTYPE Window [<!ENTITY a \"aaaaaaaa\">]>" + InWindow("<Control text=\"&a;\"/>"),
            "malformed XML"},
        BadCase{"nesting_too_deep", DeeplyNested(100), "malformed XML"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadSkin, ErrorNamesLineAndColumnOfTheAttribute) {
  CDialogBuilder builder;
  EXPECT_FALSE(Build(builder,
                     "<Window size=\"10,10\">\n  <VerticalLayout>\n    <Control widht=\"3\"/>\n"
                     "  </VerticalLayout>\n</Window>\n"));
  // On the third line four spaces and "<Control " fill columns 1 to 13, so the misspelt attribute
  // starts at column 14. The position is that of the attribute, not of its element. The 14
  // characters compared are exactly the prefix with its closing bracket.
  EXPECT_EQ(Narrow(builder.GetLastError()).substr(0, 14), "test.xml(3:14)");
}

TEST(BadSkin, MissingFileIsNamed) {
  // The resource path is set through a static call and belongs to no single manager, so the test
  // sets the folder it needs instead of counting on another test having run.
  CPaintManagerUI::SetResourcePath(
      (CPaintManagerUI::GetInstancePath() + L"toolkit_fixtures").GetData());
  CDialogBuilder builder;
  EXPECT_FALSE(builder.Create(L"no_such_skin.xml", nullptr, nullptr));
  const std::string error = Narrow(builder.GetLastError());
  // No line was read, hence position 0:0. The folder must show in the message, so that one can see
  // where the file was looked for.
  EXPECT_NE(error.find("toolkit_fixtures\\no_such_skin.xml(0:0)"), std::string::npos) << error;
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

// A window's factory for its own controls: asked only for names the builder does not know.
class CustomFactory : public IDialogBuilderCallback {
 public:
  // Derives from a container, which is why the test may give it an inset and a child.
  class CCustomUI : public CContainerUI {
   public:
    LPCTSTR GetClass() const override { return L"CustomUI"; }
  };

  CControlUI* CreateControl(LPCTSTR pstrClass) override {
    // Recorded before the decision, so names that are turned down appear as well.
    asked.push_back(pstrClass);
    // Compared as a std::wstring, because == on two LPCTSTR values would compare addresses. The
    // factory keeps no pointer to the new control; null means that it does not know the name.
    return std::wstring(pstrClass) == L"Custom" ? new CCustomUI : nullptr;
  }
  std::vector<std::wstring> asked;
};

TEST(SkinBuilder, AsksTheWindowForUnknownControls) {
  CustomFactory factory;
  CDialogBuilder builder;
  auto root =
      Build(builder, InWindow(R"(<Custom name="c" inset="1,1,1,1"><Button name="b"/></Custom>)"),
            &factory);
  ASSERT_TRUE(root) << Narrow(builder.GetLastError());
  EXPECT_TRUE(root->GetClass() == CDuiString(L"CustomUI"));
  EXPECT_TRUE(root->FindControlByName(L"b"));
  // The exact list shows that the factory was asked once, for Custom, and not for the Button
  // inside it, which the builder creates itself.
  EXPECT_EQ(factory.asked, std::vector<std::wstring>{L"Custom"});

  // A factory that answers null leads to the same refusal as having none. The builder is used a
  // second time here, after a success.
  EXPECT_FALSE(Build(builder, InWindow("<Gadget/>"), &factory));
  EXPECT_NE(Narrow(builder.GetLastError()).find("unknown element <Gadget>"), std::string::npos);
}

TEST(SkinImages, DecodedWithAlphaAndMissingOnesAreNull) {
  CPaintManagerUI::SetResourcePath(
      (CPaintManagerUI::GetInstancePath() + L"toolkit_fixtures").GetData());
  CPaintManagerUI manager;
  EXPECT_EQ(manager.GetImage(L"no_such_image.png"), nullptr);
  EXPECT_EQ(manager.GetImage(L"no_such_image.png"), nullptr);  // asked again: still nothing
  EXPECT_EQ(manager.GetImage(L"malformed.xml"), nullptr);      // not an image at all
  const SkinImage* image = manager.GetImage(L"art.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size, (SIZE{2, 2}));
  DIBSECTION dib;
  // The full size comes back only for a DIB section; for any other bitmap GetObjectW fills just
  // the smaller BITMAP part, and there would be no pixel pointer to read below.
  ASSERT_EQ(::GetObjectW(image->bitmap.get(), sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
  // A row is two pixels of 4 bytes with no padding, so index 2 is the first pixel of the second
  // row. Read as a DWORD, a pixel has alpha in the top byte, then red, green and blue.
  const auto* pixels = static_cast<const DWORD*>(dib.dsBm.bmBits);
  // Premultiplied BGRA, top row first: red, green; blue, transparent.
  EXPECT_EQ(pixels[0], 0xFFFF0000u);
  EXPECT_EQ(pixels[1], 0xFF00FF00u);
  EXPECT_EQ(pixels[2], 0xFF0000FFu);
  // With premultiplied colour a fully transparent pixel has no colour left either, so the whole
  // value is 0.
  EXPECT_EQ(pixels[3], 0x00000000u);
}

}  // namespace

// Dialog templates as data: registration, copies and replacement, the font
// a template asks for, and the conversion from dialog units to pixels.
#include "platform/dialog/DialogTemplate.h"
#include "platform/gdi/Gdi.h"
#include "platform/base/Messages.h"
#include "platform/base/ResourceCounts.h"
#include "platform/dialog/system/DialogManager.h"
#include "platform/testing/FixedTextMetrics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The registry keeps a template under its id until another replaces it, so the refusal test below
// uses a different id, 9002, and can expect nothing there.
constexpr UINT kTemplateId = 9001;

}  // namespace

TEST(DialogTemplateTest, RegistrationCopiesTheTemplate) {
    std::string caption = "Enter Node Text";
    std::string okText = "OK";
    // Each item tests one normalisation: class names of any case are stored in upper case, a null
    // text becomes an empty string, and a null class becomes a static. MAKEINTRESOURCE(128) is a
    // number in a pointer's place, so registration must turn it into "#128" without reading
    // through it.
    DLGITEMTEMPLATEDATA items[] = {
        {IDOK, "button", okText.c_str(), 73, 70, 50, 14, 0x50010001, 0},
        {1001, "Edit", nullptr, 7, 7, 173, 58, 0x50810004, 0},
        {-1, nullptr, MAKEINTRESOURCE(128), 11, 17, 20, 20, 0x50000003, 0},
    };
    // The last field is the number of entries in items; nothing else marks the end of the array.
    DLGTEMPLATEDATA data = {caption.c_str(), 0, 0, 187, 91, 0x80C800C0, 0, "MS Sans Serif", 8, 0, FALSE, 1, items, 3};
    ASSERT_TRUE(AfxRegisterDialogTemplate(kTemplateId, &data));

    // The caller's data may change or go away afterwards.
    caption.assign("changed");
    // Both new texts fit into the strings' present buffers, so a registry that had kept the
    // pointers would now read "changed" and "XX". The change to items[0].x checks the same for the
    // item array.
    okText.assign("XX");
    items[0].x = 0;

    CDialogTemplate t;
    ASSERT_TRUE(AfxGetDialogTemplate(kTemplateId, &t));
    EXPECT_EQ(t.caption, "Enter Node Text");
    EXPECT_EQ(t.cx, 187);
    EXPECT_EQ(t.cy, 91);
    EXPECT_EQ(t.style, 0x80C800C0u);
    EXPECT_EQ(t.fontFace, "MS Sans Serif");
    EXPECT_EQ(t.pointSize, 8);
    ASSERT_EQ(t.items.size(), 3u);
    EXPECT_EQ(t.items[0].className, "BUTTON");
    EXPECT_EQ(t.items[0].text, "OK");
    EXPECT_EQ(t.items[0].x, 73);
    EXPECT_EQ(t.items[1].className, "EDIT");
    EXPECT_EQ(t.items[1].text, "");
    EXPECT_EQ(t.items[1].style, 0x50810004u);
    // No class is a static; an icon named by number keeps its number.
    EXPECT_EQ(t.items[2].className, "STATIC");
    EXPECT_EQ(t.items[2].text, "#128");
    EXPECT_EQ(t.items[2].id, -1);

    // Registering again replaces.
    DLGTEMPLATEDATA other = {"Other", 0, 0, 10, 10, WS_POPUP, 0, nullptr, 0, 0, FALSE, 0, nullptr, 0};
    ASSERT_TRUE(AfxRegisterDialogTemplate(kTemplateId, &other));
    // The same t is filled a second time. Its three items from the first call must be gone, so the
    // getter has to replace the old contents and not add to them.
    ASSERT_TRUE(AfxGetDialogTemplate(kTemplateId, &t));
    EXPECT_EQ(t.caption, "Other");
    EXPECT_TRUE(t.items.empty());
    // Without DS_SETFONT a dialog uses the standard dialog font.
    EXPECT_EQ(t.fontFace, "MS Sans Serif");
    EXPECT_EQ(t.pointSize, 8);
}

TEST(DialogTemplateTest, BadTemplatesAreRefused) {
    DLGITEMTEMPLATEDATA item = {1, "BUTTON", "OK", 0, 0, 10, 10, WS_CHILD, 0};
    DLGITEMTEMPLATEDATA numbered = {1, MAKEINTRESOURCE(0x80), "OK", 0, 0, 10, 10, WS_CHILD, 0};
    // One fault per template: a valid item pointer with a count of -1, a count of 2 with no items,
    // and a class given by number. A null pointer with a count of 0 is no fault, as the test above
    // registers one.
    DLGTEMPLATEDATA negative = {"x", 0, 0, 10, 10, WS_POPUP, 0, nullptr, 0, 0, FALSE, 0, &item, -1};
    DLGTEMPLATEDATA missing = {"x", 0, 0, 10, 10, WS_POPUP, 0, nullptr, 0, 0, FALSE, 0, nullptr, 2};
    DLGTEMPLATEDATA byNumber = {"x", 0, 0, 10, 10, WS_POPUP, 0, nullptr, 0, 0, FALSE, 0, &numbered, 1};
    EXPECT_FALSE(AfxRegisterDialogTemplate(9002, nullptr));
    EXPECT_FALSE(AfxRegisterDialogTemplate(9002, &negative));
    EXPECT_FALSE(AfxRegisterDialogTemplate(9002, &missing));
    EXPECT_FALSE(AfxRegisterDialogTemplate(9002, &byNumber));
    // One check serves all four calls, since they share the id and any that was accepted would
    // have left it registered.
    EXPECT_FALSE(AfxIsDialogTemplateRegistered(9002));
    CDialogTemplate t;
    EXPECT_FALSE(AfxGetDialogTemplate(9002, &t));
}

TEST(DialogTemplateTest, DialogUnitsToPixelsRound) {
    // Position and size are rounded separately and then added. For {1, 1, 1, 1}, x is 1.5, rounded
    // to 2, and the width is 1.5, rounded to 2, so right is 4; converting the far edge at once
    // would give 2 * 6 / 4 = 3. For {73, 70, 50, 14}, left is 109.5, rounded to 110, and right is
    // 110 + 75 = 185.
    detail::DialogBaseUnits units{6, 13};
    struct Case { int x, y, cx, cy; RECT expected; } cases[] = {
        // x * 6 / 4 and y * 13 / 8, halves rounded up.
        {7, 7, 236, 144, {11, 11, 365, 245}},
        {73, 70, 50, 14, {110, 114, 185, 137}},
        {0, 0, 187, 91, {0, 0, 281, 148}},
        {1, 1, 1, 1, {2, 2, 4, 4}},
        {0, 0, 0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        RECT r = detail::MapDialogUnits(units, c.x, c.y, c.cx, c.cy);
        EXPECT_EQ(r.left, c.expected.left) << c.x;
        EXPECT_EQ(r.top, c.expected.top) << c.y;
        EXPECT_EQ(r.right, c.expected.right) << c.cx;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.cy;
    }
}

TEST(DialogTemplateTest, BaseUnitsComeFromTheTemplateFont) {
    CDialogTemplate t;
    t.fontFace = "MS Sans Serif";
    t.pointSize = 8;
    LOGFONTA lf = detail::TemplateLogFont(t);
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    EXPECT_LT(lf.lfHeight, 0);  // an em height in pixels

    // Counted before the first font exists and compared after both are deleted, so measuring must
    // give back whatever it takes.
    ResourceCounts before = GetResourceCounts();
    HFONT font = CreateFontIndirectA(&lf);
    ASSERT_NE(font, nullptr);
    {
        // The fixed metrics hold only inside this block; the measurement after it sees the real
        // font again.
        ScopedFixedTextMetrics fixed(7, 15);
        detail::DialogBaseUnits units = detail::MeasureBaseUnits(font);
        EXPECT_EQ(units.x, 7);
        EXPECT_EQ(units.y, 15);
    }
    // The real font: an 8-point sans serif is a few pixels wide per letter.
    detail::DialogBaseUnits units = detail::MeasureBaseUnits(font);
    // Ranges, because the exact size depends on the font that is found and on how it is rendered.
    EXPECT_GE(units.x, 4);
    EXPECT_LE(units.x, 9);
    EXPECT_GE(units.y, 10);
    EXPECT_LE(units.y, 20);

    // A larger font gives larger units.
    t.pointSize = 16;
    LOGFONTA big = detail::TemplateLogFont(t);
    HFONT bigFont = CreateFontIndirectA(&big);
    detail::DialogBaseUnits bigUnits = detail::MeasureBaseUnits(bigFont);
    EXPECT_GT(bigUnits.x, units.x);
    EXPECT_GT(bigUnits.y, units.y);
    DeleteObject(bigFont);
    DeleteObject(font);
    EXPECT_EQ(GetResourceCounts(), before);
}

// The file, colour and font dialogs: answered through the test seam, which
// records what each dialog was constructed with, and each run once for real
// (offscreen), closed from inside its modal loop.

#include "platform/dialog/ColorDialog.h"
#include "platform/dialog/FileDialog.h"
#include "platform/dialog/FontDialog.h"
#include "platform/base/ResourceCounts.h"
#include "platform/window/Wnd.h"
#include "platform/testing/CommonDialogAnswers.h"
#include "platform/testing/FileDialogExpectations.h"
#include "platform/testing/FrameTesting.h"
#include "platform/testing/KeyTesting.h"
#include "platform/testing/WindowTesting.h"
#include "platform/dialog/system/CommonDialogFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Vertical dots per inch of the screen. The font tests derive their expected heights from it
// instead of assuming 96, so they hold on a display with another resolution.
int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The record starts as all zeros and strncpy pads a short name with zeros, so two records made
// from the same values are equal byte for byte, as SameLogFont needs. Copying at most LF_FACESIZE
// - 1 bytes leaves the last byte zero, which ends a name of full length.
LOGFONTA MakeLogFont(const char* face, LONG height, LONG weight, BYTE italic) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// Compares whole records, including the bytes behind the end of the face name. Code that fills a
// LOGFONTA for these tests must therefore leave the same zeros there as MakeLogFont does, or equal
// fonts would count as different.
bool SameLogFont(const LOGFONTA& a, const LOGFONTA& b) { return std::memcmp(&a, &b, sizeof(LOGFONTA)) == 0; }

}  // namespace

// Queued answers are used up in order, one for each DoModal, so the same dialog object is accepted
// on its first run and cancelled on its second. A run that finds the queue empty is cancelled and
// counted in unanswered().
TEST(CommonDialogAnswers, FileDialogRecordsItsArgumentsAndGivesBackThePathBytes) {
    ScopedCommonDialogAnswers answers;
    // A hex escape in a string literal runs on for as long as hex digits follow. Here the
    // characters "r", space and "." end the escapes, so a change to the name must not put a digit
    // or one of the letters a to f right behind one.
    const CString path("/tmp/Bilder/b\xc3\xa4r \xe2\x82\xac.bmp");  // UTF-8 file-system bytes
    answers.acceptFile(path);
    answers.cancelFile();

    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_FILEMUSTEXIST, "Bitmap Files (*.bmp)|*.bmp||");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName().str(), path.str());
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    // The path from the first run must not survive the cancelled second one, or a caller who reads
    // it without checking the result would open the old file.
    EXPECT_TRUE(dialog.GetPathName().IsEmpty());

    ASSERT_EQ(answers.fileDialogs().size(), 2u);
    EXPECT_TRUE(IsBitmapOpenDialog(answers.fileDialogs()[0], nullptr));

    CFileDialog save(FALSE, "txt", "notes.txt");
    EXPECT_EQ(save.DoModal(), IDCANCEL);  // nothing queued
    EXPECT_EQ(answers.unanswered(), 1);
    // Index 2, because calls are recorded per DoModal and not per dialog object: the first dialog
    // ran twice and takes 0 and 1.
    const FileDialogCall& saveCall = answers.fileDialogs()[2];
    EXPECT_FALSE(saveCall.openFileDialog);
    EXPECT_EQ(saveCall.defaultExtension, "txt");
    EXPECT_EQ(saveCall.fileName, "notes.txt");
    // No flags were passed, so these are the constructor's default ones.
    EXPECT_EQ(saveCall.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    EXPECT_FALSE(saveCall.hasFilter);
}

TEST(CommonDialogAnswers, ColorDialogReturnsTheAnsweredColourAndKeepsTheStartOnCancel) {
    ScopedCommonDialogAnswers answers;
    answers.acceptColor(RGB(10, 20, 30));
    answers.cancelColor();

    CColorDialog dialog(0x804000, CC_FULLOPEN | CC_ANYCOLOR);
    // The starting colour can be read before the dialog has run at all.
    EXPECT_EQ(dialog.GetColor(), 0x804000u);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // A COLORREF holds red in its lowest byte, so RGB(10, 20, 30) is 0x0A + 0x1400 + 0x1E0000 =
    // 0x1E140A.
    EXPECT_EQ(dialog.GetColor(), 0x1E140Au);

    CColorDialog cancelled(RGB(58, 58, 58), CC_FULLOPEN | CC_ANYCOLOR);
    ASSERT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetColor(), 0x3A3A3Au);

    ASSERT_EQ(answers.colorDialogs().size(), 2u);
    EXPECT_EQ(answers.colorDialogs()[0].initialColor, 0x804000u);
    // CC_FULLOPEN (0x2) and CC_ANYCOLOR (0x100): the record has the caller's flags with nothing
    // added to them.
    EXPECT_EQ(answers.colorDialogs()[0].flags, 0x102u);
    EXPECT_EQ(answers.colorDialogs()[1].initialColor, 0x3A3A3Au);
    EXPECT_EQ(answers.unanswered(), 0);
    // With unanswered() also at 0, this shows that dialogs and answers matched one to one: none
    // ran without an answer and no answer was left over.
    EXPECT_EQ(answers.pendingAnswers(), 0);
}

TEST(CommonDialogAnswers, FontDialogAnswersComeBackThroughEveryAccessorAndTheCallersRecord) {
    struct Case {
        const char* face;
        int tenths;
        LONG weight;
        BOOL italic;
    };
    const Case cases[] = {
        {"Liberation Sans", 105, 600, FALSE},  // 10.5 points; semibold is not bold
        {"Liberation Serif", 120, 700, TRUE},
        {"DejaVu Sans", 80, 800, FALSE},
    };
    const int dpi = ScreenDpi();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        // A new scope for each case, so its list of recorded dialogs starts empty and the size
        // check below can ask for exactly one.
        ScopedCommonDialogAnswers answers;
        answers.acceptFont(c.face, c.tenths, c.weight, c.italic);
        // Face and weight differ from those in all the cases, so an answer that failed to reach
        // the record could not pass unnoticed.
        LOGFONTA record = MakeLogFont("Arial Unicode MS", -11, 0, 0);
        const LOGFONTA before = record;

        CFontDialog dialog(&record, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT);
        // The constructor has already copied the caller's record into m_lf, before DoModal.
        EXPECT_TRUE(SameLogFont(dialog.m_lf, before));
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetSize(), c.tenths);
        EXPECT_EQ(dialog.GetWeight(), c.weight);
        EXPECT_EQ(dialog.IsItalic(), c.italic);
        EXPECT_EQ(dialog.GetFaceName(), c.face);
        // Sizes are in tenths of a point, 720 to the inch, and a negative lfHeight gives the em
        // height in pixels. At 96 dots per inch 105 tenths become 105 * 96 / 720 = 14, so -14; 80
        // tenths give 10.67, which MulDiv rounds to 11.
        EXPECT_EQ(dialog.m_lf.lfHeight, -MulDiv(c.tenths, dpi, 720));
        EXPECT_TRUE(SameLogFont(record, dialog.m_lf));
        LOGFONTA current{};
        dialog.GetCurrentFont(&current);
        EXPECT_TRUE(SameLogFont(current, dialog.m_lf));

        ASSERT_EQ(answers.fontDialogs().size(), 1u);
        const FontDialogCall& call = answers.fontDialogs()[0];
        EXPECT_EQ(call.flags, 0x41u);
        EXPECT_TRUE(call.hasInitialFont);
        // The record itself was overwritten on OK, so this holds only if the seam kept its own
        // copy of the font as it was at the start.
        EXPECT_TRUE(SameLogFont(call.initialFont, before));
        EXPECT_FALSE(call.hasPrinterDC);
    }
}

TEST(CommonDialogAnswers, FontDialogCancelLeavesTheRecordAndALogFontAnswerGivesItsSize) {
    ScopedCommonDialogAnswers answers;
    answers.cancelFont();
    LOGFONTA chosen = MakeLogFont("Liberation Mono", -14, 400, 1);
    answers.acceptFont(chosen);

    LOGFONTA record = MakeLogFont("Arial Unicode MS", -11, 0, 0);
    const LOGFONTA before = record;
    // The same dialog is cancelled first and accepted afterwards, which shows that a cancelled run
    // leaves it fit for another one.
    CFontDialog dialog(&record, 0x41);
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(SameLogFont(record, before));
    EXPECT_TRUE(SameLogFont(dialog.m_lf, before));

    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(SameLogFont(record, chosen));
    // The size is turned back into pixels before it is compared, so the check does not depend on
    // the resolution of the screen.
    EXPECT_EQ(MulDiv(dialog.GetSize(), ScreenDpi(), 720), 14);  // 105 at 96 dots per inch
    EXPECT_TRUE(dialog.IsItalic());

    // A face longer than a LOGFONT holds is cut to its 31 bytes.
    answers.acceptFont(CString('F', 40), 90);
    CFontDialog noRecord(nullptr, 0x41);
    ASSERT_EQ(noRecord.DoModal(), IDOK);
    EXPECT_EQ(noRecord.GetFaceName(), CString('F', 31));
    // The flags still include CF_INITTOLOGFONTSTRUCT, but no record was passed: hasInitialFont
    // follows the pointer and not the flag.
    EXPECT_FALSE(answers.fontDialogs().back().hasInitialFont);
}

// A negative lfHeight can be turned into a size by arithmetic alone. These two cannot: a positive
// height is that of the cell, which includes the internal leading, and the lowest LONG has no
// positive counterpart, so negating it overflows.
TEST(CommonDialogAnswers, TheSizeOfACellHeightOrAnAbsurdHeightIsThatOfTheFontMade) {
    const int dpi = ScreenDpi();
    ScopedCommonDialogAnswers answers;
    answers.acceptFont(MakeLogFont("Liberation Sans", 16, 400, 0));  // cell height: the em is smaller
    answers.acceptFont(MakeLogFont("Liberation Sans", LONG(0x80000000), 400, 0));
    CFontDialog cell(nullptr, 0x41);
    ASSERT_EQ(cell.DoModal(), IDOK);
    EXPECT_GT(cell.GetSize(), 0);
    // 16 pixels taken as an em would be 120 tenths at 96 dots per inch. The result has to be
    // smaller, but by how much depends on the font, so only the two limits are checked.
    EXPECT_LT(cell.GetSize(), MulDiv(16, 720, dpi));
    CFontDialog huge(nullptr, 0x41);
    ASSERT_EQ(huge.DoModal(), IDOK);
    EXPECT_EQ(huge.GetSize(), MulDiv(2048, 720, dpi));  // the largest font the platform makes
}

TEST(CommonDialogAnswers, InnerScopeAnswersFirstAndTheOuterOneIsBackAfterwards) {
    ScopedCommonDialogAnswers outer;
    outer.acceptColor(RGB(1, 1, 1));
    {
        ScopedCommonDialogAnswers inner;
        inner.acceptColor(RGB(2, 2, 2));
        CColorDialog dialog;
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetColor(), RGB(2, 2, 2));
    }
    CColorDialog dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetColor(), RGB(1, 1, 1));
    // The dialog run inside the block was recorded by the inner scope alone, so the outer one has
    // seen just the second.
    EXPECT_EQ(outer.colorDialogs().size(), 1u);
}

// A filter is a row of description|pattern pairs closed by an empty entry. Semicolons in the
// pattern become spaces, and the pattern is added in brackets unless the description already ends
// with it: "Text|*.txt;*.log" gives "Text (*.txt *.log)", while "All Files (*.*)|*.*" stays as it
// is. A description without a pattern gives no entry.
TEST(FileDialogFilter, BecomesQtNameFilters) {
    struct Case {
        const char* filter;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Bitmap Files (*.bmp)|*.bmp||", {"Bitmap Files (*.bmp)"}},
        {"Text|*.txt;*.log|All Files (*.*)|*.*||", {"Text (*.txt *.log)", "All Files (*.*)"}},
        {"Pictures (*.bmp)|*.bmp; *.dib||", {"Pictures (*.bmp) (*.bmp *.dib)"}},
        {"Bitmap Files|*.bmp", {"Bitmap Files (*.bmp)"}},  // no closing "||"
        {"Nothing||Later|*.x||", {}},                        // empty pattern, then the end
        {"Dangling description", {}},
        {"", {}},
        {"Caf\xe9|*.caf||", {"Caf\xe9 (*.caf)"}},  // Windows-1252 bytes kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(detail::FileDialogNameFilters(c.filter), c.expected);
    }
}

TEST(RealCommonDialogs, ColorDialogAcceptedAsOpenedGivesTheStartingColour) {
    // The closer must exist before DoModal is called, as it is what ends the modal loop from
    // inside; without it the call would wait for a user.
    ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Accept);
    CColorDialog dialog(0x804000, CC_FULLOPEN | CC_ANYCOLOR);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetColor(), 0x804000u);
    ASSERT_EQ(closer.shown().size(), 1u);
    EXPECT_EQ(closer.shown()[0].color, 0x804000u);
    EXPECT_EQ(closer.shown()[0].title, "Color");

    // The first closer is still alive here, and the newer one decides: the next dialog is
    // cancelled although the older closer would accept it.
    ScopedCommonDialogCloser cancel(ScopedCommonDialogCloser::Cancel);
    CColorDialog cancelled(RGB(1, 2, 3));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetColor(), RGB(1, 2, 3));
}

TEST(RealCommonDialogs, FontDialogShowsTheLogFontAndAcceptingItUnchangedGivesItBack) {
    struct Case {
        const char* face;
        LONG height;
        LONG weight;
        BYTE italic;
        const char* family;  // as the dialog shows it
        const char* style;
    };
    const int dpi = ScreenDpi();
    const Case cases[] = {
        {"Liberation Sans", -14, 400, 0, "Liberation Sans", "Regular"},
        {"Liberation Sans", -11, 700, 1, "Liberation Sans", "Bold Italic"},
        {"Liberation Serif", -16, 700, 0, "Liberation Serif", "Bold"},
        // A face the system substitutes keeps its name, and FW_DONTCARE stays 0.
        {"Arial Unicode MS", -11, 0, 0, "Liberation Sans", "Regular"},
        // DejaVu's upright style is "Book"; Qt's own guess is "Oblique".
        {"DejaVu Sans", -14, 400, 0, "DejaVu Sans", "Book"},
    };
    {
        // The font the tree view makes, 8 points, shows as 8 and comes back as
        // 80 tenths, so that OK without a change keeps 8 points; 14 pixels at 96
        // dots per inch is no whole size and shows as 10.5.
        LOGFONTA eight = MakeLogFont("Arial Unicode MS", -MulDiv(8, dpi, 72), 0, 0);
        // One closer serves both dialogs of this block, so the checks read back(), the latest
        // entry, instead of the first.
        ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Accept);
        CFontDialog dialog(&eight, 0x41);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        // At 96 dots per inch 8 points are 10.67 pixels, stored as 11, and 11 pixels taken back
        // exactly would be 8.25 points. A whole size whose height rounds to the same pixels is
        // therefore preferred to the exact quotient.
        EXPECT_EQ(closer.shown().back().fontSize, "8");
        EXPECT_EQ(dialog.GetSize(), 80);
        // At 96 dots per inch 10 points make 13 pixels and 11 points make 15, so no whole size
        // gives 14. At other resolutions one may, hence the condition.
        if (dpi == 96) {
            LOGFONTA fraction = MakeLogFont("Liberation Sans", -14, 400, 0);
            CFontDialog other(&fraction, 0x41);
            ASSERT_EQ(other.DoModal(), IDOK);
            EXPECT_EQ(closer.shown().back().fontSize, "10.5");
            EXPECT_EQ(other.GetSize(), 105);
        }
    }
    // Taken after the block above has run real dialogs, so whatever is created on first use and
    // then kept is already part of the baseline.
    const ResourceCounts counts = GetResourceCounts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        LOGFONTA record = MakeLogFont(c.face, c.height, c.weight, c.italic);
        const LOGFONTA before = record;
        ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Accept);
        CFontDialog dialog(&record, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        ASSERT_EQ(closer.shown().size(), 1u);
        const ShownCommonDialog& shown = closer.shown()[0];
        // Skips only where the face should appear under its own name. For a face that is expected
        // to be substituted, a wrong family still fails below. The skip leaves the whole test, not
        // just this case.
        if (shown.fontFamily != c.family && std::string(c.face) == c.family)
            GTEST_SKIP() << c.face << " is not installed";
        EXPECT_EQ(shown.fontFamily, c.family);
        EXPECT_EQ(shown.fontStyle, c.style);
        // Rounded and not cut off, since a product such as 9.3 * 10 may come out just below the
        // whole number and would lose a tenth.
        const int shownTenths = int(std::lround(std::stod(shown.fontSize) * 10));
        // Whatever size text the dialog picks has to lead back to the height it was given: "10.5"
        // is 105 tenths, which is 14 pixels at 96 dots per inch.
        EXPECT_EQ(MulDiv(shownTenths, dpi, 720), -c.height) << shown.fontSize;
        EXPECT_EQ(shownTenths, dialog.GetSize());
        EXPECT_FALSE(shown.effectsShown);

        EXPECT_EQ(dialog.GetFaceName(), c.face);
        EXPECT_EQ(dialog.GetWeight(), c.weight);
        EXPECT_EQ(dialog.IsItalic(), c.italic != 0);
        EXPECT_EQ(MulDiv(dialog.GetSize(), dpi, 720), -c.height);
        // Equal in every byte: a substituted family or a weight of 0 shown as "Regular" must not
        // find its way into the caller's record when the user changed nothing.
        EXPECT_TRUE(SameLogFont(record, before));
    }
    EXPECT_EQ(GetResourceCounts(), counts);
}

// The blocks build on each other: OK writes the chosen font into the record, so the second block
// starts from the Liberation Serif, bold italic at 10.5 points, that the first one left there.
TEST(RealCommonDialogs, FontDialogKeepsStyleAndExactSizeAcrossAFamilyChangeAndTakesATypedSize) {
    const int dpi = ScreenDpi();
    LOGFONTA record = MakeLogFont("Liberation Sans", -MulDiv(105, dpi, 720), 700, 1);
    {
        // Liberation Serif has no style named like the one shown; the closest
        // (Bold Italic again) is kept rather than the dialog's first style.
        ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Accept, {.fontFamily = "Liberation Serif"});
        CFontDialog dialog(&record, 0x41);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetFaceName(), "Liberation Serif");
        EXPECT_EQ(dialog.GetWeight(), 700);
        EXPECT_TRUE(dialog.IsItalic());
        EXPECT_EQ(dialog.GetSize(), 105);
        EXPECT_EQ(record.lfHeight, -MulDiv(105, dpi, 720));
    }
    {
        ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Accept, {.fontSize = "9.5"});
        CFontDialog dialog(&record, 0x41);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        // The size is kept as typed and not worked out from the height. At 96 dots per inch 95
        // tenths are 12.67 pixels, stored as 13, and 13 pixels would read back as 9.75 points.
        EXPECT_EQ(dialog.GetSize(), 95);
        EXPECT_EQ(dialog.GetFaceName(), "Liberation Serif");
        EXPECT_EQ(dialog.m_lf.lfHeight, -MulDiv(95, dpi, 720));
    }
    {
        LOGFONTA book = MakeLogFont("DejaVu Sans", -14, 400, 0);
        ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Accept, {.fontFamily = "Liberation Mono"});
        CFontDialog dialog(&book, 0x41);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        if (closer.shown()[0].fontStyle != "Book")
            GTEST_SKIP() << "DejaVu Sans is not installed";
        EXPECT_EQ(dialog.GetFaceName(), "Liberation Mono");  // "Book" becomes "Regular", not "Bold Italic"
        EXPECT_EQ(dialog.GetWeight(), 400);
        EXPECT_FALSE(dialog.IsItalic());
    }
}

TEST(RealCommonDialogs, FontDialogWithEffectsOffersThemAndOneWithoutAFontStartsAtTheDefault) {
    ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Accept);
    CFontDialog dialog;  // CF_EFFECTS | CF_SCREENFONTS, no LOGFONT
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(closer.shown().size(), 1u);
    EXPECT_TRUE(closer.shown()[0].effectsShown);
    EXPECT_EQ(closer.shown()[0].title, "Font");
    EXPECT_GT(dialog.GetSize(), 0);
    EXPECT_FALSE(dialog.GetFaceName().IsEmpty());
    EXPECT_EQ(dialog.m_lf.lfHeight, -MulDiv(dialog.GetSize(), ScreenDpi(), 720));
}

TEST(RealCommonDialogs, FontDialogShowsItsSampleTextWithAndWithoutEffects) {
    // The casts give both list entries the same type, which a braced list in a range-based for
    // needs.
    for (DWORD flags : {DWORD(CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT), DWORD(CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS)}) {
        SCOPED_TRACE(flags);
        LOGFONTA record = MakeLogFont("Arial Unicode MS", -MulDiv(8, ScreenDpi(), 72), 0, 0);
        ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Cancel);
        CFontDialog dialog(&record, flags);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ASSERT_EQ(closer.shown().size(), 1u);
        EXPECT_EQ(closer.shown()[0].effectsShown, (flags & CF_EFFECTS) != 0);
        // A lower bound only, because the exact amount of ink varies with the font that is
        // substituted and the way it is drawn.
        EXPECT_GT(closer.shown()[0].sampleInk, 30);
    }
}

TEST(RealCommonDialogs, FileDialogCancelledShowsTheFilterAndAcceptedGivesTheSelectedPath) {
    {
        ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Cancel);
        CFileDialog dialog(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_FILEMUSTEXIST, "Bitmap Files (*.bmp)|*.bmp||");
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(dialog.GetPathName().IsEmpty());
        ASSERT_EQ(closer.shown().size(), 1u);
        EXPECT_EQ(closer.shown()[0].title, "Open");
        EXPECT_EQ(closer.shown()[0].nameFilters, std::vector<std::string>{"Bitmap Files (*.bmp)"});
        // Follows from OFN_FILEMUSTEXIST in the flags above.
        EXPECT_TRUE(closer.shown()[0].existingFileOnly);
    }

    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("wickmere-cdlg-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Does not fail if the folder is still there from a run that was broken off.
    fs::create_directories(folder);
    const std::string name = "b\xc3\xa4r \xe2\x82\xac.bmp";  // UTF-8 bytes
    const std::string path = (folder / name).string();
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the dialog, which takes existing files only, looks for it.
    std::ofstream(path) << "BM";
    {
        ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Accept, {.path = CString(path)});
        CFileDialog dialog(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_FILEMUSTEXIST, "Bitmap Files (*.bmp)|*.bmp||");
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetPathName().str(), path);
    }
    fs::remove_all(folder);
}

namespace {

// Pixels of the caption's middle half that differ from the caption's own
// background in the same row (the title's text, centred).
int CaptionTextPixels(HWND frame) {
    CRect caption = FramePartRect(frame, HTCAPTION);
    int count = 0;
    for (int y = caption.top + 2; y < caption.bottom - 2; ++y) {
        // Sampled anew for each row, so a caption shaded from top to bottom is not counted as
        // text. In a caption 400 pixels wide the sample lies at 50 and the columns 100 to 299 are
        // compared with it; a title long enough to reach the sample would spoil the count.
        COLORREF background = ShownPixel(frame, caption.left + caption.Width() / 8, y);
        for (int x = caption.left + caption.Width() / 4; x < caption.right - caption.Width() / 4; ++x)
            if (ShownPixel(frame, x, y) != background) ++count;
    }
    return count;
}

}  // namespace

TEST(RealCommonDialogs, EachDialogRunsInTheProgramsFrameWhoseCloseBoxAndEscapeCancel) {
    namespace fs = std::filesystem;
    struct Case {
        const char* title;
        // Builds and runs a new dialog on each call, since every case is run several times below:
        // once for the frame, once accepted and once for each way to cancel.
        std::function<INT_PTR()> run;
    };
    const Case cases[] = {
        {"Color", [] {
             CColorDialog dialog(0x804000, CC_FULLOPEN | CC_ANYCOLOR);
             INT_PTR result = dialog.DoModal();
             // Holds for accepted and cancelled runs alike, because the dialog opens with this
             // colour and nothing here changes it.
             EXPECT_EQ(dialog.GetColor(), 0x804000u);
             return result;
         }},
        {"Font", [] {
             LOGFONTA record = MakeLogFont("Liberation Sans", -14, 400, 0);
             CFontDialog dialog(&record, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT);
             INT_PTR result = dialog.DoModal();
             if (result == IDOK) {
                 EXPECT_EQ(dialog.GetFaceName(), "Liberation Sans");
             }
             return result;
         }},
        {"Open", [] {
             CFileDialog dialog(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_FILEMUSTEXIST, "Bitmap Files (*.bmp)|*.bmp||");
             INT_PTR result = dialog.DoModal();
             if (result == IDOK) {
                 EXPECT_EQ(fs::path(dialog.GetPathName().str()).filename(), "chosen.bmp");
             }
             return result;
         }},
    };
    const fs::path folder = fs::temp_directory_path() / ("wickmere-frame-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(folder);
    const std::string chosen = (folder / "chosen.bmp").string();
    std::ofstream(chosen) << "BM";
    const ResourceCounts counts = GetResourceCounts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        {
            // The frame: the title drawn in the caption, a close box and no
            // other button; dragging the caption moves it.
            ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Cancel, {.act = [&](HWND frame) {
                // A failed ASSERT returns from this callback only, so the closer can still end the
                // dialog. It also requires the callback to return void.
                ASSERT_NE(frame, nullptr);
                char title[32] = {};
                GetWindowTextA(frame, title, int(sizeof title));
                EXPECT_STREQ(title, c.title);
                EXPECT_GT(CaptionTextPixels(frame), 10);
                EXPECT_FALSE(FramePartRect(frame, HTCLOSE).IsRectEmpty());
                EXPECT_TRUE(FramePartRect(frame, HTMINBUTTON).IsRectEmpty());
                EXPECT_TRUE(FramePartRect(frame, HTMAXBUTTON).IsRectEmpty());
                EXPECT_TRUE(FramePartRect(frame, HTSYSMENU).IsRectEmpty());
                RECT before{}, after{};
                GetWindowRect(frame, &before);
                CPoint from = FramePartPoint(frame, HTCAPTION);
                POINT start = from;
                // The drag is planned in screen coordinates, because the client origin moves along
                // with the window. Each point is converted to client coordinates just before it is
                // sent.
                ClientToScreen(frame, &start);
                MousePress(frame, from.x, from.y);
                for (int step = 1; step <= 4; ++step) {
                    // Integer division gives offsets of 6, 12, 18 and 25 across and 3, 7, 11 and
                    // 15 down, so the last step reaches the full distance before the button is
                    // released.
                    POINT now{start.x + 25 * step / 4, start.y + 15 * step / 4};
                    ScreenToClient(frame, &now);
                    MouseMove(frame, now.x, now.y);
                }
                POINT end{start.x + 25, start.y + 15};
                ScreenToClient(frame, &end);
                MouseRelease(frame, end.x, end.y);
                GetWindowRect(frame, &after);
                EXPECT_EQ(after.left - before.left, 25);
                EXPECT_EQ(after.top - before.top, 15);
            }});
            EXPECT_EQ(c.run(), IDCANCEL);
            EXPECT_EQ(closer.shown().size(), 1u);
        }
        {
            // Accepted, it gives what was chosen.
            ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Accept, {.path = CString(chosen)});
            EXPECT_EQ(c.run(), IDOK);
        }
        const struct {
            const char* what;
            // A plain function pointer is enough, as the lambdas below capture nothing.
            void (*press)(HWND frame);
        } presses[] = {
            {"close box", [](HWND frame) {
                 CPoint close = FramePartPoint(frame, HTCLOSE);
                 MouseClick(frame, close.x, close.y);
             }},
            {"Escape", [](HWND frame) { SendTestKey(frame, TestKey::Escape); }},
            {"Alt+F4", [](HWND frame) { SendTestKey(frame, TestKey::AltF4); }},
        };
        for (const auto& p : presses) {
            SCOPED_TRACE(p.what);
            // Left to Accept (with a file chosen), the dialog is cancelled
            // by the close box, by Escape and by Alt+F4 first.
            ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Accept, {.path = CString(chosen), .act = [&](HWND frame) {
                p.press(frame);
                // Lets the key or click take effect before the callback returns; otherwise the
                // closer could accept the dialog first and the result would be IDOK.
                PumpEvents();
            }});
            EXPECT_EQ(c.run(), IDCANCEL);
        }
    }
    // Work that the closed dialogs have left in the queue has to run before the counts are
    // compared.
    PumpEvents();
    EXPECT_EQ(GetResourceCounts(), counts);
    fs::remove_all(folder);
}

TEST(RealCommonDialogs, ADialogWhoseOwnerIsDestroyedWhileItIsOpenIsCancelled) {
    const ResourceCounts counts = GetResourceCounts();
    HWND owner = nullptr;
    {
        ScopedHostWindow host(200, 120);
        // Kept outside the block, so that the handle can still be tested once the host window
        // object is gone.
        owner = host.hwnd();
        // Destroying the owner takes the dialog's frame with it, so the closer, though set to
        // Accept, finds nothing to accept, and DoModal has to return instead of waiting on a
        // window that no longer exists.
        ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Accept, {.act = [&](HWND frame) {
            EXPECT_EQ(GetParent(frame), owner);
            DestroyWindow(owner);
            EXPECT_FALSE(IsWindow(frame));
        }});
        CColorDialog dialog(RGB(1, 2, 3), 0, CWnd::FromHandle(owner));
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.GetColor(), RGB(1, 2, 3));
    }
    PumpEvents();
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_EQ(GetResourceCounts(), counts);
}

TEST(RealCommonDialogs, ADialogOfAChildWindowIsModalOverItsTopLevelWindow) {
    ScopedHostWindow host(200, 120);
    HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, host, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    CWnd* view = CWnd::FromHandle(child);
    {
        ScopedCommonDialogAnswers answers;
        CFileDialog dialog(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_FILEMUSTEXIST, "Bitmap Files (*.bmp)|*.bmp||", view);
        // Nothing is queued, so this run is merely recorded. The seam keeps the parent as the
        // caller gave it, the child itself, while the real dialog further down reports the
        // top-level window as its owner.
        dialog.DoModal();
        ASSERT_EQ(answers.fileDialogs().size(), 1u);
        EXPECT_EQ(answers.fileDialogs()[0].parent, child);
    }
    ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Cancel);
    CColorDialog dialog(0, 0, view);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(closer.shown().size(), 1u);
    EXPECT_EQ(closer.shown()[0].owner, host.hwnd());
    DestroyWindow(child);
}

TEST(RealCommonDialogs, TypedKeysReachTheFieldTheDialogFocusesAndTheFocusComesBackAfterwards) {
    // Keys pressed in a dialog that has just opened go to the field the
    // dialog gave the focus (the file dialog's file name), where Enter takes
    // the default button.
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("wickmere-cdkeys-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(folder);
    const std::string picture = (folder / "typed.bmp").string();
    std::ofstream(picture) << "BM";

    ScopedHostWindow host(200, 120);
    // Gives the focus a place other than the owner itself, so that the checks at the end can tell
    // whether it came back to the exact window that had it.
    HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, host, nullptr, nullptr, nullptr);
    CWnd* owner = CWnd::FromHandle(host);
    struct Case {
        const char* what;
        std::string typed;
        std::function<CString()> run;  // the dialog's result, and what it chose
        CString expected;
    };
    const Case cases[] = {
        {"colour", "", [&] {
             CColorDialog dialog(RGB(1, 2, 3), 0, owner);
             return dialog.DoModal() == IDOK ? CString("OK") : CString("cancelled");
         }, "OK"},
        {"font", "", [&] {
             LOGFONTA font = MakeLogFont("DejaVu Sans", -13, FW_NORMAL, 0);
             CFontDialog dialog(&font, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, nullptr, owner);
             return dialog.DoModal() == IDOK ? CString("OK") : CString("cancelled");
         }, "OK"},
        {"file", picture, [&] {
             CFileDialog dialog(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_FILEMUSTEXIST, "Bitmap Files (*.bmp)|*.bmp||", owner);
             return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString("cancelled");
         }, CString(picture)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Repeated for each case, so that every dialog opens from the same state: the host active
        // and the focus on its child.
        ActivateOnScreen(host);
        SetFocus(child);
        PumpEvents();
        // Set to Cancel, so a result of OK or a path can come only from the keys typed in the
        // callback. Should Enter go astray, the case reads "cancelled".
        ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Cancel, {.act = [&](HWND) {
            // The dialog has to settle and hand out its focus first, or the keys would go to
            // whatever had it before.
            PumpEvents();
            ToolkitFocusTypeKeys(c.typed);
            ToolkitFocusKeyClick(VK_RETURN);
        }});
        EXPECT_EQ(c.run().str(), c.expected.str());
        // Closed, it gives the focus back to the window that had it, and
        // the keys to its owner.
        EXPECT_EQ(GetFocus(), child);
        PumpEvents();
        EXPECT_EQ(GetFocus(), child);
        EXPECT_TRUE(IsActiveOnScreen(host));
    }
    DestroyWindow(child);
    fs::remove_all(folder);
}

#pragma once
// Test support for the file, colour and font dialogs.
//
// ScopedCommonDialogAnswers takes the user's place: while it is alive no
// common dialog opens a window. Each DoModal takes the first queued answer
// of its kind (OK with a path, colour or font, or Cancel) and is recorded
// with the arguments its dialog was constructed with. A dialog that finds
// no answer queued returns IDCANCEL and counts as unanswered.
//
// ScopedCommonDialogCloser lets the real dialogs open and closes each one,
// from inside its modal loop, as soon as it is shown, after making the
// choices it was given; it notes what the dialog showed when it opened.

#include "platform/dialog/system/CommonDialogHost.h"
#include "platform/dialog/system/CommonDialogSeam.h"
#include <deque>
#include <functional>
#include <string>
#include <vector>

using FileDialogCall = detail::FileDialogRequest;
using ColorDialogCall = detail::ColorDialogRequest;
using FontDialogCall = detail::FontDialogRequest;

class ScopedCommonDialogAnswers : private detail::CommonDialogAnswerer {
public:
    ScopedCommonDialogAnswers();
    ~ScopedCommonDialogAnswers() override;
    ScopedCommonDialogAnswers(const ScopedCommonDialogAnswers&) = delete;
    ScopedCommonDialogAnswers& operator=(const ScopedCommonDialogAnswers&) = delete;

    void acceptFile(const CString& path);  // the path's bytes come back from GetPathName
    void cancelFile();
    void acceptColor(COLORREF colour);
    void cancelColor();
    // The LOGFONT as chosen; GetSize derives from its height at the screen resolution.
    void acceptFont(const LOGFONTA& font);
    // A font by face, point size in tenths (GetSize gives it back exactly),
    // weight and italic; its LOGFONT height follows from the size.
    void acceptFont(const CString& face, int pointSizeTenths, LONG weight = 400, BOOL italic = FALSE);
    void cancelFont();

    const std::vector<FileDialogCall>& fileDialogs() const { return m_fileCalls; }
    const std::vector<ColorDialogCall>& colorDialogs() const { return m_colorCalls; }
    const std::vector<FontDialogCall>& fontDialogs() const { return m_fontCalls; }
    int unanswered() const { return m_unanswered; }
    // Answers queued but not yet taken by a dialog.
    int pendingAnswers() const { return int(m_files.size() + m_colors.size() + m_fonts.size()); }

private:
    detail::FileDialogAnswer AnswerFileDialog(const detail::FileDialogRequest& request) override;
    detail::ColorDialogAnswer AnswerColorDialog(const detail::ColorDialogRequest& request) override;
    detail::FontDialogAnswer AnswerFontDialog(const detail::FontDialogRequest& request) override;

    detail::CommonDialogAnswerer* m_previous;
    std::deque<detail::FileDialogAnswer> m_files;
    std::deque<detail::ColorDialogAnswer> m_colors;
    std::deque<detail::FontDialogAnswer> m_fonts;
    std::vector<FileDialogCall> m_fileCalls;
    std::vector<ColorDialogCall> m_colorCalls;
    std::vector<FontDialogCall> m_fontCalls;
    int m_unanswered = 0;
};

// What a real dialog showed when the closer closed it.
struct ShownCommonDialog {
    std::string title;
    HWND owner = nullptr;  // the top-level window it is modal over
    HWND frame = nullptr;  // the program's window it is shown in
    // File dialogs: the name filters as listed, and whether only an
    // existing file can be chosen.
    std::vector<std::string> nameFilters;
    bool existingFileOnly = false;
    // Colour dialogs: the colour it started at.
    COLORREF color = 0;
    // Font dialogs: the family, style and size fields, and whether the
    // underline and strike-out boxes are offered.
    std::string fontFamily;
    std::string fontStyle;
    std::string fontSize;
    bool effectsShown = false;
    // The dark pixels of the sample text as the sample box shows it.
    int sampleInk = 0;
};

// What the user does in a real dialog before the closer closes it; empty
// fields are left alone. A file dialog selects `path`; a font dialog picks
// `fontFamily` from its family list, then types `fontSize` into its size
// field. Then `act` runs with the window the dialog is shown in (to press
// its close box, say); a dialog that it closes is not closed again.
struct CommonDialogChoices {
    CString path = CString();
    CString fontFamily = CString();
    CString fontSize = CString();
    std::function<void(HWND frame)> act = nullptr;
};

class ScopedCommonDialogCloser {
public:
    enum Action { Accept, Cancel };
    explicit ScopedCommonDialogCloser(Action action, CommonDialogChoices choices = CommonDialogChoices());
    ~ScopedCommonDialogCloser();
    ScopedCommonDialogCloser(const ScopedCommonDialogCloser&) = delete;
    ScopedCommonDialogCloser& operator=(const ScopedCommonDialogCloser&) = delete;

    const std::vector<ShownCommonDialog>& shown() const { return m_shown; }

private:
    std::vector<ShownCommonDialog> m_shown;
    detail::CommonDialogShownHook m_previous;
};

/*
 * Takes the user's part in the file, colour and font dialogs in two ways. One serves requests from
 * queued answers; the other works inside a shown Qt dialog, describing it before it changes any
 * field, then applying the choices and closing it. Both install themselves in a shared slot and
 * put the former occupant back on destruction, so nested instances must end in reverse order.
 */
#include "platform/testing/CommonDialogAnswers.h"
#include "platform/base/system/Codec.h"
#include "platform/dialog/system/CommonDialogFont.h"
#include "platform/window/system/WindowObject.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <cstring>

ScopedCommonDialogAnswers::ScopedCommonDialogAnswers() : m_previous(detail::SetCommonDialogAnswerer(this)) {}

ScopedCommonDialogAnswers::~ScopedCommonDialogAnswers() { detail::SetCommonDialogAnswerer(m_previous); }

void ScopedCommonDialogAnswers::acceptFile(const CString& path) { m_files.push_back({IDOK, path}); }
void ScopedCommonDialogAnswers::cancelFile() { m_files.push_back({IDCANCEL, CString()}); }
void ScopedCommonDialogAnswers::acceptColor(COLORREF colour) { m_colors.push_back({IDOK, colour}); }
void ScopedCommonDialogAnswers::cancelColor() { m_colors.push_back({IDCANCEL, 0}); }
void ScopedCommonDialogAnswers::acceptFont(const LOGFONTA& font) { m_fonts.push_back({IDOK, font, 0}); }
void ScopedCommonDialogAnswers::cancelFont() { m_fonts.push_back({IDCANCEL, LOGFONTA{}, 0}); }

void ScopedCommonDialogAnswers::acceptFont(const CString& face, int pointSizeTenths, LONG weight, BOOL italic) {
    detail::FontDialogAnswer answer;
    answer.result = IDOK;
    // The exact size travels beside the height derived from it; the LOGFONT overload passes 0 here
    // and leaves only the height to go by.
    answer.pointSizeTenths = pointSizeTenths;
    answer.font.lfHeight = detail::HeightFromPointTenths(pointSizeTenths);
    answer.font.lfWeight = weight;
    answer.font.lfItalic = italic ? 1 : 0;
    answer.font.lfCharSet = DEFAULT_CHARSET;
    // A longer face name is cut to leave room for the terminator: with LF_FACESIZE at 32, at most
    // 31 bytes are copied.
    std::size_t length = std::min<std::size_t>(std::size_t(face.GetLength()), LF_FACESIZE - 1);
    std::memcpy(answer.font.lfFaceName, face.GetString(), length);
    answer.font.lfFaceName[length] = '\0';
    m_fonts.push_back(answer);
}

detail::FileDialogAnswer ScopedCommonDialogAnswers::AnswerFileDialog(const detail::FileDialogRequest& request) {
    // Recorded before the queue is looked at, so a dialog that finds no answer is still listed.
    // Each kind has its own queue: a queued colour never answers a file dialog.
    m_fileCalls.push_back(request);
    if (m_files.empty()) {
        ++m_unanswered;
        return {IDCANCEL, CString()};
    }
    // Copied out before the pop, which destroys the element that front() refers to.
    detail::FileDialogAnswer answer = m_files.front();
    m_files.pop_front();
    return answer;
}

detail::ColorDialogAnswer ScopedCommonDialogAnswers::AnswerColorDialog(const detail::ColorDialogRequest& request) {
    m_colorCalls.push_back(request);
    if (m_colors.empty()) {
        ++m_unanswered;
        return {IDCANCEL, 0};
    }
    detail::ColorDialogAnswer answer = m_colors.front();
    m_colors.pop_front();
    return answer;
}

detail::FontDialogAnswer ScopedCommonDialogAnswers::AnswerFontDialog(const detail::FontDialogRequest& request) {
    m_fontCalls.push_back(request);
    if (m_fonts.empty()) {
        ++m_unanswered;
        return {IDCANCEL, LOGFONTA{}, 0};
    }
    detail::FontDialogAnswer answer = m_fonts.front();
    m_fonts.pop_front();
    return answer;
}

namespace {

std::string Text(const QLineEdit* edit) { return edit ? detail::FromQString(edit->text()) : std::string(); }

ShownCommonDialog Describe(QDialog& dialog) {
    ShownCommonDialog shown;
    shown.title = detail::FromQString(dialog.windowTitle());
    shown.frame = detail::CommonDialogFrame(dialog);
    // With no frame, the owner is found from the dialog's Qt parent widget instead.
    shown.owner = shown.frame ? GetParent(shown.frame) : detail::WindowFromWidget(dialog.parentWidget());
    if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
        for (const QString& filter : files->nameFilters())
            shown.nameFilters.push_back(detail::FromQString(filter));
        shown.existingFileOnly = files->fileMode() == QFileDialog::ExistingFile;
    } else if (auto* colours = qobject_cast<QColorDialog*>(&dialog)) {
        QColor colour = colours->currentColor().toRgb();
        shown.color = RGB(BYTE(colour.red()), BYTE(colour.green()), BYTE(colour.blue()));
    } else if (auto* fonts = qobject_cast<QFontDialog*>(&dialog)) {
        detail::FontDialogFields fields = detail::FindFontDialogFields(*fonts);
        shown.fontFamily = Text(fields.family);
        shown.fontStyle = Text(fields.style);
        shown.fontSize = Text(fields.size);
        // Asks whether the effects would show whenever the dialog does, so the result does not
        // depend on the dialog itself being visible yet.
        shown.effectsShown = fields.effects && fields.effects->isVisibleTo(fonts);
        // The sample box is reached by the object name Qt gives it; if it is missing or hidden,
        // sampleInk stays 0.
        if (auto* sample = fonts->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit")); sample && sample->isVisibleTo(fonts)) {
            const QImage image = sample->grab().toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    // All three channels must be dark: (90, 90, 90) counts, (120, 0, 0) does not.
                    // Pale edges of smoothed letters are therefore left out.
                    if (qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100) ++shown.sampleInk;
                }
        }
    }
    return shown;
}

}  // namespace

ScopedCommonDialogCloser::ScopedCommonDialogCloser(Action action, CommonDialogChoices choices) {
    // The hook keeps a pointer to this object, so it must not stay installed after the closer is
    // gone; action and choices are copied into it and serve every dialog shown meanwhile.
    m_previous = detail::SetCommonDialogShownHook([this, action, choices](QDialog& dialog) {
        m_shown.push_back(Describe(dialog));
        if (auto* files = qobject_cast<QFileDialog*>(&dialog); files && !choices.path.IsEmpty())
            files->selectFile(detail::PathToQString(choices.path));
        if (auto* fonts = qobject_cast<QFontDialog*>(&dialog)) {
            detail::FontDialogFields fields = detail::FindFontDialogFields(*fonts);
            if (!choices.fontFamily.IsEmpty() && fields.families) {
                fields.families->setFocus();
                detail::SelectListItem(fields.families, detail::ToQString(choices.fontFamily.view()));
            }
            if (!choices.fontSize.IsEmpty() && fields.size) {
                fields.size->setFocus();
                // Selecting the old text makes the typed keys replace it; otherwise typing 12 into
                // a field showing 9 would add digits to the 9.
                fields.size->selectAll();
                QTest::keyClicks(fields.size, detail::ToQString(choices.fontSize.view()));
            }
        }
        if (choices.act) {
            // act may close or even delete the dialog. The guard turns null on deletion, so the
            // visibility test below never touches a dead object, and a dialog already hidden gets
            // no second accept or reject.
            QPointer<QDialog> guard(&dialog);
            choices.act(detail::CommonDialogFrame(dialog));
            if (!guard || !guard->isVisible())
                return;
        }
        if (action == Accept)
            dialog.accept();
        // A dialog that refuses OK (a file dialog with nothing chosen) is
        // cancelled, so that no test hangs on it.
        if (dialog.isVisible())
            dialog.reject();
    });
}

ScopedCommonDialogCloser::~ScopedCommonDialogCloser() { detail::SetCommonDialogShownHook(std::move(m_previous)); }

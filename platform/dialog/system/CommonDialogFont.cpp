#include "platform/dialog/system/CommonDialogFont.h"
#include "platform/dialog/system/CommonDialogHost.h"
#include "platform/dialog/system/CommonDialogSeam.h"
#include "platform/gdi/system/GdiHandles.h"
#include "platform/gdi/system/GdiInternals.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <cmath>
#include <cstdlib>

namespace detail {

namespace {

// The largest em height the font mapping makes.
constexpr int kMaxEmPixels = 2048;

// Sizes are kept to two decimals, enough for every pixel height at common
// resolutions (8.25 points is 11 pixels at 96 dots per inch).
double RoundSize(double points) { return std::round(points * 100.0) / 100.0; }

QString SizeText(double points) { return QString::number(points, 'g', 6); }

bool ParseSize(const QString& text, double* points) {
    bool ok = false;
    double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !(value >= 1.0))
        return false;
    *points = RoundSize(value);
    return true;
}

// The style of `family` that the font engine itself picked for `wanted`;
// failing that, the closest one by slant, then weight, preferring normal
// width.
QString PickStyle(const QString& family, const QFont& wanted) {
    const QStringList styles = QFontDatabase::styles(family);
    const QString matched = QFontInfo(wanted).styleName();
    if (styles.contains(matched))
        return matched;
    QString best;
    long bestScore = 0;
    for (const QString& style : styles) {
        QFont candidate = QFontDatabase::font(family, style, 12);
        long score = std::labs(long(candidate.weight()) - long(wanted.weight()));
        if (candidate.italic() != wanted.italic())
            score += 10000;
        if (style.contains(QLatin1String("Condensed"), Qt::CaseInsensitive) ||
            style.contains(QLatin1String("Expanded"), Qt::CaseInsensitive))
            score += 1000;
        if (best.isEmpty() || score < bestScore) {
            best = style;
            bestScore = score;
        }
    }
    return best;
}

bool ListHolds(QListView* list, const QString& text) {
    QAbstractItemModel* model = list->model();
    if (!model)
        return false;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == text)
            return true;
    return false;
}

bool ListOfNumbers(QListView* list) {
    QAbstractItemModel* model = list->model();
    if (!model || model->rowCount() == 0)
        return false;
    bool number = true;
    for (int row = 0; row < model->rowCount() && number; ++row)
        model->index(row, 0).data().toString().toInt(&number);
    return number;
}


// Mends two habits of Qt's font dialog while it runs.
//
// Size: the dialog holds it as a whole number of points. An exact size is
// kept beside it: the size field accepts decimals, and the sample (which is
// what the dialog reports as its current font) always has the exact size.
// When the dialog itself rewrites the field with its rounded size (after a
// family or style change) the exact size is kept.
//
// Style: when the family changes and the new family has no style of the
// same name, the dialog takes its first style (Bold Italic, say, for a
// family without "Book"). The style closest in slant and weight to the one
// before is chosen instead.
class FontDialogMender {
public:
    FontDialogMender(QFontDialog& dialog, double points) : m_dialog(dialog), m_points(points) {
        m_fields = FindFontDialogFields(dialog);
        m_sample = dialog.findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
        Remember(dialog.currentFont());
        if (!m_fields.size || !m_sample)
            return;
        QObject::disconnect(m_fields.size, &QLineEdit::textChanged, &m_dialog, nullptr);
        auto* validator = new QDoubleValidator(1.0, 512.0, 2, m_fields.size);
        validator->setLocale(QLocale::c());
        validator->setNotation(QDoubleValidator::StandardNotation);
        m_fields.size->setValidator(validator);
        QObject::connect(m_fields.size, &QLineEdit::textChanged, &m_dialog,
                         [this](const QString& text) { OnSizeText(text); });
        QObject::connect(&m_dialog, &QFontDialog::currentFontChanged, &m_dialog,
                         [this](const QFont& font) { OnFontChanged(font); });
        ShowExactSize();
    }

    double points() const { return m_points; }

private:
    void Remember(const QFont& font) {
        m_family = font.family();
        m_weight = font.weight();
        m_italic = font.italic();
    }

    void OnFontChanged(const QFont& font) {
        if (!m_choosingStyle && m_fields.styles && font.family() != m_family) {
            QFont wanted(font.family());
            wanted.setWeight(QFont::Weight(m_weight));
            wanted.setItalic(m_italic);
            QString style = PickStyle(font.family(), wanted);
            if (!style.isEmpty() && style != font.styleName()) {
                m_choosingStyle = true;
                SelectListItem(m_fields.styles, style);
                m_choosingStyle = false;
            }
        }
        ShowExactSize();
        if (!m_choosingStyle)
            Remember(m_dialog.currentFont());
    }

    void OnSizeText(const QString& text) {
        double value = 0;
        if (!ParseSize(text, &value))
            return;
        bool byUser = m_fields.size->hasFocus() || (m_fields.sizes && m_fields.sizes->hasFocus());
        if (!byUser && value == double(qRound(m_points))) {
            ShowExactSize();  // the dialog restating its rounded size
            return;
        }
        m_points = value;
        // Let the dialog follow with its whole size, so that its size list
        // and its later rewrites of the field stay close to ours.
        QMetaObject::invokeMethod(&m_dialog, "_q_sizeChanged", Q_ARG(QString, QString::number(qRound(value))));
        ShowExactSize();
    }

    void ShowExactSize() {
        if (!m_fields.size || !m_sample)
            return;
        QFont font = m_sample->font();
        if (font.pointSizeF() != m_points) {
            font.setPointSizeF(m_points);
            m_sample->setFont(font);
        }
        double shown = 0;
        if (!ParseSize(m_fields.size->text(), &shown) || shown != m_points) {
            QSignalBlocker block(m_fields.size);
            m_fields.size->setText(SizeText(m_points));
        }
    }

    QFontDialog& m_dialog;
    double m_points;
    FontDialogFields m_fields;
    QLineEdit* m_sample = nullptr;
    QString m_family;  // the font before the latest change
    int m_weight = QFont::Normal;
    bool m_italic = false;
    bool m_choosingStyle = false;
};

// The em height in pixels that a LOGFONT stands for; the font mapping caps
// absurd heights, so anything but a plain negative height goes through it.
int EmPixels(const LOGFONTA& font) {
    if (font.lfHeight < 0 && font.lfHeight >= -kMaxEmPixels)
        return int(-font.lfHeight);
    return QFontInfo(ToQFont(font)).pixelSize();
}

// The point size a LOGFONT stands for. A height made from a whole point
// size (8 points is 11 pixels at 96 dots per inch) gives that size back, so
// that accepting the dialog unchanged does not shrink the font by the
// rounding of its pixels; other heights give their exact size.
double PointsOf(const LOGFONTA& font) {
    const int pixels = EmPixels(font);
    const int dpi = ScreenDpi();
    const double exact = pixels * 72.0 / dpi;
    const int whole = int(std::lround(exact));
    for (int points : {whole, whole - 1, whole + 1}) {
        if (points >= 1 && MulDiv(points, dpi, 72) == pixels)
            return points;
    }
    return std::max(RoundSize(exact), 1.0);
}

}  // namespace

int PointTenthsOf(const LOGFONTA& font) { return int(std::lround(PointsOf(font) * 10.0)); }

LONG HeightFromPointTenths(int tenths) { return -MulDiv(tenths, ScreenDpi(), 720); }

bool SelectListItem(QListView* list, const QString& text) {
    QAbstractItemModel* model = list->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        QModelIndex index = model->index(row, 0);
        if (index.data().toString() == text) {
            list->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

FontDialogFields FindFontDialogFields(QFontDialog& dialog) {
    FontDialogFields fields;
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        if (edit->objectName() == QLatin1String("qt_fontDialog_sampleEdit"))
            continue;
        if (!edit->isReadOnly())
            fields.size = fields.size ? fields.size : edit;
        else if (!fields.family)
            fields.family = edit;
        else if (!fields.style)
            fields.style = edit;
    }
    for (QListView* list : dialog.findChildren<QListView*>()) {
        if (!fields.sizes && ListOfNumbers(list))
            fields.sizes = list;
        else if (!fields.families && fields.family && ListHolds(list, fields.family->text()))
            fields.families = list;
        else if (!fields.styles && fields.style && ListHolds(list, fields.style->text()))
            fields.styles = list;
    }
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        if (!group->findChildren<QCheckBox*>().isEmpty()) {
            fields.effects = group;
            break;
        }
    }
    return fields;
}

bool RunFontDialog(const LOGFONTA* initial, bool showEffects, HWND owner, FontChoice* choice) {
    QFontDialog dialog;
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("Font"));
    FontDialogFields fields = FindFontDialogFields(dialog);
    if (fields.effects && !showEffects) {
        // The sample box takes its height from the row of the effects group
        // (its own size policy is Ignored); without that space it has none
        // and the sample never shows.
        QSizePolicy policy = fields.effects->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        fields.effects->setSizePolicy(policy);
        fields.effects->hide();
    }

    QString initialFamily;
    QString initialStyle;
    double initialPoints = 0;
    if (initial) {
        QFont wanted = ToQFont(*initial);
        initialFamily = QFontInfo(wanted).family();
        initialStyle = PickStyle(initialFamily, wanted);
        initialPoints = PointsOf(*initial);
        QFont shown = QFontDatabase::font(initialFamily, initialStyle, std::max(1, qRound(initialPoints)));
        shown.setStyleName(initialStyle);
        shown.setUnderline(initial->lfUnderline != 0);
        shown.setStrikeOut(initial->lfStrikeOut != 0);
        dialog.setCurrentFont(shown);
    } else {
        initialPoints = RoundSize(std::max(dialog.currentFont().pointSizeF(), 1.0));
    }
    FontDialogMender mender(dialog, initialPoints);

    if (RunCommonDialog(dialog, owner) != QDialog::Accepted)
        return false;

    QFont chosen = dialog.currentFont();
    if (initial && chosen.family() == initialFamily && chosen.styleName() == initialStyle &&
        mender.points() == initialPoints) {
        // Accepted as it was handed in: give back the caller's own record, so
        // that a face the system substitutes keeps its name.
        choice->font = *initial;
        choice->pointSizeTenths = PointTenthsOf(*initial);
    } else {
        choice->pointSizeTenths = qRound(mender.points() * 10.0);
        QFont pixels(chosen);
        pixels.setPixelSize(std::max(1, int(-HeightFromPointTenths(choice->pointSizeTenths))));
        FromQFont(pixels, &choice->font);
        if (!showEffects) {
            choice->font.lfUnderline = initial ? initial->lfUnderline : 0;
            choice->font.lfStrikeOut = initial ? initial->lfStrikeOut : 0;
        }
    }
    if (showEffects) {
        choice->font.lfUnderline = chosen.underline() ? 1 : 0;
        choice->font.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
    }
    return true;
}

}  // namespace detail

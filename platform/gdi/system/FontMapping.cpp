// LOGFONTA <-> QFont. Every font the platform makes comes from ToQFont, so
// that the face substitutions and the text settings that keep widths
// additive apply everywhere.
#include "platform/base/system/Codec.h"
#include "platform/gdi/system/GdiHandles.h"
#include "platform/gdi/system/GdiInternals.h"
#include <QFontDatabase>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace detail {
namespace {

// Faces the program names that fontconfig has no alias for; Liberation Sans
// has the same metrics as the faces these stood in for.
constexpr const char* kSubstitutedFaces[] = {"Arial Unicode MS", "MS Sans Serif"};
constexpr const char* kReplacementFace = "Liberation Sans";

// Sizes past this are of no use on a screen and only cost memory.
constexpr int kMaxPixelSize = 2048;

void InstallSubstitutions() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QString replacement = QString::fromLatin1(kReplacementFace);
    if (!QFontDatabase::hasFamily(replacement))
        replacement = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    for (const char* face : kSubstitutedFaces)
        QFont::insertSubstitution(QString::fromLatin1(face), replacement);
}

void ApplyTextSettings(QFont& font) {
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoSubpixelAntialias));
}

int DefaultPixelSize() { return std::max(1, MulDiv(8, ScreenDpi(), 72)); }

}  // namespace

QFont ToQFont(const LOGFONTA& lf) {
    InstallSubstitutions();
    const std::size_t faceLength = strnlen(lf.lfFaceName, LF_FACESIZE);
    QString face = ToQString(std::string_view(lf.lfFaceName, faceLength));
    if (face.isEmpty())
        face = QString::fromLatin1(kSubstitutedFaces[1]);

    QFont font(face);
    font.setStyleHint(QFont::SansSerif);
    ApplyTextSettings(font);
    font.setWeight(lf.lfWeight <= 0 ? QFont::Normal : QFont::Weight(std::clamp<int>(lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);

    int pixelSize;
    if (lf.lfHeight < 0) {
        pixelSize = lf.lfHeight == LONG(0x80000000) ? kMaxPixelSize : -lf.lfHeight;
    } else if (lf.lfHeight > 0) {
        // A positive height is the cell height, ascent plus descent; scale the
        // em size so that the cell comes out at that height.
        const int cell = std::min<int>(lf.lfHeight, kMaxPixelSize);
        font.setPixelSize(cell);
        const int measured = QFontMetrics(font).height();
        pixelSize = measured > 0 ? int(std::lround(double(cell) * cell / measured)) : cell;
    } else {
        pixelSize = DefaultPixelSize();
    }
    font.setPixelSize(std::clamp(pixelSize, 1, kMaxPixelSize));
    return font;
}

void FromQFont(const QFont& font, LOGFONTA* out) {
    if (!out)
        return;
    *out = LOGFONTA{};
    if (font.pixelSize() > 0)
        out->lfHeight = -font.pixelSize();
    else
        out->lfHeight = -LONG(std::lround(font.pointSizeF() * ScreenDpi() / 72.0));
    out->lfWeight = font.weight() == QFont::Normal ? FW_NORMAL : LONG(font.weight());
    out->lfItalic = font.italic() ? 1 : 0;
    out->lfUnderline = font.underline() ? 1 : 0;
    out->lfStrikeOut = font.strikeOut() ? 1 : 0;
    out->lfCharSet = DEFAULT_CHARSET;
    const std::string face = FromQString(font.family());
    std::memcpy(out->lfFaceName, face.data(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
}

}  // namespace detail

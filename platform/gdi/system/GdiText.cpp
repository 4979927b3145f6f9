// Text measurement and single- and multi-line drawing. A font's advances come
// from one table of 256 entries, and drawing places every glyph at the sum of
// the advances before it, so that what is drawn is exactly as wide as what is
// measured, at any device pixel ratio. Text that holds UTF-8 sequences is
// measured and drawn by GdiTextShaping, to the same rule.
#include "platform/base/Utf8.h"
#include "platform/base/system/Codec.h"
#include "platform/gdi/system/GdiHandles.h"
#include "platform/gdi/system/GdiTextShaping.h"
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace detail {

FixedMetrics& FixedTextMetricsOverride() {
    static FixedMetrics fixed;
    return fixed;
}

const FontMetrics& MetricsOf(HFONT__* font) {
    if (!font->metrics) {
        auto m = std::make_unique<FontMetrics>();
        const QFontMetrics fm(font->font);
        m->raw = QRawFont::fromFont(font->font);
        for (int b = 0; b < 256; ++b) {
            const QChar ch(UnicodeOf(static_cast<unsigned char>(b)));
            m->advance[b] = std::max(0, fm.horizontalAdvance(ch));
            quint32 glyph = 0;
            if (m->raw.isValid()) {
                const QList<quint32> glyphs = m->raw.glyphIndexesForString(QString(ch));
                glyph = glyphs.isEmpty() ? 0 : glyphs.first();
            }
            const char16_t u = ch.unicode();
            const bool control = u < 0x20 || (u >= 0x7F && u < 0xA0);
            // Control characters show the font's own missing-glyph shape; any
            // other character the font lacks is drawn by a fallback font.
            m->glyph[b] = glyph;
            m->drawnByGlyph[b] = m->raw.isValid() && (glyph != 0 || control);
        }
        m->height = fm.height();
        m->ascent = fm.ascent();
        m->lineWidth = std::max(1, fm.lineWidth());
        // Keep one free row between the glyphs and the underline where the
        // descent leaves room for it.
        m->underlineOffset = std::max(1, fm.underlinePos());
        if (m->underlineOffset + m->lineWidth > fm.descent())
            m->underlineOffset = std::max(0, fm.descent() - m->lineWidth);
        font->metrics = std::move(m);
    }
    return *font->metrics;
}

const FontMetrics& MetricsOf(const HDC__* dc) { return MetricsOf(FontOrDefault(dc->state)); }

namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The painter kept open on a memory context's bitmap, and the glyph arrays
// that every line reuses. Made once and never destroyed: the painter is
// closed with the contexts and bitmaps, and at the latest with the stock
// objects, before the toolkit goes.
struct TextPainter {
    QPainter painter;
    const HDC__* dc = nullptr;
    const HBITMAP__* bitmap = nullptr;
    const QImage* image = nullptr;
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
};

TextPainter& Text() {
    static TextPainter* text = new TextPainter;
    return *text;
}

}  // namespace

void EndTextPainter() {
    TextPainter& t = Text();
    if (t.painter.isActive())
        t.painter.end();
    t.dc = nullptr;
    t.bitmap = nullptr;
    t.image = nullptr;
}

void EndTextPainterOn(const QImage* image) {
    if (image && Text().image == image)
        EndTextPainter();
}

void EndTextPainterFor(const HDC__* dc) {
    if (dc && Text().dc == dc)
        EndTextPainter();
}

void EndTextPainterForBitmap(const HBITMAP__* bitmap) {
    if (bitmap && Text().bitmap == bitmap)
        EndTextPainter();
}

namespace {

// The kept painter for a memory context, opened on its bitmap if it is not
// open there already.
QPainter& MemoryPainter(HDC__* dc, QImage* target) {
    TextPainter& t = Text();
    if (t.painter.isActive() && t.dc == dc && t.bitmap == dc->state.bitmap && t.image == target)
        return t.painter;
    EndTextPainter();
    t.painter.begin(target);
    t.dc = dc;
    t.bitmap = dc->state.bitmap;
    t.image = target;
    return t.painter;
}

// One line to draw: its characters and which of them are underlined.
struct TextLine {
    std::string chars;
    std::vector<int> underlined;
};

// Per byte of a text, the advance it adds (0 inside a cluster); empty for a
// text without UTF-8 sequences, whose bytes take the table's advances.
std::vector<int> AdvancesOf(HFONT__* font, std::string_view text) {
    std::vector<int> advances;
    if (!HasUtf8Sequences(text.data(), text.size()))
        return advances;
    advances.resize(text.size());
    ClusterAdvances(font, text, advances.data());
    return advances;
}

int LineWidth(const FontMetrics& m, const std::string& chars, const std::vector<int>& advances) {
    long long width = 0;
    if (!advances.empty()) {
        for (int a : advances)
            width += std::max(a, 0);
    } else {
        for (unsigned char c : chars)
            width += m.advance[c];
    }
    return int(std::min<long long>(width, INT_MAX));
}

// A single & is dropped and underlines the character after it; && is one &.
TextLine ApplyPrefix(std::string_view text, bool prefix) {
    TextLine line;
    line.chars.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (prefix && text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                line.chars += '&';
                ++i;
            } else if (i + 1 < text.size()) {
                line.underlined.push_back(int(line.chars.size()));
            }
            continue;
        }
        line.chars += text[i];
    }
    return line;
}

// Lines of a multi-line text: CR, LF and CR LF end a line; with word breaks,
// a line also ends at the last blank before it would pass `width`.
std::vector<TextLine> SplitLines(std::string_view text, UINT format, int width, HFONT__* font, const FontMetrics& m) {
    const bool prefix = !(format & DT_NOPREFIX);
    std::vector<TextLine> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back(ApplyPrefix(text, prefix));
        return lines;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        TextLine whole = ApplyPrefix(text.substr(start, end - start), prefix);
        if (!(format & DT_WORDBREAK)) {
            lines.push_back(std::move(whole));
        } else {
            // Greedy filling; a word wider than the line stays whole.
            const std::vector<int> advances = AdvancesOf(font, whole.chars);
            std::size_t lineStart = 0;
            while (true) {
                long long w = 0;
                std::size_t i = lineStart, lastBreak = std::string::npos;
                for (; i < whole.chars.size(); ++i) {
                    w += advances.empty() ? m.advance[static_cast<unsigned char>(whole.chars[i])] : std::max(advances[i], 0);
                    if (whole.chars[i] == ' ' && (advances.empty() || i + 1 >= whole.chars.size() || advances[i + 1] != kClusterContinues))
                        lastBreak = i;
                    else if (w > width && lastBreak != std::string::npos)
                        break;
                }
                const std::size_t lineEnd = i < whole.chars.size() ? lastBreak + 1 : i;
                TextLine part;
                part.chars = whole.chars.substr(lineStart, lineEnd - lineStart);
                while (!part.chars.empty() && part.chars.back() == ' ' && lineEnd < whole.chars.size())
                    part.chars.pop_back();
                for (int u : whole.underlined) {
                    if (std::size_t(u) >= lineStart && std::size_t(u) < lineStart + part.chars.size())
                        part.underlined.push_back(u - int(lineStart));
                }
                lines.push_back(std::move(part));
                if (lineEnd >= whole.chars.size())
                    break;
                lineStart = lineEnd;
            }
        }
        if (end >= text.size())
            break;
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

// The underline of each character a '&' marked, as wide as its advance.
template <class AdvanceAt>
void DrawUnderlines(QPainter& painter, const FontMetrics& m, const TextLine& line, int x, int baseline, const DCState& state,
                    AdvanceAt advanceAt) {
    if (line.underlined.empty())
        return;
    std::vector<int> starts(line.chars.size() + 1, 0);
    long long run = x;
    for (std::size_t i = 0; i < line.chars.size(); ++i) {
        starts[i] = int(std::clamp<long long>(run, INT_MIN / 2, INT_MAX / 2));
        run += advanceAt(i);
    }
    for (int u : line.underlined) {
        painter.fillRect(QRect(starts[std::size_t(u)], baseline + m.underlineOffset, advanceAt(std::size_t(u)), m.lineWidth),
                         ToQColor(state.textColour));
    }
}

void DrawLine(QPainter& painter, HFONT__* font, const FontMetrics& m, const TextLine& line, int x, int top,
              const QRect& clip, const DCState& state) {
    const std::vector<int> advances = AdvancesOf(font, line.chars);
    const int width = LineWidth(m, line.chars, advances);
    if (state.backMode == OPAQUE)
        painter.fillRect(QRect(x, top, width, m.height), ToQColor(state.backColour));
    const int baseline = top + m.ascent;
    // Glyphs may reach a little beyond their advance; one line height of
    // slack on either side keeps such overhangs while skipping what is far
    // outside the clip.
    const long long visibleLeft = (long long)clip.left() - m.height;
    const long long visibleRight = (long long)clip.right() + 1 + m.height;
    auto advanceAt = [&](std::size_t i) {
        return advances.empty() ? m.advance[static_cast<unsigned char>(line.chars[i])] : std::max(advances[i], 0);
    };
    painter.setPen(ToQColor(state.textColour));
    if (!advances.empty()) {
        DrawShapedLine(painter, font, line.chars, advances.data(), x, baseline, visibleLeft, visibleRight);
        DrawUnderlines(painter, m, line, x, baseline, state, advanceAt);
        return;
    }

    std::vector<quint32>& glyphs = Text().glyphs;
    std::vector<QPointF>& positions = Text().positions;
    glyphs.clear();
    positions.clear();
    std::vector<std::pair<long long, QChar>> fallback;
    long long pen = x;
    for (unsigned char c : line.chars) {
        const int advance = m.advance[c];
        if (pen + advance >= visibleLeft && pen <= visibleRight) {
            if (m.drawnByGlyph[c]) {
                glyphs.push_back(m.glyph[c]);
                positions.push_back(QPointF(qreal(pen), qreal(baseline)));
            } else {
                fallback.emplace_back(pen, QChar(UnicodeOf(c)));
            }
        }
        pen += advance;
        if (pen > visibleRight)
            break;
    }
    if (!glyphs.empty()) {
        QGlyphRun run;
        run.setRawFont(m.raw);
        run.setRawData(glyphs.data(), positions.data(), int(glyphs.size()));
        run.setUnderline(font->font.underline());
        run.setStrikeOut(font->font.strikeOut());
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    if (!fallback.empty()) {
        painter.setFont(font->font);
        for (const auto& [at, ch] : fallback)
            painter.drawText(QPointF(qreal(at), qreal(baseline)), QString(ch));
    }
    DrawUnderlines(painter, m, line, x, baseline, state, advanceAt);
}

}  // namespace

int DrawTextImpl(HDC__* dc, std::string_view text, RECT r, UINT format) {
    HFONT__* font = FontOrDefault(dc->state);
    const FontMetrics& m = MetricsOf(font);
    const int width = r.right - r.left;
    const std::vector<TextLine> lines = SplitLines(text, format, width, font, m);
    const int total = int(std::min<long long>((long long)lines.size() * m.height, INT_MAX));

    QImage* target = dc->target();
    const bool clipped = !(format & DT_NOCLIP);
    if (clipped && IsRectEmpty(&r))
        return 0;
    if (!target)
        return total;

    const qreal dpr = target->devicePixelRatio();
    const QRect bounds(0, 0, int(target->width() / dpr), int(target->height() / dpr));
    QRect clip = clipped ? bounds.intersected(QRect(r.left, r.top, width, r.bottom - r.top)) : bounds;
    QRegion region;
    if (dc->clipped) {
        region = dc->clip.intersected(clip);
        clip = region.boundingRect();
    }
    if (clip.isEmpty())
        return total;

    int top = r.top;
    if (format & DT_SINGLELINE) {
        // The spare height is split with integer division, so an odd spare
        // row goes below the text.
        if (format & DT_VCENTER)
            top = r.top + (r.bottom - r.top - m.height) / 2;
        else if (format & DT_BOTTOM)
            top = r.bottom - m.height;
    }

    // A memory context keeps its painter between calls; other surfaces (a
    // window's backing image, a menu's) are changed by their owners as well,
    // so they get a painter for this call alone.
    std::optional<QPainter> own;
    QPainter* painter = nullptr;
    if (dc->kind == DCKind::Memory) {
        painter = &MemoryPainter(dc, target);
    } else {
        EndTextPainterOn(target);
        painter = &own.emplace(target);
    }
    if (dc->clipped && region.rectCount() > 1)
        painter->setClipRegion(region);
    else
        painter->setClipRect(clip);
    // As glyphs reach beyond their advance, they reach a little below the
    // font's height at some pixel densities: a line is skipped only when it
    // is a line height clear of the clip, so that a paint clipped to part of
    // a line gives its pixels what a paint of the whole line does.
    for (const TextLine& line : lines) {
        if (top >= clip.bottom() + 1 + m.height)
            break;
        if (top + 2 * m.height > clip.top()) {
            int x = r.left;
            if (format & (DT_CENTER | DT_RIGHT)) {
                const int lineWidth = LineWidth(m, line.chars, AdvancesOf(font, line.chars));
                x = (format & DT_CENTER) ? r.left + (width - lineWidth) / 2 : r.right - lineWidth;
            }
            DrawLine(*painter, font, m, line, x, top, clip, dc->state);
        }
        top += m.height;
    }
    return total;
}

}  // namespace detail

using namespace detail;

BOOL GetTextExtentPoint32A(HDC handle, LPCSTR text, int length, LPSIZE size) {
    HDC__* dc = LiveDC(handle);
    if (!dc || !size || length < 0 || (!text && length > 0))
        return FALSE;
    const FixedMetrics& fixed = FixedTextMetricsOverride();
    if (fixed.active) {
        // Every character, a grapheme cluster of a text with UTF-8
        // sequences, measures the same.
        long long count = length;
        if (HasUtf8Sequences(text, std::size_t(length))) {
            std::vector<int> advances(static_cast<std::size_t>(length));
            ClusterAdvances(FontOrDefault(dc->state), std::string_view(text, std::size_t(length)), advances.data());
            count = std::count_if(advances.begin(), advances.end(), [](int a) { return a != kClusterContinues; });
        }
        size->cx = LONG(std::min<long long>((long long)fixed.charWidth * count, INT_MAX));
        size->cy = fixed.lineHeight;
        return TRUE;
    }
    const FontMetrics& m = MetricsOf(dc);
    long long width = 0;
    if (HasUtf8Sequences(text, std::size_t(length))) {
        width = TextWidth(FontOrDefault(dc->state), std::string_view(text, std::size_t(length)));
    } else {
        for (int i = 0; i < length; ++i)
            width += m.advance[static_cast<unsigned char>(text[i])];
    }
    size->cx = LONG(std::min<long long>(width, INT_MAX));
    size->cy = m.height;
    return TRUE;
}

BOOL GetTextClusterAdvancesA(HDC handle, LPCSTR text, int length, LPINT advances) {
    HDC__* dc = LiveDC(handle);
    if (!dc || length < 0 || (length > 0 && (!text || !advances)))
        return FALSE;
    const std::string_view bytes(text ? text : "", std::size_t(length));
    ClusterAdvances(FontOrDefault(dc->state), bytes, advances);
    const FixedMetrics& fixed = FixedTextMetricsOverride();
    if (fixed.active) {
        for (int i = 0; i < length; ++i)
            if (advances[i] != kClusterContinues) advances[i] = fixed.charWidth;
    }
    return TRUE;
}

int GetTextClusterRunsA(HDC handle, LPCSTR text, int length, LPINT starts, long long* widths) {
    HDC__* dc = LiveDC(handle);
    if (!dc || length < 0 || !starts || !widths || (length > 0 && !text))
        return -1;
    const int count = ClusterRuns(FontOrDefault(dc->state), std::string_view(text ? text : "", std::size_t(length)), starts, widths);
    const FixedMetrics& fixed = FixedTextMetricsOverride();
    if (fixed.active) {
        for (int k = 0; k <= count; ++k)
            widths[k] = (long long)fixed.charWidth * k;
    }
    return count;
}

int GetTextWordRunsA(HDC handle, LPCSTR text, int length, LPINT starts, long long* widths) {
    HDC__* dc = LiveDC(handle);
    if (!dc || length < 0 || !starts || !widths || (length > 0 && !text))
        return -1;
    const FixedMetrics& fixed = FixedTextMetricsOverride();
    return WordRuns(FontOrDefault(dc->state), std::string_view(text ? text : "", std::size_t(length)), starts, widths,
                    fixed.active ? fixed.charWidth : -1);
}

int GetTextEvenAdvanceA(HDC handle, LPCSTR text, int length, LPINT count) {
    HDC__* dc = LiveDC(handle);
    if (!dc || length < 0 || !count || (length > 0 && !text))
        return 0;
    const int advance = EvenAdvance(FontOrDefault(dc->state), std::string_view(text ? text : "", std::size_t(length)), count);
    const FixedMetrics& fixed = FixedTextMetricsOverride();
    return advance > 0 && fixed.active ? fixed.charWidth : advance;
}

BOOL GetCharWidth32A(HDC handle, UINT first, UINT last, LPINT widths) {
    HDC__* dc = LiveDC(handle);
    if (!dc || !widths || first > last || last > 255)
        return FALSE;
    const FixedMetrics& fixed = FixedTextMetricsOverride();
    const FontMetrics* m = fixed.active ? nullptr : &MetricsOf(dc);
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = m ? m->advance[c] : fixed.charWidth;
    return TRUE;
}

int DrawTextA(HDC handle, LPCSTR text, int length, LPRECT rect, UINT format) {
    HDC__* dc = LiveDC(handle);
    if (!dc || !rect)
        return 0;
    if (!text)
        length = 0;
    else if (length < 0)
        length = int(std::strlen(text));
    return DrawTextImpl(dc, std::string_view(text ? text : "", std::size_t(length)), *rect, format);
}

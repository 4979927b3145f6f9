#pragma once
// Drawing-surface records, constants and free functions. Units are device
// pixels of the platform's logical coordinate space; colours are COLORREF.

#include "platform/base/WinTypes.h"

#define LF_FACESIZE 32

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTA LOGFONT;
typedef LOGFONTA* LPLOGFONT;

// The 24-byte bitmap description that GetObjectA fills.
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
static_assert(sizeof(void*) != 8 || sizeof(BITMAP) == 32, "BITMAP layout");

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FF_DONTCARE = 0;

constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr DWORD SRCCOPY = 0x00CC0020;

// What colour functions return for a context that has no such colour.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_NOPREFIX = 0x800;

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;

// Device contexts. GetDC(nullptr) is the screen: it measures at the screen's
// logical resolution and has nothing to draw on. A context starts with black
// text on an OPAQUE white background and the default font, an 8-point sans
// ("MS Sans Serif", drawn as Liberation Sans); a memory context starts with a
// stock 1 x 1 bitmap and draws nothing until a bitmap is selected.
// SelectObject returns the object it replaced (the stock one at first).
// Deleting an object that a context still has selected is allowed: the
// context falls back to its default.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
// The colour behind text drawn in OPAQUE mode (the default mode; white).
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);

// Fonts and bitmaps.
HFONT CreateFontIndirectA(const LOGFONTA* description);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Reads a Windows bitmap file. Anything else, a damaged file, or a bitmap
// above the allocation limit gives nullptr.
HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int cx, int cy, UINT flags);
BOOL DeleteObject(HGDIOBJ object);
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);

// Text, in UTF-8; a byte outside any UTF-8 sequence is its Windows-1252
// character. The extent of a string is the sum of its characters' advances;
// GetCharWidth32A gives the advances of the bytes read alone. A word that
// needs shaping (joined or right-to-left scripts, combining marks, emoji
// sequences) is measured whole, and its width is shared among its grapheme
// clusters.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size);
// Per byte of the text: the advance of the grapheme cluster that starts at it
// (a character with its marks, an emoji sequence, a byte read alone), or
// kClusterContinues for a byte inside a cluster. The advances add up to the
// text's extent.
constexpr int kClusterContinues = -1;
BOOL GetTextClusterAdvancesA(HDC dc, LPCSTR text, int length, LPINT advances);
// The same clusters by their running widths, one entry per cluster rather
// than per byte: starts[k] is the first byte of cluster k and widths[k] the
// width of the text before it; starts[count] is the length and widths[count]
// the extent. Both hold length + 1 entries. Returns the count, or -1.
int GetTextClusterRunsA(HDC dc, LPCSTR text, int length, LPINT starts, long long* widths);
// The same text by its words, one entry per word rather than per cluster:
// each blank a line may break after (no mark rides on it) is an entry, and
// so is everything between two such blanks; widths[k] is the width before
// entry k, the sum of the clusters' advances. A word is measured once per
// font and then found by its bytes. Returns the count, or -1.
int GetTextWordRunsA(HDC dc, LPCSTR text, int length, LPINT starts, long long* widths);
// When the text's clusters all have the same advance and the same number of
// bytes and none is a blank, as in a text in Chinese without other letters,
// the advance (> 0), with the number of clusters in *count; otherwise 0,
// also for some texts that are so. Quicker than either call above.
int GetTextEvenAdvanceA(HDC dc, LPCSTR text, int length, LPINT count);
BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, LPINT widths);
int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);

// Pixels.
BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, int cx1, int cy1, DWORD rop);
COLORREF GetPixel(HDC dc, int x, int y);
// The dotted focus rectangle: every other pixel of the rectangle's outline
// inverted, so that drawing it twice takes it away.
BOOL DrawFocusRect(HDC dc, const RECT* rect);

// Clipping. A context draws only inside its clip region, which starts as the
// whole surface (a paint's context starts with the update region); fills,
// copies, text and the focus rectangle all keep to it. SaveDC and RestoreDC
// leave it as it is. Both give the kind of region left, or ERROR.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// The smallest rectangle around the clip region; the surface for a context
// that is not clipped.
int GetClipBox(HDC dc, LPRECT rect);

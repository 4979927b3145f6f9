#pragma once
// Icons and the module that holds the program's resources.
//
// A program registers its icons as data when it starts (AfxRegisterIcon) and
// loads them by id with LoadIconA, as it would load them from its resources.
// Each icon holds one or more square images of 16 colours (4 bits per pixel)
// with a transparency mask. The images are written as character-grid art:
// one string per row, one character per pixel, where each character names a
// colour of the classic 16-colour palette (ICON_PALETTE_KEY) and '.' is a
// transparent pixel.

#include "platform/base/WinTypes.h"

// Resource type of an icon group (all the images of one icon).
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)

// The classic 16-colour palette, by index.
inline constexpr COLORREF ICON_PALETTE[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

// The art character of each palette index: k black, m maroon, g green,
// o olive, n navy, p purple, t teal, s silver, d dark grey, R red, G lime,
// Y yellow, B blue, M magenta, C cyan, W white.
inline constexpr char ICON_PALETTE_KEY[] = "kmgonptsdRGYBMCW";
inline constexpr char ICON_TRANSPARENT = '.';

// One image of an icon: `height` strings of `width` art characters each.
struct ICONIMAGEART {
    int width;
    int height;
    const char* const* rows;
};

// Registers (or replaces) icon `id` with `count` images. The art is checked
// and copied; FALSE, and nothing registered, when an image is empty or larger
// than 256 pixels, a row has the wrong length, or a character is neither a
// palette character nor '.'. Handles loaded before a replacement stay valid
// and keep the old images.
BOOL AfxRegisterIcon(UINT id, const ICONIMAGEART* images, int count);

// The module handle of the program, which holds all its resources.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// The module that holds resource `name` of `type`: always the program's.
HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);

// Loads icon `name` (MAKEINTRESOURCE(id), or "#id") of the program. Icons are
// shared: every load of an id gives the same handle, which lives until the
// program ends and is never destroyed by its users. nullptr when there is no
// such icon. (Also declared with the window services.)
HICON LoadIconA(HINSTANCE module, LPCSTR name);

// Draws the icon's image of SM_CXICON by SM_CYICON pixels (the nearest size,
// scaled, when it has none) at x, y; transparent pixels leave the surface as
// it was. FALSE when the context or the icon is null.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// What an icon holds, for those who look inside.
struct ICONIMAGEINFO {
    int width;
    int height;
    int bitsPerPixel;
};
int AfxGetIconImageCount(HICON icon);
BOOL AfxGetIconImageInfo(HICON icon, int image, ICONIMAGEINFO* info);
// The palette index of one pixel of one image, or -1 where the mask makes it
// transparent; -2 when the icon, image or pixel does not exist.
int AfxGetIconPixel(HICON icon, int image, int x, int y);

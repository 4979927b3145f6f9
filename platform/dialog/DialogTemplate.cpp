/*
 * Keeps the program's dialog templates in one map from id to an owned copy. Registration builds
 * the whole copy first and stores it only when every item has passed, so a refused record leaves
 * the template already held under that id in place. Lookups hand out copies, which later
 * registrations do not change.
 */
#include "platform/dialog/DialogTemplate.h"

#include "platform/base/Messages.h"

#include <map>
#include <string>

namespace {

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

// Changes ASCII letters only, whatever the locale: 'b' becomes 'B', while accented Windows-1252
// bytes stay as they are.
std::string Upper(std::string s) {
    for (char& ch : s) {
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
    }
    return s;
}

// The map is built on first use, so it is ready even for a call made while static objects are
// being initialised.
std::map<UINT, CDialogTemplate>& Templates() {
    static std::map<UINT, CDialogTemplate> templates;
    return templates;
}

}  // namespace

BOOL AfxRegisterDialogTemplate(UINT id, const DLGTEMPLATEDATA* data) {
    if (data == nullptr || data->itemCount < 0 || (data->items == nullptr && data->itemCount != 0))
        return FALSE;
    CDialogTemplate copy;
    copy.caption = Text(data->caption);
    copy.x = data->x;
    copy.y = data->y;
    copy.cx = data->cx;
    copy.cy = data->cy;
    copy.style = data->style;
    copy.exStyle = data->exStyle;
    // The font fields are taken together or not at all; otherwise weight, italic and charSet keep
    // the defaults of CDialogTemplate.
    if ((data->style & DS_SETFONT) != 0 && data->fontFace != nullptr && data->fontFace[0] != '\0') {
        copy.fontFace = data->fontFace;
        copy.pointSize = data->pointSize;
        copy.weight = data->weight;
        copy.italic = data->italic;
        copy.charSet = data->charSet;
    } else {
        copy.fontFace = "MS Sans Serif";
        copy.pointSize = 8;
    }
    copy.items.reserve(std::size_t(data->itemCount));
    for (int i = 0; i < data->itemCount; ++i) {
        const DLGITEMTEMPLATEDATA& src = data->items[i];
        CDialogTemplateItem item;
        item.id = src.id;
        // A class given by number is not a pointer to text, so it must be caught before Upper
        // reads it.
        if (src.className && IS_INTRESOURCE(src.className)) return FALSE;
        item.className = src.className ? Upper(src.className) : std::string("STATIC");
        // An icon named by number (MAKEINTRESOURCE) is kept as "#number".
        if (src.text && IS_INTRESOURCE(src.text))
            item.text = "#" + std::to_string(LOWORD(src.text));
        else
            item.text = Text(src.text);
        item.x = src.x;
        item.y = src.y;
        item.cx = src.cx;
        item.cy = src.cy;
        item.style = src.style;
        item.exStyle = src.exStyle;
        copy.items.push_back(std::move(item));
    }
    Templates()[id] = std::move(copy);
    return TRUE;
}

BOOL AfxIsDialogTemplateRegistered(UINT id) {
    return Templates().count(id) ? TRUE : FALSE;
}

BOOL AfxGetDialogTemplate(UINT id, CDialogTemplate* out) {
    auto it = Templates().find(id);
    if (it == Templates().end())
        return FALSE;
    // A null `out` turns the call into a plain test for existence.
    if (out)
        *out = it->second;
    return TRUE;
}

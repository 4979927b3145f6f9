#include "platform/access/Access.h"

CString AccessShownText(const CString& text) {
    // As drawn text treats it: a single '&' is dropped, "&&" shows one '&'.
    const char* chars = text.GetString();
    const int length = text.GetLength();
    CString shown;
    for (int i = 0; i < length; ++i) {
        if (chars[i] == '&') {
            if (i + 1 < length && chars[i + 1] == '&') {
                shown += '&';
                ++i;
            }
            continue;
        }
        shown += chars[i];
    }
    return shown;
}

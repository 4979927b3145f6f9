#include "platform/dialog/Edit.h"

#include "platform/dialog/system/DialogManager.h"

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    detail::EnsureDialogClasses();
    return CreateEx(0, "EDIT", "", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->GetSafeHwnd() : nullptr, id);
}

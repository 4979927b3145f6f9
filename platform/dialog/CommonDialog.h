#pragma once
// Base of the file, colour and font dialogs. Each runs modally over its
// owner's top-level window and answers IDOK or IDCANCEL.

#include "platform/base/Messages.h"

class CWnd;

class CCommonDialog {
public:
    explicit CCommonDialog(CWnd* pParentWnd) : m_pParentWnd(pParentWnd) {}
    CCommonDialog(const CCommonDialog&) = delete;
    CCommonDialog& operator=(const CCommonDialog&) = delete;
    virtual ~CCommonDialog() = default;

    virtual INT_PTR DoModal() = 0;

    CWnd* m_pParentWnd;  // the owner, or nullptr for the active window

protected:
    HWND ParentHandle() const;
};

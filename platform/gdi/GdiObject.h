#pragma once
#include "platform/base/WinTypes.h"

// Owner of one drawing object handle (font or bitmap). Destroying the
// wrapper deletes the object it holds.
class CGdiObject {
public:
    HGDIOBJ m_hObject = nullptr;

    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    // The wrapper of a handle: the object it is attached to, or a temporary
    // wrapper that lives as long as the handle.
    static CGdiObject* FromHandle(HGDIOBJ object);
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    int GetObject(int size, LPVOID buffer) const;

protected:
    // FromHandle with the temporary wrapper, when one is needed, made by
    // `make`.
    static CGdiObject* FromHandleMade(HGDIOBJ object, CGdiObject* (*make)());
    // Attaches an object just created for this wrapper; one that cannot be
    // attached is deleted again, so that nothing is left without an owner.
    BOOL AttachCreated(HGDIOBJ object);
};

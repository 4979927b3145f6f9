#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/system/GdiHandles.h"

using namespace detail;

CGdiObject::~CGdiObject() {
    // Only the wrapper the object is attached to deletes it; a temporary
    // wrapper is released by its handle.
    if (!m_hObject)
        return;
    GdiObjectBase* object = LiveObject(m_hObject);
    if (object && object->permanent == this)
        DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
    GdiObjectBase* object = LiveObject(handle);
    if (!object)
        return nullptr;
    if (object->permanent)
        return object->permanent;
    if (!object->temporary) {
        CGdiObject* wrapper;
        if (object->kind == GdiKind::Font)
            wrapper = new CFont;
        else
            wrapper = new CBitmap;
        wrapper->m_hObject = handle;
        object->temporary.reset(wrapper);
    }
    return object->temporary.get();
}

BOOL CGdiObject::Attach(HGDIOBJ handle) {
    GdiObjectBase* object = LiveObject(handle);
    if (!object || m_hObject || (object->permanent && object->permanent != this))
        return FALSE;
    object->permanent = this;
    m_hObject = handle;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ handle = m_hObject;
    if (GdiObjectBase* object = LiveObject(handle)) {
        if (object->permanent == this)
            object->permanent = nullptr;
    }
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    // Nothing of this wrapper is touched after the call: deleting the object
    // also deletes its temporary wrapper, which may be this one.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, LPVOID buffer) const { return ::GetObjectA(m_hObject, size, buffer); }

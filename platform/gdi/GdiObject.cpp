#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/system/GdiLifetime.h"
#include "platform/base/HandleMap.h"

#include <memory>

namespace {

void Released(const void* handle);

HandleMap<const void*, CGdiObject>& Map() {
    return HandleMap<const void*, CGdiObject>::Get([] { detail::SetGdiObjectReleasedListener(&Released); });
}

void Released(const void* handle) {
    auto wrappers = Map().Take(handle);
    for (CGdiObject* object : {wrappers.attached, wrappers.temporary.get()})
        if (object)
            object->m_hObject = nullptr;
}

}  // namespace

CGdiObject::~CGdiObject() {
    // Only the wrapper the object is attached to deletes it; a temporary
    // wrapper is released by its handle.
    if (!m_hObject || !detail::IsLiveGdiObject(m_hObject))
        return;
    if (Map().Attached(m_hObject) == this)
        DeleteObject();
}

CGdiObject* CGdiObject::FromHandleMade(HGDIOBJ handle, CGdiObject* (*make)()) {
    if (!detail::IsLiveGdiObject(handle))
        return nullptr;
    return Map().FromHandle(handle, [handle, make] {
        std::unique_ptr<CGdiObject> wrapper(make());
        wrapper->m_hObject = handle;
        return wrapper;
    });
}

BOOL CGdiObject::Attach(HGDIOBJ handle) {
    if (!detail::IsLiveGdiObject(handle) || m_hObject)
        return FALSE;
    if (!Map().Attach(handle, this))
        return FALSE;
    m_hObject = handle;
    return TRUE;
}

BOOL CGdiObject::AttachCreated(HGDIOBJ handle) {
    if (!handle)
        return FALSE;
    if (!Attach(handle)) {
        ::DeleteObject(handle);
        return FALSE;
    }
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ handle = m_hObject;
    if (handle)
        Map().Detach(handle, this);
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

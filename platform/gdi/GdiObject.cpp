#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/system/GdiLifetime.h"

#include <memory>
#include <unordered_map>

namespace {

// The wrappers of each handle: the object attached to it and the temporary
// wrapper FromHandle made, which lives as long as the handle.
struct Wrappers {
    CGdiObject* permanent = nullptr;
    std::unique_ptr<CGdiObject> temporary;
};

void Released(const void* handle);

// Never destroyed: handles are still released while the program ends.
std::unordered_map<const void*, Wrappers>& Map() {
    static auto* map = [] {
        detail::SetGdiObjectReleasedListener(&Released);
        return new std::unordered_map<const void*, Wrappers>;
    }();
    return *map;
}

void Released(const void* handle) {
    auto& map = Map();
    auto it = map.find(handle);
    if (it == map.end())
        return;
    Wrappers wrappers = std::move(it->second);
    map.erase(it);
    if (wrappers.permanent)
        wrappers.permanent->m_hObject = nullptr;
    if (wrappers.temporary)
        wrappers.temporary->m_hObject = nullptr;
}

}  // namespace

CGdiObject::~CGdiObject() {
    // Only the wrapper the object is attached to deletes it; a temporary
    // wrapper is released by its handle.
    if (!m_hObject || !detail::IsLiveGdiObject(m_hObject))
        return;
    auto it = Map().find(m_hObject);
    if (it != Map().end() && it->second.permanent == this)
        DeleteObject();
}

CGdiObject* CGdiObject::FromHandleMade(HGDIOBJ handle, CGdiObject* (*make)()) {
    if (!detail::IsLiveGdiObject(handle))
        return nullptr;
    Wrappers& wrappers = Map()[handle];
    if (wrappers.permanent)
        return wrappers.permanent;
    if (!wrappers.temporary) {
        CGdiObject* wrapper = make();
        wrapper->m_hObject = handle;
        wrappers.temporary.reset(wrapper);
    }
    return wrappers.temporary.get();
}

BOOL CGdiObject::Attach(HGDIOBJ handle) {
    if (!detail::IsLiveGdiObject(handle) || m_hObject)
        return FALSE;
    Wrappers& wrappers = Map()[handle];
    if (wrappers.permanent && wrappers.permanent != this)
        return FALSE;
    wrappers.permanent = this;
    m_hObject = handle;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ handle = m_hObject;
    if (handle) {
        auto it = Map().find(handle);
        if (it != Map().end() && it->second.permanent == this)
            it->second.permanent = nullptr;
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

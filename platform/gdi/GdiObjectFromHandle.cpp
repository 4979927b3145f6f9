// The temporary wrapper of a handle is of the handle's own kind, so this is
// the one member of CGdiObject that knows every kind of drawing object.
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/system/GdiLifetime.h"

namespace {

CGdiObject* MakeFont() { return new CFont; }
CGdiObject* MakeBitmap() { return new CBitmap; }

}  // namespace

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
    bool font = false;
    if (!detail::IsLiveGdiObject(handle, &font))
        return nullptr;
    return FromHandleMade(handle, font ? &MakeFont : &MakeBitmap);
}

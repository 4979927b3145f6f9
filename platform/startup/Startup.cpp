#include "platform/startup/Startup.h"

#include "platform/access/Access.h"
#include "platform/dialog/system/DialogManager.h"
#include "platform/frame/FrameInstall.h"

void InstallPlatformServices() {
    InstallPlatformFrame();
    detail::EnsureDialogClasses();
    // Before any widget exists: the toolkit keeps the description its own
    // factory would make for a widget shown earlier.
    AccessInstall();
}

#include "platform/startup/Startup.h"

#include "platform/dialog/system/DialogManager.h"
#include "platform/frame/FrameInstall.h"

void InstallPlatformServices() {
    InstallPlatformFrame();
    detail::EnsureDialogClasses();
}

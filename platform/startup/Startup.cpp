#include "platform/startup/Startup.h"

#include "platform/frame/FrameInstall.h"

void InstallPlatformServices() {
    InstallPlatformFrame();
}

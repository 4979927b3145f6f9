#include "platform/testing/ToolMain.h"

#include "platform/startup/Startup.h"

#include <QApplication>
#include <cstdlib>

int RunTool(int argc, char** argv, int (*body)(int argc, char** argv)) {
    // These programs never show a window, so they need no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InstallPlatformServices();
    return body(argc, argv);
}

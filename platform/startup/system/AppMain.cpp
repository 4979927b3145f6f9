// The program's entry point. It brings up the toolkit, puts the platform's
// services together, installs the font substitutions, and runs the application object's InitInstance; a program
// whose InitInstance returns FALSE (one that runs a modal dialog) ends there
// with exit code 0.
//
// Without a display (neither DISPLAY nor WAYLAND_DISPLAY nor QT_QPA_PLATFORM
// set) the program says so, renders offscreen, saves a picture of the first
// window it shows and closes that window. `--screenshot PATH` does the same
// with a display and names the file (default ./wickmere-screenshot.png).

#include "platform/app/WinApp.h"
#include "platform/startup/Startup.h"
#include "platform/startup/system/AppScreenshot.h"

#include <QApplication>
#include <QFont>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
    bool screenshot = false;
    std::string screenshotPath = "wickmere-screenshot.png";
    bool help = false;
    std::string error;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--screenshot") == 0) {
            if (i + 1 >= argc) {
                options.error = "--screenshot needs a file name";
                return options;
            }
            options.screenshot = true;
            options.screenshotPath = argv[++i];
        } else if (std::strncmp(arg, "--screenshot=", 13) == 0) {
            options.screenshot = true;
            options.screenshotPath = arg + 13;
            if (options.screenshotPath.empty()) {
                options.error = "--screenshot needs a file name";
                return options;
            }
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            options.help = true;
        }
        // Anything else is left to the toolkit (-platform, -style, ...).
    }
    return options;
}

// Offscreen, the toolkit warns about every window-manager service it lacks
// (size hints, raising, grabs); none of that matters for a picture.
void QuietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) return;
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

const char* ProgramName(const char* argv0) {
    const char* slash = argv0 ? std::strrchr(argv0, '/') : nullptr;
    return slash ? slash + 1 : (argv0 ? argv0 : "program");
}

}  // namespace

int main(int argc, char** argv) {
    const char* name = ProgramName(argc > 0 ? argv[0] : nullptr);
    Options options = ParseOptions(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", name, options.error.c_str());
        return 2;
    }
    if (options.help) {
        std::printf("usage: %s [--screenshot FILE]\n"
                    "  --screenshot FILE  save a picture of the main window to FILE and quit\n"
                    "Without a display the picture goes to ./wickmere-screenshot.png.\n",
                    name);
        return 0;
    }
    if (!HasDisplay()) {
        std::fprintf(stderr, "%s: no display (DISPLAY and WAYLAND_DISPLAY are not set); rendering offscreen and saving a screenshot to %s\n",
                     name, options.screenshotPath.c_str());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietOffscreenWarnings);
        options.screenshot = true;
    }

    QApplication application(argc, argv);
    InstallPlatformServices();
    QGuiApplication::setDesktopFileName(QStringLiteral("wickmere"));
    // The windows of a modal program close one after another; the program
    // ends when InitInstance returns, not when the last window closes.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial Unicode MS"), QStringLiteral("Liberation Sans"));

    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fprintf(stderr, "%s: the program has no application object\n", name);
        return 1;
    }
    detail::AppScreenshot screenshot;
    if (options.screenshot)
        screenshot.Arm(options.screenshotPath);

    int code = 0;
    if (app->InitInstance())
        code = app->Run();
    else
        app->ExitInstance();

    if (options.screenshot) {
        if (!screenshot.Saved()) {
            std::fprintf(stderr, "%s: %s\n", name, screenshot.Error().c_str());
            return 1;
        }
        std::fprintf(stderr, "%s: screenshot saved to %s\n", name, options.screenshotPath.c_str());
    }
    return code;
}

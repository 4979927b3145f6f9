/*
 * Hands the non-client layer the functions that measure, paint and run the platform's frame, and
 * one that cleans up after a window.
 */
#include "platform/frame/FrameInstall.h"

#include "platform/frame/system/Frame.h"
#include "platform/frame/system/SystemMenu.h"
#include "platform/window/system/NonClient.h"

namespace {

void ForgetWindow(HWND window) {
    // Both calls read the window object, so it must still exist here.
    detail::DestroySystemMenu(window);
    detail::ForgetFrame(window);
}

}  // namespace

void InstallPlatformFrame() {
    detail::NonClientHandlers handlers;
    handlers.prepare = detail::PrepareTopLevelWidget;
    handlers.insets = detail::FrameInsets;
    handlers.metric = detail::FrameSystemMetric;
    handlers.defWindowProc = detail::FrameDefWindowProc;
    handlers.paint = detail::PaintFrame;
    handlers.forget = ForgetWindow;
    detail::SetNonClientHandlers(handlers);
}

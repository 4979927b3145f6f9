#pragma once
// Puts the platform's services together: the services above the windows
// hand the window service what it calls them through (the frame's
// non-client parts, the dialog service's window classes). Every program's
// main runs it once, before it makes a window.

void InstallPlatformServices();

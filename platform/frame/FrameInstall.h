#pragma once
// Gives the window service the frame's non-client parts: top-level windows
// have a caption, a border and a system menu only once this has run. The
// program's main and the test and tool mains call it before making windows.

void InstallPlatformFrame();

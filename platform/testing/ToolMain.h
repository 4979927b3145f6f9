#pragma once
// Entry point for small command-line programs (tools, benchmarks) that use
// the platform without showing a window.

// Brings up the toolkit offscreen, puts the platform's services together
// as the program's main does, runs `body` with the arguments that the
// toolkit leaves, and returns what it returns.
int RunTool(int argc, char** argv, int (*body)(int argc, char** argv));

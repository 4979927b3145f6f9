#pragma once
// The program's resources (strings, the icon, dialog templates and the
// version record) live in app/Resources.cpp as data. They reach the platform
// when the application object is constructed; tests that need them without
// the application call RegisterWickmereResources themselves.

// Registers every resource of the program; registering again does nothing.
void RegisterWickmereResources();

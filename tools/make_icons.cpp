// Writes the application icon as PNG files for the desktop:
//   make_icons <folder>
// gives <folder>/wickmere-16.png, -32.png (the icon's own images) and
// -64.png, -128.png, -256.png (enlarged from the 32-pixel image).

#include "app/Resource.h"
#include "app/Resources.h"
#include "platform/window/Icon.h"
#include "platform/testing/IconTesting.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    RegisterWickmereResources();
    HICON icon = LoadIconA(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_MAINFRAME), RT_GROUP_ICON), MAKEINTRESOURCE(IDR_MAINFRAME));
    if (!icon) {
        std::fprintf(stderr, "%s: the application icon is not registered\n", argv[0]);
        return 1;
    }
    for (int size : {16, 32, 64, 128, 256}) {
        std::string path = std::string(argv[1]) + "/wickmere-" + std::to_string(size) + ".png";
        if (!SaveIconPng(icon, size, path.c_str())) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}

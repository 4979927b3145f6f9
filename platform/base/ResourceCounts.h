#pragma once
// Live counts of what the platform hands out, so that tests can show that
// everything obtained is released.

struct ResourceCounts {
    int deviceContexts = 0;
    int fonts = 0;
    int bitmaps = 0;
    int menus = 0;
    int windows = 0;
    bool operator==(const ResourceCounts&) const = default;
};

ResourceCounts GetResourceCounts();

/*
 * Keeps the table from upper-case class names to records that CreateWindowExA consults for a
 * window's procedure and widget factory. RegisterClassA checks its input and passes through
 * RegisterControlClass, so program classes and control classes share one table and can replace
 * each other.
 */
#include "platform/window/system/WindowClasses.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <vector>

namespace detail {

namespace {

std::string Upper(const char* name) {
    std::string s = name ? name : "";
    // The character is taken as unsigned because toupper is undefined for negative values, which
    // bytes above 127 would give where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

// Classes live as long as the program; a replaced class keeps its record so
// that windows made from it still point at valid memory.
std::map<std::string, std::unique_ptr<WindowClass>>& Registry() {
    static std::map<std::string, std::unique_ptr<WindowClass>> registry;
    static bool builtIn = false;
    // "STATIC" is added on first access, so it is there before any lookup or registration,
    // whichever comes first.
    if (!builtIn) {
        builtIn = true;
        auto cls = std::make_unique<WindowClass>();
        cls->name = "STATIC";
        cls->proc = StaticWndProc;
        registry[cls->name] = std::move(cls);
    }
    return registry;
}

std::vector<std::unique_ptr<WindowClass>>& Replaced() {
    static std::vector<std::unique_ptr<WindowClass>> replaced;
    return replaced;
}

}  // namespace

void RegisterControlClass(const char* name, WNDPROC defaultProc, WidgetFactory makeWidget) {
    auto cls = std::make_unique<WindowClass>();
    cls->name = Upper(name);
    cls->proc = defaultProc ? defaultProc : DefWindowProcA;
    cls->makeWidget = std::move(makeWidget);
    auto& registry = Registry();
    auto it = registry.find(cls->name);
    if (it != registry.end()) {
        // Moving the pointer leaves the old record at its address, so existing windows keep their
        // class while later lookups find the new one.
        Replaced().push_back(std::move(it->second));
        it->second = std::move(cls);
    } else {
        registry[cls->name] = std::move(cls);
    }
}

const WindowClass* FindWindowClass(const char* name) {
    // A numeric class name is not a string pointer and must not be read.
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    auto& registry = Registry();
    auto it = registry.find(Upper(name));
    return it == registry.end() ? nullptr : it->second.get();
}

}  // namespace detail

BOOL RegisterClassA(const WNDCLASSA* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return FALSE;
    detail::RegisterControlClass(windowClass->lpszClassName, windowClass->lpfnWndProc, nullptr);
    return TRUE;
}

#pragma once
// The handles of the class library keep no pointer to their wrappers. A
// HandleMap maps each handle to the object attached to it and to the
// temporary wrapper FromHandle made for it, which lives as long as the handle.

#include <memory>
#include <unordered_map>

template <class Handle, class Wrapper>
class HandleMap {
public:
    struct Entry {
        Wrapper* attached = nullptr;
        std::unique_ptr<Wrapper> temporary;
    };

    // The one map of these wrappers. `listen` runs once, on first use, to tell
    // the service that releases the handles whom to call. Never destroyed:
    // handles are still released while the program ends, after the static
    // objects have gone.
    static HandleMap& Get(void (*listen)()) {
        static auto* map = [listen] {
            listen();
            return new HandleMap;
        }();
        return *map;
    }

    Wrapper* Attached(Handle handle) const {
        auto it = m_entries.find(handle);
        return it == m_entries.end() ? nullptr : it->second.attached;
    }

    Wrapper* Temporary(Handle handle) const {
        auto it = m_entries.find(handle);
        return it == m_entries.end() ? nullptr : it->second.temporary.get();
    }

    // The attached object, or else the temporary wrapper, which `make` makes
    // (as a std::unique_ptr<Wrapper> holding the handle) when there is none.
    template <class Make>
    Wrapper* FromHandle(Handle handle, Make make) {
        Entry& entry = m_entries[handle];
        if (entry.attached)
            return entry.attached;
        if (!entry.temporary)
            entry.temporary = make();
        return entry.temporary.get();
    }

    // Fails when another object is attached to the handle.
    bool Attach(Handle handle, Wrapper* wrapper) {
        Entry& entry = m_entries[handle];
        if (entry.attached && entry.attached != wrapper)
            return false;
        entry.attached = wrapper;
        return true;
    }

    // True when `wrapper` was the attached object.
    bool Detach(Handle handle, const Wrapper* wrapper) {
        auto it = m_entries.find(handle);
        if (it == m_entries.end() || it->second.attached != wrapper)
            return false;
        it->second.attached = nullptr;
        return true;
    }

    // Forgets a released handle and hands its wrappers to the caller, which
    // clears their handles; the temporary wrapper is deleted with the entry.
    Entry Take(Handle handle) {
        auto it = m_entries.find(handle);
        if (it == m_entries.end())
            return {};
        Entry entry = std::move(it->second);
        m_entries.erase(it);
        return entry;
    }

private:
    HandleMap() = default;

    std::unordered_map<Handle, Entry> m_entries;
};

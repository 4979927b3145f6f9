#pragma once
// Recording the messages that a test's window procedures see. A procedure
// adds what it wants kept to a MessageLog; the test reads them back in order
// of arrival, all of them or those of one message or one window. A log of
// another entry type works as long as the entry has a `message` (and, for
// To and Count, a `window`).

#include "platform/window/Window.h"

#include <vector>

struct RecordedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

template <class Entry = RecordedMessage>
class MessageLog {
public:
    void Record(const Entry& entry) { m_entries.push_back(entry); }
    void clear() { m_entries.clear(); }
    const std::vector<Entry>& all() const { return m_entries; }
    typename std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

    std::vector<Entry> Of(UINT message) const {
        std::vector<Entry> found;
        for (const Entry& e : m_entries)
            if (e.message == message)
                found.push_back(e);
        return found;
    }
    std::vector<Entry> To(HWND window) const {
        std::vector<Entry> found;
        for (const Entry& e : m_entries)
            if (e.window == window)
                found.push_back(e);
        return found;
    }
    int Count(HWND window, UINT message) const {
        int n = 0;
        for (const Entry& e : m_entries)
            n += e.window == window && e.message == message;
        return n;
    }

private:
    std::vector<Entry> m_entries;
};

// A window class called `name` whose procedure is `proc`, registered the
// first time it is asked for; returns the name.
LPCSTR RecordingWindowClass(LPCSTR name, WNDPROC proc);

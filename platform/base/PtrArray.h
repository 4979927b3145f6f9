#pragma once
// CPtrArray: a growable array of untyped pointers. It never owns what the
// pointers point to. Indexes out of range are programming errors and throw
// std::out_of_range rather than touching memory outside the array.

#include "platform/base/WinTypes.h"

#include <vector>

class CPtrArray {
public:
    INT_PTR GetSize() const { return INT_PTR(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_items.empty(); }

    // Appends and returns the new element's index.
    INT_PTR Add(void* item) {
        m_items.push_back(item);
        return GetSize() - 1;
    }
    void* GetAt(INT_PTR index) const { return m_items.at(std::size_t(index)); }
    void*& ElementAt(INT_PTR index) { return m_items.at(std::size_t(index)); }
    void* operator[](INT_PTR index) const { return GetAt(index); }
    void*& operator[](INT_PTR index) { return ElementAt(index); }

    // Growing fills with null pointers; a negative size is taken as 0.
    void SetSize(INT_PTR size) { m_items.resize(size > 0 ? std::size_t(size) : 0, nullptr); }

private:
    std::vector<void*> m_items;
};

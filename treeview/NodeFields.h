#pragma once
// The public fields of a node that the view's layout depends on, as types
// that read and write like the plain ones and tell the layout of each write,
// so that a caller may change a node directly and the next paint still lays
// out what a full layout would.

#include "platform/base/String.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class CTreeNode;

// A node's label: reads as a CString; every change is reported to the view.
class CNodeLabel {
public:
    CNodeLabel() = default;
    CNodeLabel(const CNodeLabel&) = delete;
    CNodeLabel& operator=(const CNodeLabel& other) { return *this = other.m_text; }
    CNodeLabel& operator=(const CString& text) {
        m_text = text;
        return Changed();
    }
    CNodeLabel& operator=(const char* text) {
        m_text = text;
        return Changed();
    }
    CNodeLabel& operator+=(const CString& text) {
        m_text += text;
        return Appended(text.view());
    }
    CNodeLabel& operator+=(const char* text) {
        m_text += text;
        return Appended(text ? std::string_view(text) : std::string_view());
    }
    CNodeLabel& operator+=(char ch) {
        m_text += ch;
        return Appended(std::string_view(&ch, 1));
    }

    operator const CString&() const { return m_text; }
    int GetLength() const { return m_text.GetLength(); }
    BOOL IsEmpty() const { return m_text.IsEmpty(); }
    char GetAt(int index) const { return m_text.GetAt(index); }
    char operator[](int index) const { return m_text[index]; }
    CString Left(int count) const { return m_text.Left(count); }
    CString Right(int count) const { return m_text.Right(count); }
    CString Mid(int first) const { return m_text.Mid(first); }
    CString Mid(int first, int count) const { return m_text.Mid(first, count); }
    int Find(char ch, int start = 0) const { return m_text.Find(ch, start); }
    int Find(const char* sub, int start = 0) const { return m_text.Find(sub, start); }
    int Compare(const char* other) const { return m_text.Compare(other); }
    const char* GetString() const { return m_text.GetString(); }
    const std::string& str() const { return m_text.str(); }
    std::string_view view() const { return m_text.view(); }

    void Empty() {
        m_text.Empty();
        Changed();
    }
    void SetAt(int index, char ch) {
        m_text.SetAt(index, ch);
        Appended(std::string_view(&ch, 1));
    }
    void MakeUpper() {
        m_text.MakeUpper();
        Changed();
    }
    void MakeLower() {
        m_text.MakeLower();
        Changed();
    }
    // The change is reported when the buffer is released.
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1) {
        m_text.ReleaseBuffer(newLength);
        Changed();
    }

    friend bool operator==(const CNodeLabel& a, const CString& b) { return a.m_text == b; }
    friend bool operator==(const CNodeLabel& a, const char* b) { return a.m_text == b; }
    friend bool operator==(const CNodeLabel& a, const CNodeLabel& b) { return a.m_text == b.m_text; }

private:
    // After a change: the node notes whether the label is ASCII (Changed
    // looks at the whole text, Appended only at the bytes that came in, so
    // that a label that was not ASCII stays marked so), and Reported tells
    // the layout.
    CNodeLabel& Changed();
    CNodeLabel& Appended(std::string_view added);
    CNodeLabel& Reported(bool ascii);
    CString m_text;
};

// A link of a node to another (Which: 0 parent, 1 next sibling, 2 first
// child): reads as a CTreeNode*; a caller's write tells the view, which can
// no longer tell what moved and lays the whole tree out at its next layout.
// A copy outside a node (auto, a conditional with nullptr) is a plain pointer
// and tells nobody.
template <int Which>
class CNodeLink {
public:
    CNodeLink() = default;
    CNodeLink(std::nullptr_t) {}
    CNodeLink(const CNodeLink& other) : m_bits(other.m_bits | kLoose) {}
    CNodeLink& operator=(const CNodeLink& other) { return *this = static_cast<CTreeNode*>(other); }
    CNodeLink& operator=(CTreeNode* node) {
        if (!(m_bits & kLoose))
            Changing();
        m_bits = reinterpret_cast<std::uintptr_t>(node) | (m_bits & kLoose);
        return *this;
    }
    operator CTreeNode*() const { return reinterpret_cast<CTreeNode*>(m_bits & ~kLoose); }
    CTreeNode* operator->() const { return *this; }

private:
    // The view's own operations tell its layout what they change.
    friend class CBranchPane;
    void SetByView(CTreeNode* node) { m_bits = reinterpret_cast<std::uintptr_t>(node); }
    void Changing();

    // Nodes are aligned, so the lowest bit of a link is free to mark a copy.
    static constexpr std::uintptr_t kLoose = 1;
    std::uintptr_t m_bits = 0;
};

// Whether a node's children are shown: reads as a BOOL; a change is reported
// to the view before it is made, while the view can still tell what the
// children's rectangles were.
class CNodeOpenFlag {
public:
    CNodeOpenFlag() = default;
    CNodeOpenFlag(const CNodeOpenFlag&) = delete;
    CNodeOpenFlag& operator=(const CNodeOpenFlag& other) { return *this = BOOL(other); }
    CNodeOpenFlag& operator=(BOOL open);
    operator BOOL() const { return m_bOpen; }

private:
    // The view's own toggle tells its layout itself.
    friend class CBranchPane;
    void SetByView(BOOL open) { m_bOpen = open; }
    BOOL m_bOpen = TRUE;
};

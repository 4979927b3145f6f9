#pragma once
// CString: counted 8-bit text. Labels and captions are UTF-8 (a byte outside
// any valid sequence reads as its Windows-1252 character, see Utf8.h); file
// paths are the file system's own bytes. A NUL byte is an ordinary character
// inside a CString (it is counted and kept); only construction from a plain
// C string stops at the first NUL, as C strings do.

#include "platform/base/WinTypes.h"
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* text) : m_data(text ? text : "") {}
    CString(const char* text, int length) : m_data(text ? std::string(text, length > 0 ? std::size_t(length) : 0) : std::string()) {}
    CString(char ch, int repeat = 1) : m_data(repeat > 0 ? std::size_t(repeat) : 0, ch) {}
    explicit CString(std::string text) : m_data(std::move(text)) {}
    explicit CString(std::string_view text) : m_data(text) {}

    int GetLength() const { return int(m_data.size()); }
    BOOL IsEmpty() const { return m_data.empty(); }
    void Empty() { m_data.clear(); }
    char GetAt(int index) const { return m_data[std::size_t(index)]; }
    void SetAt(int index, char ch) { m_data[std::size_t(index)] = ch; }
    char operator[](int index) const { return GetAt(index); }

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    void MakeUpper();
    void MakeLower();
    int Compare(const char* other) const { return m_data.compare(other ? other : ""); }

    // Loads string resource `id`; FALSE and empty when there is none.
    BOOL LoadString(UINT id);
    BOOL LoadStringA(UINT id) { return LoadString(id); }

    // Direct access to the buffer, as the class library offers it.
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

    operator const char*() const { return m_data.c_str(); }
    const char* GetString() const { return m_data.c_str(); }
    const std::string& str() const { return m_data; }
    std::string_view view() const { return m_data; }

    CString& operator=(const char* text) { m_data = text ? text : ""; return *this; }
    CString& operator+=(const CString& other) { m_data += other.m_data; return *this; }
    CString& operator+=(const char* text) { if (text) m_data += text; return *this; }
    CString& operator+=(char ch) { m_data += ch; return *this; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_data + b.m_data); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_data + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_data); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_data == b.m_data; }
    friend bool operator==(const CString& a, const char* b) { return a.m_data == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_data < b.m_data; }

private:
    void ChangeCase(bool upper);

    std::string m_data;
};

// CMyString: the program's text value. One heap buffer, NUL-terminated,
// owned alone; never null after construction (the empty text is an
// allocated ""), only Release() and the destructor leave it null.
#pragma once
#include <iosfwd>
#include <string>

class CMyString {
public:
    CMyString();
    CMyString(const CMyString& other);
    CMyString(const char* text);
    explicit CMyString(char c);
    CMyString(const std::string& text);
    ~CMyString();

    static char* Duplicate(const char* text);
    static int SafeLength(const char* text);
    static char* Concat(const char* a, const char* b);
    static int Compare(const char* a, const char* b);

    void Release();
    CMyString& operator=(const CMyString& other);
    CMyString& operator=(const char* text);
    CMyString& operator+=(const CMyString& other);
    CMyString& operator+=(const char* text);
    CMyString& operator+=(char c);

    int Length() const;
    // The buffer itself; "" (a static empty text) once released, so no
    // printf-style caller ever receives a null pointer.
    const char* GetText() const;
    int Compare(const char* other) const { return Compare(buffer_, other); }
    int Compare(const CMyString& other) const { return Compare(buffer_, other.buffer_); }
    int Find(char c, int start) const;
    const char* Tail(int i) const;
    bool IsNull() const { return buffer_ == nullptr; }
    std::string Str() const { return std::string(GetText()); }

    bool operator==(const CMyString& o) const { return Compare(o) == 0; }
    bool operator!=(const CMyString& o) const { return Compare(o) != 0; }

private:
    char* buffer_;
};

CMyString operator+(const CMyString& a, const CMyString& b);
CMyString operator+(const CMyString& a, const char* b);
CMyString operator+(const char* a, const CMyString& b);
CMyString operator+(const CMyString& a, char c);
std::ostream& operator<<(std::ostream& os, const CMyString& s);

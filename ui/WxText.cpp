/*
 * Converts byte strings to wxString and back, finds unfinished sequences at the end of a text and
 * prepares menu labels. ToWx takes ASCII runs whole and everything else one character at a time,
 * consuming at least one byte per turn, so malformed input cannot stall it. The way back need not
 * restore the bytes: a lone E9 is read as Latin-1 and written by FromWx as C3 A9.
 */
#include "ui/WxText.h"

#include "core/Utf8.h"

wxString ToWx(const std::string& bytes)
{
    wxString out;
    out.reserve(bytes.size());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        // Plain ASCII runs are the common case: take them whole.
        size_t j = i;
        while (j < n && p[j] < 0x80 && p[j] != 0) ++j;
        if (j > i) {
            out.append(wxString::FromAscii(reinterpret_cast<const char*>(p + i), j - i));
            i = j;
            continue;
        }
        uint32_t code = 0;
        size_t len = Utf8SequenceLength(p + i, n - i, &code);
        if (len == 0) {
            code = p[i];
            len = 1;
        }
        if (code == 0) code = ' ';  // a NUL would end the native text
        out.append(wxUniChar(code));
        i += len;
    }
    return out;
}

// A null pointer gives an empty text.
wxString ToWx(const char* bytes) { return ToWx(std::string(bytes ? bytes : "")); }

std::string FromWx(const wxString& text)
{
    const wxScopedCharBuffer buf = text.utf8_str();
    return std::string(buf.data(), buf.length());
}

size_t IncompleteUtf8Tail(const char* bytes, size_t length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    // Look back over at most three continuation bytes for a lead byte.
    for (size_t back = 1; back <= 3 && back <= length; ++back) {
        const unsigned char c = p[length - back];
        if ((c & 0xC0) == 0x80) continue;  // continuation byte: keep looking
        size_t need = 0;
        // Bytes such as C0 or F5 never begin a valid sequence, so need stays 0 and they are not
        // held back.
        if (c >= 0xC2 && c <= 0xDF)
            need = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            need = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            need = 4;
        // A text ending in E2 82 finds the lead at back 2 with need 3 and returns 2; once AC
        // follows, back is 3 and the result is 0.
        return (need > back) ? back : 0;
    }
    return 0;
}

wxString MenuLabelText(const std::string& text)
{
    wxString out;
    for (const wxUniChar c : ToWx(text)) {
        if (c == '&')
            out += "&&";
        else if (c == '\t' || c == '\n' || c == '\r')
            out += ' ';
        else
            out += c;
    }
    return out;
}

#include <istream>
#include <ostream>

#include "TimeString.h"

int ComparePointNumbers(const CPointNumberPair& a, const CPointNumberPair& b)
{
    return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
}

bool WriteSelectedPoints(std::ostream& out, const CTimeString&) { return bool(out); }

CReadResult CTimeString::ReadFile(const CMyString&) { return CReadResult(); }
bool CTimeString::WriteFile(const CMyString&) const { return false; }
CMyString CTimeString::GuessFormat(const CMyString&) const { return "NOFILE"; }
void CTimeString::WritePoints(std::ostream&, const char*) const {}
bool CTimeString::ReadPoint(std::istream&) { return false; }
bool CTimeString::ReadPoint(const std::string&) { return false; }

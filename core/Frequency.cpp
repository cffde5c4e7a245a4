/*
 * Turns terms of a sine model into text lines and back, evaluates them, and keeps the links
 * between a record and the one or two records whose frequencies it combines. A composition text is
 * parsed without touching the record; the result then stores base indices and factors, and SetBase
 * must follow to connect the pointers and enter the record in each base's list. Clearing a
 * composition or destroying a record undoes these links on both sides. Per-name amplitudes and
 * phases sit in arrays beside the shared values, which serve whenever an array or a valid name ID
 * is lacking.
 */
#include "core/Frequency.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <iostream>

#include "core/Files.h"
#include "core/NumText.h"
#include "core/TextFields.h"

// ---------------------------------------------------------------- helpers

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsF(char c) { return c == 'f' || c == 'F'; }

// The digits (optionally after one sign) collected at s[*p], converted with
// automatic base detection as strtol does: a leading 0 selects octal and
// the conversion stops at the first digit that does not fit (so 08 is 0).
// A sign without digits gives 0. False when the number does not fit an int.
bool CollectNumber(const std::string& s, size_t* p, bool allowSign, long long* value, std::string* text)
{
    size_t i = *p;
    bool negative = false;
    if (allowSign && i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // Position after the sign, so the test for a leading 0 also works on signed numbers: -010 is
    // octal and gives -8.
    size_t digits = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    *text = s.substr(*p, i - *p);
    *p = i;
    int base = (digits < i && s[digits] == '0') ? 8 : 10;
    long long v = 0;
    for (size_t k = digits; k < i; ++k) {
        int d = s[k] - '0';
        // Ends the conversion only. *p has already moved past the whole run of digits, so 019
        // gives 1 and parsing goes on after the 9.
        if (d >= base) break;
        v = v * base + d;
        // One more than INT_MAX is let through because the sign is applied later and -2147483648
        // fits an int. Leaving here also keeps v from overflowing on long digit runs; *text is
        // already set for the caller's message, *value is not.
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    *value = v;
    return v >= INT_MIN && v <= INT_MAX;
}

// The columns of a frequency line after the frequency column.
std::string ValueColumns(const CFrequencyBase& r, int marks)
{
    // An unmarked value gets blanks where a marked one gets asterisks, so both forms take the same
    // width.
    auto column = [&](int bit, double value) {
        std::string v = FormatGReadable(value, 15);
        if (marks && r.active && r.Improves(bit)) return "\t*" + v + "*";
        return "\t " + v + " ";
    };
    return column(1, r.Amplitude(0)) + column(2, r.Phase(0));
}

std::ostream& WriteLine(std::ostream& out, const CFrequencyBase& r, const std::string& frequencyColumn,
                        const std::string& tail)
{
    // Numbers in the text start at 1, indices at 0. The parentheses enclose everything after the
    // tab, which is how LineBody recognises an inactive line.
    std::string line = "F" + std::to_string(r.index + 1) + "\t";
    if (!r.active) line += "(";
    line += frequencyColumn + tail;
    if (!r.active) line += ")";
    return out << line;
}

std::string RestOfLine(std::istream& in)
{
    std::string rest;
    ReadLine(in, rest);
    return rest;
}

// The values of a frequency line's rest: after a "(" (an inactive line),
// and there only up to the closing ")".
const char* LineBody(std::string& rest, bool* inactive)
{
    // The returned pointer leads into rest, so rest must outlive it and stay unchanged. The cut at
    // ")" is made before the pointer is taken; without a ")" the text is used to its end.
    size_t b = 0;
    while (b < rest.size() && IsBlank(rest[b])) ++b;
    *inactive = b < rest.size() && rest[b] == '(';
    if (!*inactive) return rest.c_str() + b;
    const size_t close = rest.find(')', b);
    if (close != std::string::npos) rest.erase(close);
    return rest.c_str() + b + 1;
}

}  // namespace

// ---------------------------------------------------------------- CDependency

CMyString CDependency::Text() const
{
    if (index == -1 || factor == 0) return CMyString();
    std::string number = "f" + std::to_string(index + 1);
    if (factor == 1) return number;
    if (factor == -1) return "-" + number;
    return std::to_string(factor) + number;
}

void CDependency::SetPointer(int i, CFrequency* record)
{
    if (i != index) std::cerr << "There is something wrong with Setting a dependency pointer!!!" << std::endl;
    pointer = record;
}

// ---------------------------------------------------------------- parser

CComposition ParseComposition(const CMyString& text, int ownIndex)
{
    CComposition c;
    std::string s;
    // Blanks go before anything is parsed, so they do not separate digits either: "=1 2f1" reads
    // as 12f1.
    for (const char* q = text.GetText(); *q; ++q)
        if (!IsWhiteSpace(*q)) s += *q;
    if (s.empty() || s[0] != '=') return c;

    // Past the end this yields a NUL, which matches no digit, sign or f, so the parser can look
    // ahead without testing the length.
    auto at = [&](size_t i) { return i < s.size() ? s[i] : '\0'; };
    auto reset = [&]() {
        c.kind = CComposition::kReset;
        c.term1 = CDependency();
        c.term2 = CDependency();
        return c;
    };
    // Works on c by reference. The helpers below drop the returned copy and report false, and the
    // parser then returns c, which already holds the refusal.
    auto refuse = [&](const std::string& number) {
        c.kind = CComposition::kRefused;
        c.term1 = CDependency();
        c.term2 = CDependency();
        c.message = "The composition " + s + " is refused: the number " + number + " is too large.";
        return c;
    };
    // A factor: +f / -f give +1 / -1 (the sign is skipped), digits with an
    // optional sign are converted, anything else is the given default.
    auto factor = [&](size_t* p, long long fallback, long long* value) {
        char ch = at(*p);
        if ((ch == '+' || ch == '-') && IsF(at(*p + 1))) {
            *value = ch == '-' ? -1 : 1;
            // Steps over the sign only, leaving *p on the f that the base parser expects.
            ++*p;
            return true;
        }
        // A sign followed by neither digits nor f converts to 0, and a first factor of 0 resets
        // the composition, as in "=-*f1".
        if (IsDigit(ch) || ch == '+' || ch == '-') {
            std::string number;
            if (!CollectNumber(s, p, true, value, &number)) {
                refuse(number);
                return false;
            }
            if (at(*p) == '*') ++*p;
            return true;
        }
        *value = fallback;
        if (at(*p) == '*') ++*p;
        return true;
    };
    // "f" and a frequency number; -1 when missing or 0.
    auto base = [&](size_t* p, long long* number) {
        *number = 0;
        // Without an f, or without digits after it, the number stays 0, which the callers take as
        // no base.
        if (!IsF(at(*p))) return true;
        ++*p;
        std::string digits;
        if (!CollectNumber(s, p, false, number, &digits)) {
            refuse(digits);
            return false;
        }
        return true;
    };

    size_t p = 1;
    long long k1, n1;
    if (!factor(&p, 1, &k1)) return c;
    if (!IsF(at(p))) return reset();
    if (!base(&p, &n1)) return c;
    // n1 counts from 1 and ownIndex from 0, hence the subtraction. A record composed from itself
    // would have no defined frequency, so "=2f1" given to index 0 is reset.
    if (n1 <= 0 || k1 == 0 || n1 - 1 == ownIndex) return reset();
    c.kind = CComposition::kComposed;
    c.term1 = CDependency(static_cast<int>(n1 - 1), static_cast<int>(k1));

    char sign = at(p);
    // A first term that stands alone is kept only if its factor is not 1: "=2f1" is composed,
    // "=f1" is a reset. The same choice is made below when the second term turns out unusable.
    if (sign != '+' && sign != '-') return k1 == 1 ? reset() : c;
    long long k2, n2;
    if (IsF(at(p + 1))) {
        k2 = sign == '-' ? -1 : 1;
        ++p;
    } else {
        std::string number;
        // The sign is read as part of the number here, so "-2f3" gives k2 = -2.
        if (!CollectNumber(s, &p, true, &k2, &number)) return refuse(number);
        if (at(p) == '*') ++p;
    }
    if (!IsF(at(p))) return k1 == 1 ? reset() : c;
    if (!base(&p, &n2)) return c;
    if (n2 <= 0 || k2 == 0) return k1 == 1 ? reset() : c;
    // Unlike a missing or zero second term, which leaves the first one standing, a reference to
    // the record itself discards both.
    if (n2 - 1 == ownIndex) return reset();
    if (n2 - 1 != n1 - 1) {
        c.term2 = CDependency(static_cast<int>(n2 - 1), static_cast<int>(k2));
        return c;
    }
    // Two terms on one base are merged: "=2f1+3f1" becomes 5f1. The sum is taken as long long
    // because two factors that each fit an int can add up to one that does not.
    long long sum = k1 + k2;
    // Factor 1 of one base is a plain copy ("=f1"), not a composition: it
    // could not be written so that it reads back.
    if (sum == 0 || sum == 1) return reset();
    if (sum > INT_MAX || sum < INT_MIN) return refuse(std::to_string(sum));
    c.term1.factor = static_cast<int>(sum);
    return c;
}

const char* ReadFrequencyWord(const char* body, const char* end, bool* inactive, std::string* word)
{
    // The bound is end rather than a NUL, so NUL bytes stay in the word and the caller can reject
    // them. The word stops at the first blank, so a composition on a frequency line must be
    // written without blanks, as DependencyText does.
    const char* p = body;
    while (p < end && IsBlank(*p)) ++p;
    *inactive = p < end && *p == '(';
    if (*inactive) ++p;
    while (p < end && IsBlank(*p)) ++p;
    const char* start = p;
    while (p < end && !IsBlank(*p)) ++p;
    word->assign(start, p);
    return p;
}

// ---------------------------------------------------------------- CFrequencyBase

int CFrequencyBase::IsEmpty() const { return !active && Frequency() == 0.0 && Amplitude(-1) == 0.0; }

int CFrequencyBase::ParameterCount(int n) const
{
    if (!active) return 0;
    // Looks at bits 0 to 2 only; the saved copy in bits 3 to 5 does not count.
    return Improves(FitFrequency) + Improves(FitAmplitude) + Improves(FitPhase);
}

void CFrequencyBase::SetImproveFlag(int bit)
{
    // The limit keeps the shift inside the positive range of an int; other bit numbers are
    // ignored.
    if (bit >= 0 && bit < 30) improve |= 1 << bit;
}

std::ostream& CFrequencyBase::Write(std::ostream& out, int marks) const
{
    std::string f = FormatGReadable(Frequency(), 15);
    std::string column = (marks && active && Improves(FitFrequency)) ? "*" + f + "*" : " " + f + " ";
    std::string tail = ValueColumns(*this, marks);
    if (IsDependent()) tail += "\t" + DependencyText().Str();
    return WriteLine(out, *this, column, tail);
}

std::istream& CFrequencyBase::Read(std::istream& in)
{
    std::string rest = RestOfLine(in);
    bool inactive = false;
    const char* p = LineBody(rest, &inactive);
    // Every number must be a whole field; a line with one that is not is
    // unreadable and changes nothing.
    CFieldReader numbers(p, rest.c_str() + rest.size(), FieldMode::Blanks);
    // The values go into locals first, so a bad field leaves the record untouched.
    double f = frequency, a = 0.006, ph = 0.0;
    numbers.Number(&f);
    numbers.Number(&a);
    numbers.Number(&ph);
    if (numbers.Bad()) {
        in.setstate(std::ios::failbit);
        return in;
    }
    frequency = f;
    amplitude = std::fabs(a);
    // fmod keeps the sign: -1.25 becomes -0.25. Only Normalize brings the phase into [0, 1).
    phase = std::fmod(ph, 1.0);
    active = (inactive || frequency == 0.0) ? 0 : 1;
    return in;
}

double CFrequencyBase::Epoch(double t, int intensity) const
{
    if (!HasEpoch()) return t;
    double f = Frequency();
    // r is the distance in cycles from the extremum: the sine peaks at a fraction of 0.25 and is
    // lowest at -0.25. With f = 2, phase 0, t = 10.2 and intensity 0, the 20.4 cycles leave 0.4 -
    // 0.25 = 0.15, and 10.2 - 0.15 / 2 = 10.125.
    double r = Frac(f * t + Phase(-1));
    r += intensity ? 0.25 : -0.25;
    return t - r / f;
}

bool CFrequencyBase::HasEpoch() const
{
    double f = Frequency();
    return f != 0.0 && std::isfinite(f);
}

void CFrequencyBase::Normalize()
{
    // -A sin(x) equals A sin(x + pi), so the flip changes both values and is made only when both
    // were free in the fit. Amplitude -2 with phase 0.7 becomes 2 with phase 1.2, reduced to 0.2
    // below.
    if (amplitude < 0.0 && active && Improves(FitAmplitude) && Improves(FitPhase)) {
        amplitude = -amplitude;
        phase += 0.5;
    }
    phase -= std::trunc(phase);
    if (phase < 0.0) phase += 1.0;
    // A tiny negative phase rounds to exactly 1.0 when 1 is added.
    if (phase >= 1.0) phase = 0.0;
}

// ---------------------------------------------------------------- CFrequencyVar

CFrequencyVar::CFrequencyVar(double f, double a, double p)
{
    frequency = f;
    amplitude = std::fabs(a);
    phase = p;
}

CFrequencyVar::~CFrequencyVar() { FreeVariations(); }

// Resets the pointers and the count as well, so repeated calls do no harm and the getters fall
// back to the shared values.
void CFrequencyVar::FreeVariations()
{
    delete[] namePhase;
    delete[] nameAmplitude;
    namePhase = nullptr;
    nameAmplitude = nullptr;
    nameCount = 0;
}

double CFrequencyVar::Amplitude(int name) const
{
    // Any name outside the array gives the shared value; callers pass -1 to ask for it on purpose.
    return (nameAmplitude && name >= 0 && name < nameCount) ? nameAmplitude[name] : amplitude;
}

double CFrequencyVar::Phase(int name) const
{
    return (namePhase && name >= 0 && name < nameCount) ? namePhase[name] : phase;
}

void CFrequencyVar::SetVariationMode(int mode)
{
    variationMode = mode;
    // Arrays made for the former mode are dropped, so AllocVariations has to be called after the
    // mode is set, not before.
    FreeVariations();
}

void CFrequencyVar::AllocVariations(int n)
{
    FreeVariations();
    if (variationMode == VaryNone || n < 0) return;
    // One entry for each ID from 0 to n: n = 3 makes four. Both arrays are made in every mode
    // other than VaryNone, even if only one quantity varies, and start from the shared values.
    nameCount = n + 1;
    nameAmplitude = new double[nameCount];
    namePhase = new double[nameCount];
    for (int i = 0; i < nameCount; ++i) {
        nameAmplitude[i] = amplitude;
        namePhase[i] = phase;
    }
}

int CFrequencyVar::ParameterCount(int n) const
{
    if (!active) return 0;
    if (!KnownVariation(variationMode)) return 0;
    const int b0 = Improves(FitFrequency), b1 = Improves(FitAmplitude), b2 = Improves(FitPhase);
    // A varying quantity counts n times, a shared one once. With all three improved, n = 3 and
    // VaryAmplitude, that is 1 + 3 + 1 = 5.
    return b0 + (VariesAmplitude(variationMode) ? n * b1 : b1) + (VariesPhase(variationMode) ? n * b2 : b2);
}

double CFrequencyVar::ModeAmplitude(int name) const
{
    switch (variationMode) {
    case VaryNone: return amplitude;
    case VaryAmplitudeAndPhase:
    case VaryAmplitude: return Amplitude(name);
    // The amplitude array exists in this mode too, so -1 is passed to get past it to the shared
    // value. ModePhase does the same for VaryAmplitude.
    case VaryPhase: return Amplitude(-1);
    default: return 0.0;
    }
}

double CFrequencyVar::ModePhase(int name) const { return variationMode == VaryAmplitude ? Phase(-1) : Phase(name); }

double CFrequencyVar::Value(double t, int name) const
{
    if (!KnownVariation(variationMode)) return 0.0;
    return ModeAmplitude(name) * std::sin(kTwoPi * ModelCycles(Frequency(), t, ModePhase(name)));
}

double CFrequencyVar::Argument(double t, int name) const { return kTwoPi * ModelFrac(Frequency(), t, Phase(name)); }

CFrequencyVar& CFrequencyVar::Assign(const CFrequencyVar& other)
{
    // Frees the per-name arrays of this record. Its index and any composition are not touched by
    // the copy.
    SetVariationMode(0);
    frequency = other.frequency;
    amplitude = other.amplitude;
    phase = other.phase;
    improve = other.improve;
    active = other.active;
    return *this;
}

// ---------------------------------------------------------------- CFrequency

CFrequency::~CFrequency()
{
    // The records composed from this one must not reach it any more: table
    // records are destroyed in any order.
    dependents.forEach([this](CDependency& d) {
        if (!d.pointer) return;
        if (d.pointer->term1.pointer == this) d.pointer->term1.pointer = nullptr;
        if (d.pointer->term2.pointer == this) d.pointer->term2.pointer = nullptr;
    });
    // Takes this record out of its own bases' lists, which would otherwise keep a pointer to a
    // destroyed record.
    ClearDependency();
    dependents.removeall();
}

void CFrequency::GetBaseIndex(int term, int* i) const
{
    *i = -1;
    if (!dependent) return;
    if (term == 0)
        *i = term1.index;
    else if (term == 1)
        *i = term2.index;
}

void CFrequency::SetBase(int term, int i, CFrequency* base)
{
    // Without a composition there is no term to link, so ApplyComposition has to come first.
    if (!dependent || (term != 0 && term != 1)) return;
    CDependency& d = term == 0 ? term1 : term2;
    d.SetPointer(i, base);
    // The base files this record under its current index, and ClearDependency looks it up by the
    // same number, so index must not change while the link stands.
    if (base) base->AddDependency(d.factor, index, this);
}

CMyString CFrequency::DependencyText() const
{
    if (!dependent) return CMyString();
    std::string first = term1.Text().Str();
    std::string second = term2.Text().Str();
    // A negative second term brings its own sign, so a plus is added only for a positive one:
    // "=2f1+3f2", but "=2f1-f2".
    if (!second.empty() && second[0] != '-') return "=" + first + "+" + second;
    return "=" + first + second;
}

int CFrequency::SetDependency(const CMyString& text)
{
    CComposition c = ParseComposition(text, index);
    if (c.kind == CComposition::kRefused) return -1;
    ApplyComposition(c);
    return 0;
}

void CFrequency::ApplyComposition(const CComposition& c)
{
    if (c.kind == CComposition::kRefused) return;
    // Must run while the old pointers are still in place, since it signs off from the former
    // bases. For kNone nothing more happens, and the record keeps its last frequency as an
    // independent one.
    ClearDependency();
    if (c.kind == CComposition::kReset) {
        frequency = 0.0;
        active = 1;
    } else if (c.kind == CComposition::kComposed) {
        // Only index and factor are taken over; the pointers stay null until SetBase is called.
        term1.index = c.term1.index;
        term1.factor = c.term1.factor;
        if (c.term2.index != -1) {
            term2.index = c.term2.index;
            term2.factor = c.term2.factor;
        }
        dependent = 1;
        // A composed frequency follows its bases and is never fitted.
        improve &= ~(1 | 8);
    }
}

void CFrequency::ClearDependency()
{
    dependent = 0;
    for (CDependency* d : {&term1, &term2}) {
        // Sign off before the pointer and index are wiped; a null pointer means the base was never
        // linked or has been destroyed.
        if (d->pointer) d->pointer->RemoveDependency(index);
        d->pointer = nullptr;
        d->index = -1;
    }
}

void CFrequency::SetImproveFlag(int bit)
{
    // Keeps the frequency of a composed record out of the fit, matching the bits that
    // ApplyComposition clears.
    if (bit == 0 && dependent) return;
    CFrequencyVar::SetImproveFlag(bit);
}

namespace {
double ParseG(const std::string& text)
{
    double v = 0.0;
    ScanDouble(text.c_str(), &v);
    return v;
}
}  // namespace

std::ostream& CFrequency::Write(std::ostream& out, int marks) const
{
    std::string f = dependent ? DependencyText().Str() : FormatGReadable(Frequency(), 15);
    if (marks && active && Improves(FitFrequency)) f = "*" + f + "*";
    std::string tail = ValueColumns(*this, marks);
    if (dependent) {
        // The value as the bases are written (15 digits), so that a file
        // read back writes the same line again.
        double value = 0.0;
        // Turns false when a term has an index but no linked base; the stored frequency is then
        // written instead of a partial sum.
        bool bases = true;
        for (const CDependency* d : {&term1, &term2}) {
            if (d->index == -1) continue;
            if (!d->pointer)
                bases = false;
            else
                value += d->factor * ParseG(FormatGReadable(d->pointer->Frequency(), 15));
        }
        tail += "\t" + FormatGReadable(bases ? value : Frequency(), 15);
    }
    return WriteLine(out, *this, f, tail);
}

std::istream& CFrequency::Read(std::istream& in)
{
    std::string rest = RestOfLine(in);
    bool inactive;
    // Called only to cut rest at the closing ")". The opening one remains, and ReadFrequencyWord
    // detects it again and skips it.
    LineBody(rest, &inactive);
    std::string word;
    const char* after = ReadFrequencyWord(rest.c_str(), rest.data() + rest.size(), &inactive, &word);
    // Amplitude and phase first: a value there that is not a finite
    // number, or not a whole field, makes the line unusable, and the
    // record stays as it was.
    CFieldReader numbers(after, rest.c_str() + rest.size(), FieldMode::Blanks);
    double a = 0.006, ph = 0.0;
    numbers.Number(&a);
    numbers.Number(&ph);
    if (numbers.Bad()) {
        in.setstate(std::ios::failbit);
        return in;
    }
    bool hasNumber = false;
    if (!word.empty() && word[0] == '=') {
        // A number that does not fit, or a NUL byte (no text of a
        // composition): unchanged, and the reader is told.
        if (word.find('\0') != std::string::npos || SetDependency(word) != 0) {
            in.setstate(std::ios::failbit);
            return in;
        }
    } else {
        double f;
        if (!WholeNumber(word, &f)) {
            // Nothing usable: the record stays as it was and the reader
            // learns of it through the stream.
            in.setstate(std::ios::failbit);
            return in;
        }
        // A plain number ends any composition, so the record leaves its bases' lists before it
        // takes the new value.
        ClearDependency();
        active = 1;
        frequency = f;
        hasNumber = true;
    }
    if (a == 0.0) a = 0.0;  // no negative zero
    (nameAmplitude && nameCount > 0 ? nameAmplitude[0] : amplitude) = a;
    (namePhase && nameCount > 0 ? namePhase[0] : phase) = std::fmod(ph, 1.0);
    active = inactive ? 0 : 1;
    // Applies to a written number only: a composition that was reset also has frequency 0, but
    // stays active unless the line is in parentheses.
    if (hasNumber && frequency == 0.0) active = 0;
    return in;
}

int CFrequency::AddDependency(int factor, int i, CFrequency* record)
{
    if (!record) {
        std::cerr << "NULL-pointer given to AddDependency!!!" << std::endl;
        return -1;
    }
    // A composed record cannot serve as a base, so the lists of dependents stay one level deep.
    if (dependent) return -1;
    int pos = FindDependent(i);
    // A record already listed under this index is updated in place, so it does not appear twice.
    if (pos >= 0) {
        CDependency* d = dependents.entry(pos);
        d->factor = factor;
        d->pointer = record;
    } else {
        dependents.addhead(CDependency(i, factor, record));
    }
    return 0;
}

void CFrequency::RemoveDependency(int i)
{
    int pos = FindDependent(i);
    if (pos < 0) {
        std::cerr << "A dependance for Frequency " << i << " was not found !!!" << std::endl;
        return;
    }
    dependents.removeat(pos);
}

int CFrequency::FindDependent(int i) const
{
    int pos = 0, found = -1;
    // Counts positions from 0 in list order, the form in which entry and removeat take them. The
    // walk continues after a hit, and the test on found keeps the first one.
    dependents.forEach([&](const CDependency& d) {
        if (found < 0 && d.index == i) found = pos;
        ++pos;
    });
    return found;
}

void CFrequency::CheckBaseActive()
{
    // Works in one direction: an active base does not switch the record on again. Terms without a
    // linked base are passed over, so call this after SetBase.
    if ((term1.pointer && !term1.pointer->active) || (term2.pointer && !term2.pointer->active)) active = 0;
}

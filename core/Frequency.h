// One term of the model: zero point + sum of A * sin(2 pi frac(f t + phi)).
//
// CFrequencyBase is the plain term, CFrequencyVar adds amplitudes and phases
// per name group of one name column, CFrequency adds composition (a
// frequency that is an integer combination of one or two other records of
// the same table) and the frequency line, the text form of a term.
#pragma once
#include <cmath>
#include <iosfwd>
#include <string>

#include "core/Cycles.h"
#include "core/List.h"
#include "core/MyString.h"

class CFrequency;

// One composition term {base index, factor, base pointer}, or one element of
// a base's list of the records composed from it.
class CDependency {
public:
    CDependency(int index = -1, int factor = 0, CFrequency* pointer = nullptr)
        : index(index), factor(factor), pointer(pointer)
    {
    }

    // "", "f2", "-f2", "3f2" (number = index + 1).
    CMyString Text() const;
    // Stores the pointer; complains (and stores it anyway) when the index
    // is not the one already stored.
    void SetPointer(int index, CFrequency* record);

    int index;
    int factor;
    CFrequency* pointer;  // not owned
};

// The outcome of parsing a composition text, before any record changes.
struct CComposition {
    enum Kind {
        kNone,      // no leading '=': the record becomes independent, keeps its value
        kReset,     // not a usable composition: independent, frequency 0, active
        kComposed,  // one or two terms
        kRefused    // a number that does not fit: nothing changes (see message)
    };
    int kind = kNone;
    CDependency term1;
    CDependency term2;
    CMyString message;  // why a kRefused text was refused
};

// Parses "=k1 f n1 [+-] k2 f n2" (blanks ignored, factors optional, one
// '*' allowed before each f) for the record with index ownIndex.
CComposition ParseComposition(const CMyString& text, int ownIndex);

// The start of a frequency line's body [body, end): an optional "(" (an
// inactive line) and the first run of non-blank characters, NUL bytes
// among them. Returns the text after the word.
const char* ReadFrequencyWord(const char* body, const char* end, bool* inactive, std::string* word);

// Variation modes of a term: which of its amplitude and phase have a value
// of their own for each name of the period's variation column. The numbers
// are those the fit dialogs pass and the fitter reads.
enum VariationModeCode {
    VaryNone = 0,               // one amplitude and one phase
    VaryAmplitudeAndPhase = 1,  // both per name
    VaryAmplitude = 2,          // amplitude per name, one phase
    VaryPhase = 3               // one amplitude, phase per name
};
// Modes outside 0..3 give a term of value 0 and no parameters.
inline bool KnownVariation(int mode) { return mode >= VaryNone && mode <= VaryPhase; }
inline bool VariesAmplitude(int mode) { return mode == VaryAmplitudeAndPhase || mode == VaryAmplitude; }
inline bool VariesPhase(int mode) { return mode == VaryAmplitudeAndPhase || mode == VaryPhase; }

// What a fit parameter of a term is; the same number is the term's improve
// bit for it (Improves(FitAmplitude) asks whether the amplitude is fitted).
enum FitKind { FitFrequency = 0, FitAmplitude = 1, FitPhase = 2 };

constexpr double kTwoPi = 6.283185307179586;
// The fractional part, with the sign of x.
inline double Frac(double x) { return x - std::trunc(x); }

class CFrequencyBase {
public:
    CFrequencyBase() = default;
    virtual ~CFrequencyBase() = default;
    // Records live in tables and point at each other: never copied.
    CFrequencyBase(const CFrequencyBase&) = delete;
    CFrequencyBase& operator=(const CFrequencyBase&) = delete;

    virtual double Frequency() const { return frequency; }
    virtual double Amplitude(int name) const { return amplitude; }
    virtual double Phase(int name) const { return phase; }
    virtual int IsEmpty() const;
    virtual void GetBaseIndex(int term, int* index) const { *index = -1; }
    virtual void SetBase(int term, int index, CFrequency* base) {}
    virtual int VariationMode() const { return 0; }
    virtual void SetVariationMode(int mode) {}
    virtual void AllocVariations(int n) {}
    virtual int ParameterCount(int n) const;
    virtual int IsDependent() const { return 0; }
    virtual CMyString DependencyText() const { return CMyString(); }
    // Returns 0, or -1 when the text was refused and nothing changed.
    virtual int SetDependency(const CMyString& text) { return 0; }
    virtual void ClearDependency() {}
    virtual void SetImproveFlag(int bit);
    // One frequency line without the line end; marks put asterisks around
    // the improved values of an active record (the log form).
    virtual std::ostream& Write(std::ostream& out, int marks) const;
    // The body of one frequency line (after "F" and the number).
    virtual std::istream& Read(std::istream& in);

    // Time of the extremum of this term nearest to t: the maximum of the
    // sine for magnitudes (intensity 0), the minimum for intensity. For a
    // frequency of 0 (or not finite) there is none: t is returned and
    // HasEpoch() is false, so callers show "-".
    double Epoch(double t, int intensity) const;
    bool HasEpoch() const;
    // After a fit: a negative fitted amplitude is turned round by half a
    // cycle, and the phase is brought into [0, 1).
    void Normalize();

    int GetIndex() const { return index; }
    int GetImproveFlags() const { return improve; }
    int Improves(int bit) const { return (improve >> bit) & 1; }

    // The fitter, the period, the project and the panels read and write
    // these directly.
    int index = 0;
    double frequency = 0.0;
    double amplitude = 0.0;
    double phase = 0.0;
    int improve = 0;  // bit FitKind: 0 frequency, 1 amplitude, 2 phase; 3..5 saved copy
    int active = 1;
};

class CFrequencyVar : public CFrequencyBase {
public:
    CFrequencyVar() = default;
    CFrequencyVar(double frequency, double amplitude, double phase);
    ~CFrequencyVar() override;

    double Amplitude(int name) const override;
    double Phase(int name) const override;
    int VariationMode() const override { return variationMode; }
    void SetVariationMode(int mode) override;
    void AllocVariations(int n) override;
    int ParameterCount(int n) const override;

    // The amplitude and phase that the term uses for a point with name ID
    // name under the variation mode (amplitude 0 for an unknown mode).
    double ModeAmplitude(int name) const;
    double ModePhase(int name) const;
    // The term's contribution at time t for a point whose name in the
    // variation column has ID name.
    double Value(double t, int name) const;
    // 2 pi frac(f t + phase(name)) in radians (frac with the sign of its
    // argument); the fraction of f t is taken from the exact product
    // (ModelFrac), so the sine keeps its digits at Julian dates.
    double Argument(double t, int name) const;
    // Copies frequency, amplitude, phase, improve flags and active flag;
    // this record loses its per-name values.
    CFrequencyVar& Assign(const CFrequencyVar& other);

    int variationMode = VaryNone;     // VariationModeCode
    double* namePhase = nullptr;      // per name ID, owned
    double* nameAmplitude = nullptr;  // per name ID, owned
    int nameCount = 0;                // entries of each array

private:
    void FreeVariations();
};

class CFrequency : public CFrequencyVar {
public:
    CFrequency() = default;
    ~CFrequency() override;

    void GetBaseIndex(int term, int* index) const override;
    void SetBase(int term, int index, CFrequency* base) override;
    int IsDependent() const override { return dependent; }
    CMyString DependencyText() const override;
    int SetDependency(const CMyString& text) override;
    void ClearDependency() override;
    void SetImproveFlag(int bit) override;
    std::ostream& Write(std::ostream& out, int marks) const override;
    std::istream& Read(std::istream& in) override;

    // Takes a parse result for this record (see ParseComposition).
    void ApplyComposition(const CComposition& c);

    // Registers a record composed from this one; -1 for a null record or
    // when this record is itself composed.
    int AddDependency(int factor, int index, CFrequency* record);
    void RemoveDependency(int index);
    int FindDependent(int index) const;
    // A composed record whose base is inactive becomes inactive.
    void CheckBaseActive();

    // Derivative of this record's term with respect to its own frequency
    // (kind 0, including the records composed from it), amplitude (1) or
    // phase (2), kind being a FitKind. Defined with the fitter.
    double DerivativeTerm(int kind, double t, int name);

    const CDependency& Term(int i) const { return i == 0 ? term1 : term2; }
    CList<CDependency>& Dependents() { return dependents; }

    int dependent = 0;
    CDependency term1;
    CDependency term2;
    CList<CDependency> dependents;  // records composed from this one
};

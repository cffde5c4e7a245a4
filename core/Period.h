// CPeriod: the current model (a fixed table of frequency records, zero
// point, residual variance), its evaluation on the data, the frequency file
// and artificial data, and the state of the least-squares fitter.
#pragma once
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "core/Frequency.h"
#include "core/Matrix.h"
#include "core/MyString.h"

class CTimeString;

class CPeriod {
public:
    explicit CPeriod(int capacity);
    ~CPeriod();
    CPeriod(const CPeriod&) = delete;
    CPeriod& operator=(const CPeriod&) = delete;

    // Record i; fatal (-2) outside the used slots.
    CFrequency* Get(int i);
    const CFrequency* Get(int i) const;
    // Makes slots 0..k usable (new slots inactive); never past capacity - 1.
    void EnsureSlots(int k);
    void AddSlot() { EnsureSlots(used); }
    // The highest frequency number (slot index + 1) that can be opened.
    int SlotLimit() const { return capacity - 1; }
    int GetUsed() const { return used; }
    int GetCapacity() const { return capacity; }
    int FirstEmpty() const;
    int CountActive() const;
    void BuildActiveIndex();

    void SelectAmplitudesAndPhases();
    void SelectAllParameters();
    void SaveImproveFlags();
    void RestoreImproveFlags();

    // Resolves the base pointers of record i (every used record for -1) and
    // registers it with its bases.
    void UpdatePointers(int i);
    void UpdateDependentFrequencies();
    void NormalizeAll();
    // calculated := model value for every selected point.
    void CalculateValues(CTimeString& ts);
    // zero point + sum over the active records of the overall terms.
    double ModelValue(double t) const;

    // Gives record i the composition text (or makes it independent when the
    // text does not start with '='). A composition whose base is not a used
    // slot, is itself composed, or would make a base of other records
    // composed, is refused: the record is unchanged and *message (if given)
    // says why. Returns 0 when the text was taken, 1 when refused.
    int SetComposition(int i, const CMyString& text, CMyString* message = nullptr);
    // Why record i may not carry composition c, or "" when it may.
    CMyString CheckComposition(int i, const CComposition& c) const;
    // Whether every record composed from record i stays a finite number
    // when record i takes the frequency value.
    bool ComposedStayFinite(int i, double value) const;

    // Reads a frequency file; returns the number of lines it could not
    // use, or -1 when the file cannot be opened. The name is stored in
    // either case.
    // *linesRead (if given): the frequency lines read into a slot.
    int Load(const CMyString& name, int* linesRead = nullptr);
    // Writes the frequency file; false when it cannot be written.
    bool Save(const CMyString& name) const;
    CMyString GetFileName() const { return fileName; }
    // The active records with improve marks, one line each (the log form).
    std::ostream& WriteActive(std::ostream& out) const;

    // Writes "t\tvalue" lines from start - margin to end + margin. A step
    // not above 0 becomes 1 (*step is updated). Returns "" on success,
    // else a message (nothing or only part of the file written). Every
    // kArtificialPollLines lines it shows the share of the time range done
    // (ShowProgress) and asks CheckInterrupt; a cancel ends the file after
    // that whole line and counts as success. *outcome (if given) tells how
    // far it got.
    struct ArtificialOutcome {
        long long lines = 0;    // lines written
        double lastTime = 0.0;  // the time of the last of them
        bool cancelled = false;
    };
    CMyString WriteArtificialData(const CMyString& name, double start, double end, double* step, double margin,
                                  int append, ArtificialOutcome* outcome = nullptr) const;
    static constexpr int kArtificialPollLines = 4096;

    // ---- least-squares fit (Fitter.cpp) ----
    // One fitted parameter.
    struct FitParameter {
        double derivative = 0.0;  // d model / d parameter at the current point
        double gradient = 0.0;    // sum of derivative * residual (* weight)
        double saved = 0.0;       // value at the start of the iteration
        double* value = nullptr;  // the live value the fit changes
        int frequencyIndex = 0;   // the record it belongs to
        int kind = FitFrequency;  // a FitKind: 0 frequency, 1 amplitude, 2 phase
        int name = -1;            // name ID of a per-name parameter, -1 overall
    };

    // Results of Fit, Iterate and MarquardtStep. FitRefused: a selected
    // point's time, data value or (with weights) weight, the weight sum or a
    // start value of the model is not a finite number, nothing is selected,
    // or FitProblem has an objection; the fit did not start and nothing was
    // changed. FitNearSingular (Fit and Iterate only): the fit ran to its
    // end, but its normal equations were singular but for rounding, so some
    // of the parameters are not determined by the data.
    enum { FitDone = 0, FitSingular = 1, FitCancelled = 2, FitRefused = 3, FitNearSingular = 4 };
    // The damping factor always stays inside these bounds.
    static constexpr double kLambdaMin = 1e-15;
    static constexpr double kLambdaMax = 1e15;

    // The number of parameters a fit on ts would have with the improve
    // flags, variation modes and variation column as they stand, the zero
    // point included; counted without building anything.
    long long CountFitParameters(CTimeString& ts);
    // Why a fit on ts cannot run, or "": more parameters than
    // FitParameterLimit(PhysicalMemory()) allows, or fewer selected
    // points (of non-zero weight, with weights) than parameters. Changes
    // nothing and allocates nothing of the size it refuses.
    std::string FitProblem(CTimeString& ts);
    // CFrequency::CheckBaseActive on every used record: a composed
    // frequency with an inactive base becomes inactive. Returns the number
    // of records it switched off.
    int CheckBasesActive();

    int Fit(CTimeString& ts);
    int Iterate(CTimeString& ts);
    void SetUpParameters(CTimeString& ts);
    int CountParameters(int n) const;
    void ReleaseParameters();
    int MarquardtStep();
    void ClearNormalEquations();
    void AccumulateNormalEquations();
    void ScaleMatrix();
    void ApplyStep();
    double ResidualVariance(CTimeString& ts);
    void Derivatives(double t, int name);

    CMatrix normal;                      // P x P during a fit
    CMatrix scaled;                      // P x P, inverted in place
    FitParameter* parameters = nullptr;  // owned, only during a fit
    int parameterCount = 0;              // P
    int iterations = 0;
    double lambda = 0.001;
    CTimeString* timeString = nullptr;  // not owned, only during a fit
    int iterationLimit = 0;

private:
    struct FitWork;  // Fitter.cpp; only during a fit
    FitWork* fitWork = nullptr;

    // SetUpParameters in three steps. Choosing: which parameters the fit
    // has, after the zero point, in table order (record index order; per
    // record frequency, amplitudes, phases; per-name ones in the name
    // table's order). Allocating: the per-name arrays, the start values of
    // amplitudes, the parameter table bound to the live values, the
    // matrices and the iteration limit. Indexing: the working lookups of
    // the accumulation (active terms, the rows that can be non-zero for
    // each name).
    struct ParameterChoice {
        int frequencyIndex;
        int kind;  // FitKind
        int name;  // -1 overall
    };
    // Appends the choice to *chosen (when given) and returns its size.
    long long ChooseParameters(CTimeString& ts, std::vector<ParameterChoice>* chosen);
    // After a completed fit: whether the unit-diagonal normal matrix at its
    // end, with the phases counted from the middle of the selected times,
    // has a pivot below NearSingularPivot; FitCancelled when the user
    // cancelled while that was found out.
    int CheckConditioning(CTimeString& ts);
    // The lower triangle of the normal matrix copied into the upper.
    void MirrorNormalEquations();
    void ScaleMatrix(double damping);
    void AllocateParameters(const std::vector<ParameterChoice>& chosen);
    void IndexParameters();

    // True when the fit may start on ts (see FitRefused).
    bool FitInputUsable(CTimeString& ts);
    // The parameters whose derivative can be non-zero at a point of that
    // name, ascending; count in *n.
    const int* RowsForName(int name, int* n) const;
    struct PointTerms;  // Fitter.cpp; one per thread
    // The model at (t, name), keeping each term's amplitude, sine and cosine
    // in pt for FillDerivatives.
    double PrepareTerms(PointTerms& pt, double t, int name) const;
    // The derivatives of the listed parameters at the point prepared in
    // pt, into d[0 .. n - 1].
    void FillDerivatives(const PointTerms& pt, int name, const int* rows, int n, double* d) const;
    // The derivative by the frequency of term k (of the prepared point),
    // with the terms composed from it.
    double FrequencyDerivative(const PointTerms& pt, int k) const;
    // Residual variance over the selected points of ts; with poll, a long
    // pass looks for a cancel (then fitWork->interrupted is set and the sum
    // is incomplete).
    double Variance(CTimeString& ts, bool poll);
    // CheckInterrupt now, or (timed) only every few tens of milliseconds.
    int Interrupted();
    int PollInterrupt();
    // Back to the values at the start of the iteration and its variance.
    void RestoreSavedState(double variance);
    // Flips negative per-name amplitudes (and what goes with them) so that
    // the normalisation after a fit keeps the model in every variation mode.
    void NormalizeVariations();

public:
    // ---- end of least-squares fit block ----

    // Read and written directly by the project and the panels.
    double zeroPoint = 0.0;
    double residualVariance = 0.0;
    int used = 0;
    int useWeights = 0;
    int dataMode = 0;         // 0 original, 1 adjusted: the data of the last fit
    int variationColumn = 0;  // name column of per-name amplitudes and phases

    // The indices of the active used records, as BuildActiveIndex made them.
    int activeCount = 0;
    int* activeIndex = nullptr;  // owned

private:
    friend int ReadPeriod(std::istream& in, CPeriod& period, std::string* messages, int* linesRead);

    // A record as it was before a line of a file composed it: put back
    // whole when the composition is refused.
    struct CLineState {
        double frequency = 0.0, amplitude = 0.0, phase = 0.0;
        int active = 0, improve = 0, dependent = 0;
        CDependency term1, term2;  // index and factor
    };
    static CLineState StateOf(const CFrequency& r);
    // Gives record r the state s; its base pointers are resolved later.
    static void PutBack(CFrequency& r, const CLineState& s);

    // Why record i cannot be composed from record base, or "".
    std::string BaseProblem(int i, int base) const;
    // Refuses the compositions that a file left pointing at unusable bases,
    // whose value is not a finite number, or (for a record that a line of
    // the file composed) that would take the base of a record composed
    // before the file. A record in before gets its whole state back from
    // there; any other keeps its value without the composition. Returns the
    // number of compositions refused.
    int RefuseBadCompositions(std::string* messages, const std::map<int, CLineState>& before);
    double ComposedValue(const CDependency& t1, const CDependency& t2, int replaced, double value) const;

    CFrequency* records;  // capacity records, owned
    int capacity;
    CMyString fileName;
};

using FitParameter = CPeriod::FitParameter;

// The most parameters a fit may have whatever the memory: one inversion of
// a larger normal matrix takes many minutes.
constexpr long long kMaxFitParameters = 10000;
// The memory a fit of P parameters takes for its normal equations: the
// normal and the scaled matrix, the copy an inversion makes and one
// partial matrix of the sums over the points, P x P doubles each.
double FitMemoryBytes(long long parameters);
// The most parameters whose normal equations take at most half of
// memoryBytes (the rest is left to the data and the system), and never more
// than kMaxFitParameters.
long long FitParameterLimit(double memoryBytes);
// A pivot of the unit-diagonal normal matrix of P parameters below this
// means a parameter that the data do not determine: the pivot is the
// squared sine of the angle between its derivatives and the span of those
// of the others, and the rounding of sums over the points and of the
// factorisation leaves a pivot of a few P epsilon where that angle is 0:
// a thousand times that is the margin.
double NearSingularPivot(int parameters);

// One frequency line per used record that is active or has a non-zero
// frequency.
std::ostream& WritePeriod(std::ostream& out, const CPeriod& period);
// Reads frequency lines (and comment lines) into their slots up to a "["
// (left in the stream), the end, or an unrecognised line; then recomputes
// the composed frequencies. Returns the number of lines that could not be
// used; each is reported on the error stream (control characters made
// visible) and, when messages is given, appended to it. *linesRead (if
// given) counts the frequency lines that were read into a slot.
int ReadPeriod(std::istream& in, CPeriod& period, std::string* messages = nullptr, int* linesRead = nullptr);

/*
 * Holds a model of sine terms in a fixed array of slots, computes its values, and reads and writes
 * it as text. A slot may be a combination frequency, composed from one or two other slots; a base
 * may not itself be a combination, so one pass over the slots resolves them all. Compositions are
 * stored as slot index and factor, and the pointers to the bases are set again from the indices
 * before use. After a base frequency or a composition changes, UpdateDependentFrequencies has to
 * run. Reading a file first takes all lines, then refuses compositions that cannot hold, then
 * resolves the rest.
 */
#include "core/Period.h"

#include <cmath>
#include <iostream>
#include <sstream>
#include <vector>

#include "core/Fatal.h"
#include "core/Files.h"
#include "core/NumText.h"
#include "core/PointChunks.h"
#include "core/Progress.h"
#include "core/TextFields.h"
#include "core/TimeString.h"

namespace {

const char* const kBeyondNumbers = "the combined frequency is beyond the numbers that can be kept";

// A diagnostic of the frequency-file reader: the error stream, and the
// caller's collection when it keeps one.
void Report(std::string* messages, const std::string& text)
{
    std::cerr << text << std::endl;
    if (messages) *messages += text + "\n";
}

const char* const kUnknownLine = "This line-format is not recognized...\nLine:";

}  // namespace

// All slots are allocated here and the array is not grown later in this code, so pointers from one
// record to another stay valid. A negative capacity counts as 0.
CPeriod::CPeriod(int cap) : capacity(cap > 0 ? cap : 0)
{
    records = new CFrequency[capacity];
    for (int i = 0; i < capacity; ++i) records[i].index = i;
}

CPeriod::~CPeriod()
{
    ReleaseParameters();
    delete[] records;
    delete[] activeIndex;
}

// Only slots below used can be reached; a new slot needs EnsureSlots first, or this ends the
// program.
CFrequency* CPeriod::Get(int i)
{
    if (i < 0 || i >= used)
        FatalExit(-2, "CPeriod[" + std::to_string(i) + "]: out of range of [0," + std::to_string(used) + ")...");
    return &records[i];
}

const CFrequency* CPeriod::Get(int i) const { return const_cast<CPeriod*>(this)->Get(i); }

// Opens slots up to the zero-based k, inactive. A request with k + 1 at or above the capacity is
// ignored without a message: with capacity 10, k = 8 is the highest that opens. Callers check the
// limit before they call Get.
void CPeriod::EnsureSlots(int k)
{
    int m = k + 1;
    if (used >= m || m >= capacity) return;
    for (int i = used; i < m; ++i) {
        records[i].index = i;
        records[i].active = 0;
    }
    used = m;
}

// When no slot is empty the last used one is returned, and -1 when none is in use.
int CPeriod::FirstEmpty() const
{
    for (int i = 0; i < used; ++i)
        if (records[i].IsEmpty()) return i;
    return used - 1;
}

int CPeriod::CountActive() const
{
    int n = 0;
    for (int i = 0; i < used; ++i)
        if (records[i].active) ++n;
    return n;
}

// The index is a snapshot: it has to be built again after an active flag changes.
void CPeriod::BuildActiveIndex()
{
    delete[] activeIndex;
    activeCount = CountActive();
    activeIndex = new int[activeCount];
    int k = 0;
    for (int i = 0; i < used; ++i)
        if (records[i].active) activeIndex[k++] = i;
}

void CPeriod::SelectAmplitudesAndPhases()
{
    for (int i = 0; i < used; ++i) {
        // Clears bit 0, the frequency, so that only amplitude and phase are left to be improved.
        records[i].improve &= ~1;
        records[i].SetImproveFlag(FitAmplitude);
        records[i].SetImproveFlag(FitPhase);
    }
}

void CPeriod::SelectAllParameters()
{
    for (int i = 0; i < used; ++i)
        for (int bit = 0; bit < 3; ++bit) records[i].SetImproveFlag(bit);
}

void CPeriod::SaveImproveFlags()
{
    // Times 9 copies the three low bits into bits 3 to 5: 5 (binary 101) becomes 45 (101101). The
    // low bits stay in force and the upper ones are the saved set.
    for (int i = 0; i < used; ++i) records[i].improve = (records[i].improve & 7) * 9;
}

void CPeriod::RestoreImproveFlags()
{
    for (int i = 0; i < used; ++i) {
        CFrequency& r = records[i];
        // Brings the saved bits down and keeps them saved, so a restore can be repeated: 42
        // (101010) gives 5 and then 45 again.
        r.improve = ((r.improve >> 3) & 7) * 9;
        // A record composed in the meantime keeps its frequency fixed.
        if (r.dependent) r.improve &= ~1;
    }
}

void CPeriod::UpdatePointers(int i)
{
    if (i == -1) {
        for (int j = 0; j < used; ++j) UpdatePointers(j);
        return;
    }
    if (i < 0 || i >= used) FatalExit(-1, "Tried to update a bad pointer !!!");
    CFrequency& r = records[i];
    for (int term = 0; term < 2; ++term) {
        int k;
        r.GetBaseIndex(term, &k);
        // An unused first term ends the work, so a composition with a single term must have it in
        // term1.
        if (k == -1) return;
        if (k < 0 || k >= used) FatalExit(term == 0 ? -1 : -2, "Bad pointer requested !!!");
        r.SetBase(term, k, &records[k]);
    }
}

// Returns how many records went from active to inactive. The pointers are refreshed first because
// the check concerns the bases.
int CPeriod::CheckBasesActive()
{
    UpdatePointers(-1);
    int switched = 0;
    for (int i = 0; i < used; ++i) {
        CFrequency& r = records[i];
        const int was = r.active;
        r.CheckBaseActive();
        if (was && !r.active) ++switched;
    }
    return switched;
}

// Sums factor times base frequency for each composed record: with F1 = 1.5 and F2 = 0.25, a record
// composed as 2 F1 + F2 becomes 3.25. The order of the slots does not matter as long as no base is
// itself composed, which CheckComposition and RefuseBadCompositions see to.
void CPeriod::UpdateDependentFrequencies()
{
    UpdatePointers(-1);
    for (int i = 0; i < used; ++i) {
        CFrequency& r = records[i];
        if (!r.dependent) continue;
        double a = 0.0;
        for (CDependency* d : {&r.term1, &r.term2}) {
            if (!d->pointer) continue;
            // A mismatch is only reported; the sum still uses the record the pointer leads to.
            if (d->index != d->pointer->index)
                std::cerr << "something about the pointers is wrong !!!" << std::endl
                          << "Should be:" << d->index << " is:" << d->pointer->index << std::endl;
            a += d->factor * d->pointer->Frequency();
        }
        r.frequency = a;
    }
}

void CPeriod::NormalizeAll()
{
    for (int i = 0; i < used; ++i) records[i].Normalize();
}

void CPeriod::CalculateValues(CTimeString& ts)
{
    // Checked before the work starts, because the column indexes the ids of every point below.
    CTimeString::CheckColumn(variationColumn);
    std::vector<const CFrequency*> terms;
    for (int i = 0; i < used; ++i)
        if (records[i].active) terms.push_back(&records[i]);
    CDataPoint* const* points = ts.SelectedArray();
    const int column = variationColumn;
    // Each point on its own: the chunks only spread the work.
    auto run = [&](int first, int end, int, int, const COrderedJob&) {
        for (int k = first; k < end; ++k) {
            CDataPoint& p = *points[k];
            const int name = p.ids[column];
            double value = zeroPoint;
            // The terms are added in slot order for every point, so the rounding does not depend
            // on how the points are split among workers.
            for (const CFrequency* r : terms) value += r->Value(p.time, name);
            p.calculated = value;
        }
    };
    const int count = ts.GetSelectedCount();
    const int chunk = ChunkPoints(count, 1.0, 0.0);
    auto job = MakeChunkJob(
        count, chunk, run, [](int) { return true; }, [] { return true; });
    int workers = 1, slots = 1;
    PlanChunks(count, chunk, 0.0, &workers, &slots);
    job.Slots(slots);
    RunOrdered(job, workers, slots);
}

// Works from the record's own amplitude and phase and takes no name, unlike CalculateValues, which
// passes the point's name ID to each term. Active records of an unknown variation mode add
// nothing.
double CPeriod::ModelValue(double t) const
{
    double value = zeroPoint;
    for (int i = 0; i < used; ++i) {
        const CFrequency& r = records[i];
        if (!r.active || !KnownVariation(r.variationMode)) continue;
        value += r.amplitude * std::sin(kTwoPi * ModelCycles(r.Frequency(), t, r.phase));
    }
    return value;
}

// ---------------------------------------------------------------- compositions

std::string CPeriod::BaseProblem(int i, int base) const
{
    // Returns the reason why base cannot serve record i, or an empty text. Widened before adding
    // 1, since base may be the largest int. The range test must come first because the last test
    // reads records[base].
    std::string other = "F" + std::to_string(static_cast<long long>(base) + 1);
    if (base < 0 || base >= used)
        return "there is no frequency " + other + " (F1 to F" + std::to_string(used) + " can be used)";
    if (base == i) return "a frequency cannot be composed of itself";
    if (records[base].dependent) return other + " is itself a combination frequency and cannot be a base";
    return std::string();
}

// The value of the terms, with record `replaced` (if not -1) taken at
// `value`; the bases are used slots (checked before).
double CPeriod::ComposedValue(const CDependency& t1, const CDependency& t2, int replaced, double value) const
{
    double a = 0.0;
    for (const CDependency* d : {&t1, &t2}) {
        // Skips an unused term, whose index is -1.
        if (d->index < 0 || d->index >= used) continue;
        // Lets a value be tried without storing it: for 2 F1 with replaced = 0 and value = 5 the
        // result is 10, whatever F1 holds.
        a += d->factor * (d->index == replaced ? value : records[d->index].Frequency());
    }
    return a;
}

// An empty result means the composition may be applied, and so does a text that composes nothing
// and was not refused by the parser. The bases are checked before the value is computed from them.
CMyString CPeriod::CheckComposition(int i, const CComposition& c) const
{
    if (c.kind == CComposition::kRefused) return c.message;
    if (c.kind != CComposition::kComposed) return CMyString();
    std::string refused = "The composition for F" + std::to_string(i + 1) + " is refused: ";
    for (const CDependency* d : {&c.term1, &c.term2}) {
        if (d->index == -1) continue;
        std::string why = BaseProblem(i, d->index);
        if (!why.empty()) return refused + why + ".";
    }
    // The opposite direction: if F3 is composed from F1, F1 cannot become a combination, or F3
    // would rest on a composed base.
    for (int j = 0; j < used; ++j) {
        const CFrequency& r = records[j];
        if (j != i && r.dependent && (r.term1.index == i || r.term2.index == i))
            return refused + "F" + std::to_string(j + 1) +
                   " is composed from it, so it cannot be a combination frequency itself.";
    }
    if (!std::isfinite(ComposedValue(c.term1, c.term2, -1, 0.0))) return refused + kBeyondNumbers + ".";
    return CMyString();
}

// Tells whether record i could take the value without pushing a record composed from it out of
// range. Nothing is changed, so it can be asked before the value is stored.
bool CPeriod::ComposedStayFinite(int i, double value) const
{
    for (int j = 0; j < used; ++j) {
        const CFrequency& r = records[j];
        if (j == i || !r.dependent || (r.term1.index != i && r.term2.index != i)) continue;
        if (!std::isfinite(ComposedValue(r.term1, r.term2, i, value))) return false;
    }
    return true;
}

// Returns 1 and leaves the record untouched when refused, with the reason in message; returns 0
// with an empty message when applied. The check has to precede ApplyComposition, as nothing is
// undone afterwards.
int CPeriod::SetComposition(int i, const CMyString& text, CMyString* message)
{
    CFrequency* r = Get(i);
    CComposition c = ParseComposition(text, i);
    CMyString why = CheckComposition(i, c);
    if (why.Length() > 0) {
        if (message) *message = why;
        return 1;
    }
    if (message) *message = CMyString();
    r->ApplyComposition(c);
    UpdateDependentFrequencies();
    return 0;
}

CPeriod::CLineState CPeriod::StateOf(const CFrequency& r)
{
    CLineState s;
    s.frequency = r.frequency;
    s.amplitude = r.Amplitude(0);
    s.phase = r.Phase(0);
    s.active = r.active;
    s.improve = r.improve;
    s.dependent = r.dependent;
    // Only index and factor are kept; the base pointer is set again from the index by
    // UpdatePointers.
    s.term1 = CDependency(r.term1.index, r.term1.factor);
    s.term2 = CDependency(r.term2.index, r.term2.factor);
    return s;
}

// The dependency is cleared first so that the saved values have the last word. Amplitude and phase
// go to the first per-name value if there is one, otherwise to the plain field. The base pointers
// are not set here, so UpdateDependentFrequencies must follow.
void CPeriod::PutBack(CFrequency& r, const CLineState& s)
{
    r.ClearDependency();
    r.frequency = s.frequency;
    (r.nameAmplitude && r.nameCount > 0 ? r.nameAmplitude[0] : r.amplitude) = s.amplitude;
    (r.namePhase && r.nameCount > 0 ? r.namePhase[0] : r.phase) = s.phase;
    r.active = s.active;
    r.improve = s.improve;
    if (s.dependent) {
        r.dependent = 1;
        r.term1 = CDependency(s.term1.index, s.term1.factor);
        r.term2 = CDependency(s.term2.index, s.term2.factor);
    }
}

// Repeats passes over the composed records until no put-back record is a composition again. A
// record is put back at most once; if its earlier composition fails too, it becomes a plain
// frequency, so the loop ends. Returns the number of records refused or dropped, each counted
// once.
int CPeriod::RefuseBadCompositions(std::string* messages, const std::map<int, CLineState>& before)
{
    int refused = 0;
    // Records given back a composition of their own, which is checked again.
    std::map<int, bool> givenBack;
    for (bool again = true; again;) {
        again = false;
        for (int i = 0; i < used; ++i) {
            CFrequency& r = records[i];
            if (!r.dependent) continue;
            // Only the bases matter here: the records composed from this one
            // are checked (and refused) in their turn.
            std::string why;
            for (const CDependency* d : {&r.term1, &r.term2})
                if (why.empty() && d->index != -1) why = BaseProblem(i, d->index);
            if (why.empty() && !std::isfinite(ComposedValue(r.term1, r.term2, -1, 0.0))) why = kBeyondNumbers;
            const auto was = before.find(i);
            // True while the record still has the composition from the file, not the one it was
            // given back.
            const bool composedByFile = was != before.end() && !givenBack.count(i);
            for (int j = 0; why.empty() && composedByFile && j < used; ++j) {
                const CFrequency& other = records[j];
                // Only an older composition can veto a new one. If the file makes F3 = F1 + F2 and
                // F4 = 2 F3, F3 stays and F4 is refused for its composed base. If F4 = 2 F3 was
                // there before the file, F3 is refused instead.
                const bool older = !before.count(j) || givenBack.count(j);
                if (j != i && other.dependent && older && (other.term1.index == i || other.term2.index == i))
                    why = "F" + std::to_string(j + 1) + " is composed from it";
            }
            if (why.empty()) continue;
            if (composedByFile) {
                Report(messages, "The composition " + r.DependencyText().Str() + " of F" + std::to_string(i + 1) +
                                     " was refused: " + why + ". F" + std::to_string(i + 1) + " stays as it was.");
                PutBack(r, was->second);
                givenBack[i] = true;
                ++refused;
                // A composition that came back can be a wrong base for records already passed, so
                // another pass is needed.
                again = again || r.dependent;
                continue;
            }
            // A composition from before the file that the file's values
            // broke: the record keeps its value as a plain frequency.
            Report(messages, "The composition " + r.DependencyText().Str() + " of F" + std::to_string(i + 1) +
                                 " was dropped: " + why + ".");
            // Kept across ClearDependency, so the record does not depend on what that call leaves
            // in the frequency.
            const double value = r.frequency;
            r.ClearDependency();
            r.frequency = value;
            // A record found in before was counted when its file composition was refused.
            if (was == before.end()) ++refused;
        }
    }
    return refused;
}

// ---------------------------------------------------------------- files

std::ostream& WritePeriod(std::ostream& out, const CPeriod& period)
{
    for (int i = 0; i < period.used; ++i) {
        const CFrequency* r = period.Get(i);
        // Inactive records with a frequency are written too; only inactive ones at 0 are left out.
        if (r->active || r->Frequency() != 0.0) r->Write(out, 0) << '\n';
    }
    return out;
}

std::ostream& CPeriod::WriteActive(std::ostream& out) const
{
    for (int i = 0; i < used; ++i)
        if (records[i].active) records[i].Write(out, 1) << '\n';
    return out;
}

// Returns the number of bad lines. A faulty F line is reported and skipped, but a line starting
// with an unknown character ends the reading. Lines are laid over the records already present;
// slots the file does not name are not cleared by it.
int ReadPeriod(std::istream& in, CPeriod& period, std::string* messages, int* linesRead)
{
    int bad = 0;
    int read = 0;
    // The records that a line of this file composed, as they were before.
    std::map<int, CPeriod::CLineState> before;
    for (;;) {
        in >> std::ws;
        int c = in.get();
        if (c == std::char_traits<char>::eof()) break;
        std::string rest;
        if (c == '#' || c == '/' || c == ';') {
            ReadLine(in, rest);
            continue;
        }
        if (c == '[') {
            // Puts the bracket back so that the caller can read on from it.
            in.unget();
            break;
        }
        ReadLine(in, rest);
        if (c != 'F' && c != 'f') {
            Report(messages, kUnknownLine + VisibleText(std::string(1, static_cast<char>(c)) + rest));
            ++bad;
            break;
        }
        int n;
        const char* body;
        // The slot number is part of the "F" word: "F 7" or "F7.34" has none.
        const bool slotWord = !rest.empty() && !IsBlank(rest[0]) && ScanInt(rest.c_str(), &n, &body) &&
                              (body == rest.data() + rest.size() || IsBlank(*body));
        if (!slotWord || n < 1) {
            Report(messages,
                   kUnknownLine + VisibleText(rest) + "\nafter the F a number is missing or lower than zero !!!");
            ++bad;
            continue;
        }
        // Tested before the slot is opened: EnsureSlots would ignore a number too large, and Get
        // would then end the program.
        if (n > period.SlotLimit()) {
            Report(messages, kUnknownLine + VisibleText(rest) + "\nthe number after the F is larger than " +
                                 std::to_string(period.SlotLimit()) + ", the number of frequencies !!!");
            ++bad;
            continue;
        }
        // A composition that can never be resolved leaves its slot as it was.
        bool inactive;
        std::string word;
        // A first look at the frequency word, only to find a composition; record->Read below
        // parses the same text again from body. As body points into rest, rest must not change
        // until then.
        ReadFrequencyWord(body, rest.data() + rest.size(), &inactive, &word);
        if (!word.empty() && word[0] == '=') {
            CComposition comp = ParseComposition(word, n - 1);
            std::string why = VisibleText(comp.message.Str());
            // Typed into the list such a text resets the record; a line of
            // a file that says nothing usable is skipped and counted.
            if (comp.kind == CComposition::kReset) why = "the composition " + VisibleText(word) + " cannot be used";
            // Only bases that can never exist are refused here. A line for F3 may name F5 although
            // F5 comes later in the file, so the other checks wait until all lines are read.
            for (const CDependency* d : {&comp.term1, &comp.term2})
                if (comp.kind == CComposition::kComposed && d->index >= period.SlotLimit())
                    why = "there is no frequency F" + std::to_string(d->index + 1) + " (F1 to F" +
                          std::to_string(period.SlotLimit()) + " can be used)";
            if (!why.empty()) {
                Report(messages, kUnknownLine + VisibleText(rest) + "\n" + why);
                ++bad;
                continue;
            }
        }
        period.EnsureSlots(n - 1);
        CFrequency* record = period.Get(n - 1);
        // The record as it was, kept for a composition the file makes; a
        // line that is not read composes nothing.
        const auto state = CPeriod::StateOf(*record);
        // The whole rest of the line: a NUL in it is no end of the text.
        std::istringstream line(std::string(body, static_cast<const char*>(rest.data() + rest.size())));
        record->Read(line);
        if (line.fail()) {
            Report(messages, kUnknownLine + VisibleText(rest) + "\nthe frequency cannot be read");
            ++bad;
        } else {
            ++read;
            // The first state is the one kept: when two lines compose the same slot, a refusal
            // goes back to before the first of them.
            if (!word.empty() && word[0] == '=' && !before.count(n - 1)) before[n - 1] = state;
        }
    }
    // Must come before UpdateDependentFrequencies, where UpdatePointers ends the program on a base
    // outside the used slots.
    const int refused = period.RefuseBadCompositions(messages, before);
    bad += refused;
    // Refused lines were counted as read and are taken off again. Dropped compositions from before
    // the file count as refused too, so the difference could fall below 0.
    if (linesRead) *linesRead = read > refused ? read - refused : 0;
    period.UpdateDependentFrequencies();
    return bad;
}

// Returns -1 when the file cannot be read, otherwise the number of bad lines. The whole text is
// read before any record is touched, so an unreadable file changes none. The file name is taken
// over in either case.
int CPeriod::Load(const CMyString& name, int* linesRead)
{
    if (linesRead) *linesRead = 0;
    std::string text;
    int bad = -1;
    if (ReadWholeFile(name.Str(), text)) {
        NormalizeLineEnds(text);
        std::istringstream in(std::move(text));
        // Keeps '.' as the decimal sign whatever the global locale is.
        UseClassicLocale(in);
        bad = ReadPeriod(in, *this, nullptr, linesRead);
    }
    fileName = name;
    return bad;
}

bool CPeriod::Save(const CMyString& name) const
{
    return WriteToFile(name.GetText(), [this](std::ostream& out) { return bool(WritePeriod(out, *this)); });
}

// Writes time and model value per line from start - margin to end + margin. An empty result means
// no error, which includes a run the user interrupted; outcome->cancelled tells the two apart.
CMyString CPeriod::WriteArtificialData(const CMyString& name, double start, double end, double* step, double margin,
                                       int append, ArtificialOutcome* outcome) const
{
    ArtificialOutcome done;
    // Gives the caller a fresh outcome even when one of the checks below returns early.
    if (outcome) *outcome = done;
    const double maxLines = 1e7;
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(*step) || !std::isfinite(margin))
        return "Start, end, step and margin of the artificial data must be numbers.";
    start -= margin;
    end += margin;
    if (!std::isfinite(start) || !std::isfinite(end)) return "The time range of the artificial data is too large.";
    // A step of zero or less becomes 1, and the caller sees the change through the pointer.
    if (!(*step > 0.0)) *step = 1.0;
    const double dt = *step;
    if (start <= end) {
        // Without this the loop could run on the spot: near 1e17 neighbouring doubles are 16
        // apart, so adding 1 changes nothing. Both ends are tried because the spacing grows with
        // the size of the time.
        if (start + dt == start || end + dt == end)
            return "The step " + FormatG(dt, 12) + " is too small to advance the time from " + FormatG(start, 12) +
                   " to " + FormatG(end, 12) + ".";
        // A span that overflows to infinity is refused here as well. From 0 to 1e7 with step 1 is
        // already too much.
        if ((end - start) / dt >= maxLines)
            return "The artificial data would need more than " + FormatG(maxLines, 12) +
                   " lines; please choose a larger step.";
        // frequency * time grows with |t|: the ends tell whether the model
        // can be computed for every time between them.
        if (!std::isfinite(ModelValue(start)) || !std::isfinite(ModelValue(end)))
            return "The model cannot be computed for these times:\n"
                   "frequency times time is beyond the numbers that can be kept.";
    }
    CMyString stopped;
    bool opened = false;
    const bool written = WriteToFile(
        name.GetText(),
        [&](std::ostream& out) {
            // Starts at -1 so that 0 percent is shown too.
            int shown = -1;
            for (double t = start; t <= end; t += dt) {
                // Repeated addition can gain a step or two over the estimate above.
                if (done.lines + 1 > maxLines + 2) {
                    stopped = "Stopped the artificial data after " + FormatG(maxLines, 12) + " lines.";
                    return false;
                }
                out << FormatG(t, 15) << '\t' << FormatG(ModelValue(t), 15) << '\n';
                ++done.lines;
                done.lastTime = t;
                if (done.lines % kArtificialPollLines != 0) continue;
                const int percent = static_cast<int>(100.0 * ((t - start) / (end - start)));
                if (percent != shown) ShowProgress(shown = percent);
                if (CheckInterrupt()) {
                    // Leaves the loop but not with false: the lines written so far count as a good
                    // result.
                    done.cancelled = true;
                    break;
                }
            }
            return bool(out);
        },
        append != 0, nullptr, &opened);
    // Set before the error returns, so the line count and last time are known after a failure too.
    if (outcome) *outcome = done;
    if (!opened) return "Cannot open the file " + name.Str() + " for writing.";
    // Comes before the general write error, because the stop makes the writer return false and
    // would otherwise be reported as an incomplete file.
    if (stopped.Length() > 0) return stopped;
    if (!written) return "Could not write the file " + name.Str() + " completely.";
    return CMyString();
}

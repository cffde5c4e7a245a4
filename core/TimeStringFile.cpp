// Data files of the time string (read with the input format, written with
// the output format), the format guess, and the "Data" lines of the project
// file.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Files.h"
#include "core/NumText.h"
#include "core/TextFields.h"
#include "core/TimeString.h"

namespace {

// Name IDs of one column by word, for one read (no name is removed
// meanwhile): the last word, then an open-addressing table of the words
// seen, before the name table itself is asked.
class CNameCache {
public:
    explicit CNameCache(CNameTable& table) : table_(table), slots_(64) {}

    // The ID of the word, whose hash the field reader gave.
    int Id(const char* word, size_t length, uint64_t h)
    {
        if (h == lastHash_ && length == lastLength_ && Same(word, words_.data() + lastOffset_, length)) return lastId_;
        size_t mask = slots_.size() - 1;
        size_t i = static_cast<size_t>(h) & mask;
        for (;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.id < 0) break;
            if (s.hash == h && s.length == length && Same(word, words_.data() + s.offset, length)) return Remember(s);
        }
        Slot s{h, words_.size(), length, table_.FindOrAdd(CMyString(std::string(word, length)))};
        words_.append(word, length);
        slots_[i] = s;
        if (++used_ * 2 > slots_.size()) Grow();
        return Remember(s);
    }

private:
    struct Slot {
        uint64_t hash = 0;
        size_t offset = 0;
        size_t length = 0;
        int id = -1;
    };

    static bool Same(const char* a, const char* b, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    int Remember(const Slot& s)
    {
        lastHash_ = s.hash;
        lastOffset_ = s.offset;
        lastLength_ = s.length;
        lastId_ = s.id;
        return s.id;
    }
    void Grow()
    {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (s.id < 0) continue;
            size_t i = static_cast<size_t>(s.hash) & mask;
            while (slots_[i].id >= 0) i = (i + 1) & mask;
            slots_[i] = s;
        }
    }

    CNameTable& table_;
    std::vector<Slot> slots_;
    size_t used_ = 0;
    std::string words_;  // every word seen, one after the other
    uint64_t lastHash_ = 0;
    size_t lastOffset_ = 0;
    size_t lastLength_ = static_cast<size_t>(-1);
    int lastId_ = 0;
};

// One line's values and which of them the line gave.
struct CLineValues {
    double time = -100.0, observed = -100.0, adjusted = -100.0, calculated = 0.0;
    double ro = 0.0, ra = 0.0;
    bool hasTime = false, hasObserved = false, hasAdjusted = false, hasCalculated = false;
    bool hasRo = false, hasRa = false;
    bool raLast = false;  // R was read after r

    // Fills in what the line did not give: the residual columns give the
    // observed or adjusted value from the calculated one, or the calculated
    // value from them; a missing adjusted value is the observed one. A
    // value the line gave is kept as read.
    void Complete()
    {
        if (!hasCalculated) {
            // When both residuals can give it, the later column wins, as
            // if the letters were applied in the order of the format.
            const bool fromRo = hasObserved && hasRo;
            const bool fromRa = hasAdjusted && hasRa;
            if (fromRo && !(fromRa && raLast)) {
                calculated = observed - ro;
                hasCalculated = true;
            } else if (fromRa) {
                calculated = adjusted - ra;
                hasCalculated = true;
            }
        }
        if (!hasObserved && hasRo && hasCalculated) {
            observed = calculated + ro;
            hasObserved = true;
        }
        if (!hasAdjusted && hasObserved) {
            if (hasRa && hasCalculated) {
                adjusted = calculated + ra;
            } else {
                adjusted = observed;
                if (hasRa) {
                    calculated = adjusted - ra;
                    hasCalculated = true;
                }
            }
            hasAdjusted = true;
        }
    }
};

}  // namespace

bool CTimeString::FormatCanGivePoints(const CMyString& format)
{
    // The letters as CLineValues::Complete combines them.
    const std::string f = format.Str();
    auto has = [&f](char letter) { return f.find(letter) != std::string::npos; };
    const bool calculated = has('c') || (has('a') && has('R'));
    return has('t') && (has('o') || (has('r') && calculated));
}

const char* CTimeString::NoPointFormatText()
{
    return "With this format no line gives a point:\n"
           "a column must be the Time, and one the Observed value\n"
           "(or Residuals(Obs) with the Calculated value).";
}

namespace {

// Inserts the points of one file as addsorted would, one after the other
// in file order. While the times do not fall and start after the last
// point of the list, each run of equal times is appended in reverse (as
// addsorted puts a point before the points of equal time); from the first
// falling time on, addsorted does the work. Can take back what it added.
class CPointInserter {
public:
    explicit CPointInserter(CDataPointList& list) : list_(list)
    {
        if (list.count() > 0) oldTail_ = list.entry(list.count() - 1);
    }

    void Add(const CDataPoint& p)
    {
        ++added_;
        if (appending_) {
            // Times are finite here, so the list's order is that of the numbers.
            if (run_.empty() ? (!oldTail_ || p.time > oldTail_->time) : p.time >= run_.back().time) {
                if (!run_.empty() && p.time > run_.back().time) FlushRun();
                run_.push_back(p);
                return;
            }
            FlushRun();
            appending_ = false;
        }
        sorted_.push_back(list_.addsorted(p));
    }

    // Call once after the last point.
    void Finish() { FlushRun(); }

    int Added() const { return added_; }

    // Removes every point added: those after the old last point, and those
    // that addsorted put anywhere.
    void TakeBack()
    {
        run_.clear();
        std::sort(sorted_.begin(), sorted_.end());
        bool afterOldTail = oldTail_ == nullptr;
        list_.removeif([&](const CDataPoint& q) {
            if (afterOldTail) return true;
            if (&q == oldTail_) afterOldTail = true;
            return std::binary_search(sorted_.begin(), sorted_.end(), &q);
        });
    }

private:
    void FlushRun()
    {
        for (size_t k = run_.size(); k > 0; --k) list_.addtail(run_[k - 1]);
        run_.clear();
    }

    CDataPointList& list_;
    const CDataPoint* oldTail_ = nullptr;
    bool appending_ = true;
    std::vector<CDataPoint> run_;            // equal times not yet appended
    std::vector<const CDataPoint*> sorted_;  // the points addsorted placed
    int added_ = 0;
};

void AppendName(std::string& line, CNameTable& table, int id) { line += table.GetById(id).GetNameText(); }

// A word of a data file ends at a blank; a name that holds blanks (the
// tab-separated "Data" lines of a project file can carry one) is written
// there with '_' for each, so that the columns after it read back in place.
void AppendDataFileName(std::string& line, CNameTable& table, int id)
{
    for (const char* c = table.GetById(id).GetNameText(); *c; ++c) line += IsBlank(*c) ? '_' : *c;
}

}  // namespace

size_t CTimeString::KeptNameLength(const char* word, size_t length)
{
    if (const void* nul = std::memchr(word, '\0', length)) {
        length = static_cast<size_t>(static_cast<const char*>(nul) - word);
        while (length > 0 && IsBlank(word[length - 1])) --length;
    }
    return length;
}

int ComparePointNumbers(const CPointNumberPair& a, const CPointNumberPair& b)
{
    return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
}

bool WriteSelectedPoints(std::ostream& out, const CTimeString& constTs)
{
    // Name look-ups remember the last entry found; nothing else changes.
    CTimeString& ts = const_cast<CTimeString&>(constTs);
    const int n = ts.GetSelectedCount();
    CDataPoint* const* sel = ts.SelectedArray();
    std::vector<CPointNumberPair> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = {sel[i]->number, i};
    std::sort(order.begin(), order.end(), [](const CPointNumberPair& a, const CPointNumberPair& b) {
        int c = ComparePointNumbers(a, b);
        return c != 0 ? c < 0 : a.position < b.position;
    });
    const std::string format = ts.GetOutputFormat().Str();
    const int precision = static_cast<int>(out.precision());
    std::string line;
    for (int k = 0; k < n && out; ++k) {
        const CDataPoint& p = *sel[order[static_cast<size_t>(k)].position];
        line.clear();
        for (char letter : format) {
            switch (letter) {
            case 't': line += FormatG(p.time, precision); break;
            case 'o': line += FormatG(p.observed, precision); break;
            case 'a': line += FormatG(p.adjusted, precision); break;
            case 'c': line += FormatG(p.calculated, precision); break;
            case 'w': line += FormatG(p.weight, precision); break;
            case 'r': line += FormatG(p.observed - p.calculated, precision); break;
            case 'R': line += FormatG(p.adjusted - p.calculated, precision); break;
            case 'n': line += std::to_string(k); break;
            case '1':
            case '2':
            case '3':
            case '4': AppendDataFileName(line, ts.GetNameTable(letter - '1'), p.ids[letter - '1']); break;
            default: break;
            }
            line += '\t';
        }
        line += '\n';
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
    }
    return static_cast<bool>(out);
}

CReadResult CTimeString::ReadFile(const CMyString& name)
{
    NewGeneration();
    CReadResult result;
    std::FILE* f = OpenForReading(name.GetText());
    if (!f) {
        std::cerr << "Problems opening file:" << VisibleText(name.Str()) << "- does it exist?" << std::endl;
        return result;
    }

    int defaults[4];
    for (int c = 0; c < 4; ++c) defaults[c] = names_[c].FindOrAdd(CMyString("unknown"));
    CNameCache cache[4] = {CNameCache(names_[0]), CNameCache(names_[1]), CNameCache(names_[2]), CNameCache(names_[3])};
    const std::string format = inputFormat_.Str();
    std::string unknownLetters;  // the diagnostics for letters the reader does not know
    for (size_t k = 0; k < format.size(); ++k) {
        switch (format[k]) {
        case 't':
        case 'o':
        case 'a':
        case 'c':
        case 'r':
        case 'R':
        case '1':
        case '2':
        case '3':
        case '4':
        case 'i':
        case 'n': break;
        default:
            unknownLetters += "entry ";
            unknownLetters += VisibleText(std::string(1, format[k]));
            unknownLetters += "\n in Formatstring not know...\nignoring column " + std::to_string(k) + "\n";
        }
    }

    CPointInserter inserter(points_);
    bool readOk = false;
    int readError = 0;
    try {
        errno = 0;
        readOk = ForEachLine(f, [&](const char* begin, const char* end) {
            ++result.lines;
            if (!unknownLetters.empty()) std::cerr << unknownLetters << std::flush;
            CFieldReader in(begin, end, FieldMode::Blanks);
            CLineValues v;
            int ids[4] = {defaults[0], defaults[1], defaults[2], defaults[3]};
            const char* word;
            size_t length;
            uint64_t hash;
            for (char letter : format) {
                switch (letter) {
                // A letter given twice whose second field cannot be read keeps
                // the value of the first.
                case 't': v.hasTime |= in.Number(&v.time); break;
                case 'o': v.hasObserved |= in.Number(&v.observed); break;
                case 'a': v.hasAdjusted |= in.Number(&v.adjusted); break;
                case 'c': v.hasCalculated |= in.Number(&v.calculated); break;
                case 'r':
                    if (in.Number(&v.ro)) v.hasRo = true, v.raLast = false;
                    break;
                case 'R':
                    if (in.Number(&v.ra)) v.hasRa = true, v.raLast = true;
                    break;
                case '1':
                case '2':
                case '3':
                case '4':
                    if (in.Word(&word, &length, &hash)) ids[letter - '1'] = cache[letter - '1'].Id(word, length, hash);
                    break;
                default: in.Word(&word, &length); break;
                }
            }
            // A field that is there but is not a number makes the line
            // unreadable, as a line without a time is (headings too).
            if (in.Bad() || !v.hasTime) {
                if (IsBlankText(begin, end)) ++result.blank;
                return;
            }
            v.Complete();
            // A value made from two others can overflow; such a line is
            // counted as one without a readable value, not kept as infinity.
            if (!v.hasObserved || !std::isfinite(v.observed) || !std::isfinite(v.adjusted) ||
                !std::isfinite(v.calculated)) {
                ++result.droppedNoValue;
                return;
            }
            CDataPoint p(v.time, v.observed, v.adjusted, v.calculated, ids[0], ids[1], ids[2], ids[3], 0);
            p.adjusted = v.adjusted;  // as read or completed, also when <= -100
            inserter.Add(p);
        });
    } catch (const std::bad_alloc&) {
        // A file larger than the memory (or one endless line) is a file
        // that cannot be read.
        readOk = false;
        errno = 0;
    }
    if (!readOk) readError = errno;
    std::fclose(f);

    if (!readOk) {
        // A failed read adds nothing: its points and names go again.
        std::cerr << "Problems reading file:" << VisibleText(name.Str()) << std::endl;
        inserter.TakeBack();
        DropUnusedNames();
        CReadResult failed;
        failed.error = readError;
        return failed;
    }

    inserter.Finish();
    result.ok = true;
    result.points = inserter.Added();
    result.dropped = result.lines - result.points;
    if (fileNames_.Length() == 0)
        fileNames_ = name;
    else
        fileNames_ += ", " + name;
    DropUnusedNames();
    return result;
}

void CTimeString::TakePointsOf(CTimeString& other)
{
    for (int c = 0; c < 4; ++c) {
        // In the order of their IDs, so that the names get the same IDs here
        // when this table is as fresh as the other one was.
        std::vector<std::pair<int, CMyString>> names;
        other.names_[c].ForEach([&](CNameEntry& e) { names.emplace_back(e.id, e.GetName()); });
        std::sort(
            names.begin(), names.end(),
            [](const std::pair<int, CMyString>& a, const std::pair<int, CMyString>& b) { return a.first < b.first; });
        std::unordered_map<int, int> to;
        bool same = true;
        for (const auto& n : names) {
            const int id = names_[c].FindOrAdd(n.second);
            to[n.first] = id;
            same = same && id == n.first;
        }
        if (!same) other.points_.forEach([&](CDataPoint& p) { p.ids[c] = to[p.ids[c]]; });
    }
    points_.takeall(other.points_);
    if (fileNames_.Length() == 0)
        fileNames_ = other.fileNames_;
    else if (other.fileNames_.Length() > 0)
        fileNames_ += ", " + other.fileNames_;
    other.ClearSelection();
    DropUnusedNames();
}

bool CTimeString::WriteFile(const CMyString& name) const
{
    return WriteToFile(name.GetText(), [this](std::ostream& out) {
        out.precision(12);
        return WriteSelectedPoints(out, *this);
    });
}

CMyString CTimeString::GuessFormat(const CMyString& name) const
{
    std::FILE* f = OpenForReading(name.GetText());
    if (!f) return "NOFILE";
    std::vector<char> buf(1 << 16);
    while (std::fread(buf.data(), 1, buf.size(), f) == buf.size()) {
    }
    bool readable = !std::ferror(f);
    std::fclose(f);
    return readable ? "to" : "NOFILE";
}

void CTimeString::WritePoints(std::ostream& out, const char* prefix) const
{
    CTimeString& ts = const_cast<CTimeString&>(*this);  // name look-ups only
    const std::streamsize saved = out.precision(15);
    const std::string head = prefix ? prefix : "";
    std::string line;
    points_.forEach([&](const CDataPoint& p) {
        line = head;
        line += '\t';
        line += std::to_string(p.number);
        for (double v : {p.time, p.observed, p.adjusted, p.calculated}) {
            line += '\t';
            line += FormatGReadable(v, 15);
        }
        for (int c = 0; c < 4; ++c) {
            line += '\t';
            AppendName(line, ts.names_[c], p.ids[c]);
        }
        line += '\n';
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
    });
    out.precision(saved);
}

bool CTimeString::ReadPoint(std::istream& in)
{
    std::string rest;
    if (!ReadLine(in, rest)) return false;  // nothing left to read
    return ReadPoint(rest);
}

bool CTimeString::ReadPoint(const std::string& rest)
{
    const CPointRead read = ParsePoint(rest, false);
    return read.fields == 9 && !read.tooMany;
}

CPointRead CTimeString::ReadPointChecked(const std::string& rest) { return ParsePoint(rest, true); }

CPointRead CTimeString::ParsePoint(const std::string& rest, bool checked)
{
    const char* begin = rest.c_str();
    const char* end = begin + rest.size();
    // In tab mode the reader skips the separator after the prefix.
    CFieldReader in(begin, end, ModeOfLine(begin, end));
    CPointRead read;
    int number = 0;
    double time = -100.0, observed = -100.0, adjusted = -100.0, calculated = 0.0;
    bool hasAdjusted = false;
    if (in.Integer(&number)) ++read.fields;
    if (in.Number(&time)) ++read.fields;
    if (in.Number(&observed)) ++read.fields;
    if (in.Number(&adjusted)) ++read.fields, hasAdjusted = true;
    if (in.Number(&calculated)) ++read.fields;
    const char* words[4];
    size_t lengths[4];
    for (int c = 0; c < 4; ++c)
        if (in.Word(&words[c], &lengths[c])) ++read.fields;
    read.tooMany = read.fields == 9 && !in.AtEnd();
    if (checked && !read.Usable()) return read;
    int ids[4];
    for (int c = 0; c < 4; ++c) {
        if (5 + c < read.fields) {  // the fields read are the first ones
            ids[c] = names_[c].FindOrAdd(CMyString(std::string(words[c], KeptNameLength(words[c], lengths[c]))));
        } else {
            ids[c] = names_[c].FindOrAdd(CMyString("unknown"));
        }
    }
    CDataPoint p(time, observed, adjusted, calculated, ids[0], ids[1], ids[2], ids[3], number);
    if (hasAdjusted) p.adjusted = adjusted;  // kept as written, also when <= -100
    points_.addsorted(p);
    read.inserted = true;
    return read;
}

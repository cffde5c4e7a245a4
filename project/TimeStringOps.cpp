// Time-string operations of the document: loading, appending and saving
// data files, subdividing and renaming the selection, headings, zero-point
// adjustments, residuals for a zero point, name and weight edits, and
// relabelling or deleting single points. Each writes one log entry.
#include <cmath>
#include <ostream>
#include <string>

#include "core/Files.h"
#include "core/NumText.h"
#include "core/TextFields.h"
#include "project/LogText.h"
#include "project/ProjectBase.h"

using namespace logtext;

namespace {

const char* const kTimeStringFilter = "Time string files(*.dat)|*.dat|All files(*.*)|*.*";
const char* const kTooFewPoints = "The number of selected points\nin the timestring is to low...";

}  // namespace

void CProjectBase::LoadTimeString(CMyString name, int append)
{
    if (RefuseWhileBusy()) return;
    if (name.Length() == 0) {
        name =
            FileDialog(1, append ? "Append time string" : "Load time string", CMyString(""), "dat", kTimeStringFilter);
        if (name.Length() == 0) return;
    }
    if (!FileExists(name)) {
        Warning(("File " + name.Str() + " does not exist").c_str());
        return;
    }
    const std::string cannotRead = "Can not read from file " + name.Str();
    SwitchBusy(1, 0);
    CMyString guess = timeString.GuessFormat(name);
    // The guess reads the whole file: "NOFILE" when it cannot.
    if (guess == CMyString("NOFILE")) {
        SwitchBusy(0, 0);
        Warning(cannotRead.c_str());
        return;
    }
    CMyString format = AskReadFormat(guess, name);
    if (format.Length() == 0) {
        SwitchBusy(0, 0);
        return;
    }
    // Such a format would empty the old data and read nothing.
    if (!CTimeString::FormatCanGivePoints(format)) {
        SwitchBusy(0, 0);
        Warning(CTimeString::NoPointFormatText());
        return;
    }
    // The file may have gone while the format dialog was open: the old
    // data are emptied only when the new file can still be read.
    if (!append && !FileReadable(name)) {
        SwitchBusy(0, 0);
        Warning(cannotRead.c_str());
        return;
    }
    CMyString oldFormat = timeString.GetInputFormat();
    int before = timeString.GetPointCount();
    CReadResult result;
    if (append) {
        // A read that breaks off takes back what it added.
        timeString.SetInputFormat(format);
        result = timeString.ReadFile(name);
    } else {
        // Read into a fresh time string, taken only when the whole file was
        // read: a read that breaks off leaves the old data as they were.
        // Its points are numbered from 1, as after a reset.
        const int counter = CDataPoint::PointCounter();
        int next = counter;
        {
            CTimeString incoming;
            incoming.SetInputFormat(format);
            result = incoming.ReadFile(name);
            if (result.ok) {
                next = CDataPoint::PointCounter();
                timeString.SetInputFormat(format);
                timeString.Reset();
                timeString.TakePointsOf(incoming);
            }
        }
        CDataPoint::SetPointCounter(result.ok ? next : counter);
        before = 0;
    }
    if (!result.ok) {
        timeString.SetInputFormat(oldFormat);
        SwitchBusy(0, 0);
        std::string text = cannotRead;
        // A read that began and broke off: why, and that nothing changed.
        if (result.error >= 0) text += "\n" + ReadErrorText(result.error) + ": the time string stays as it was.";
        Warning(text.c_str());
        return;
    }
    int added = timeString.GetPointCount() - before;
    std::ostream& out = BeginProtocolEntry();
    out << (append ? "Appended " : "Loaded ") << added << " points of data from file: " << name
        << "\nin the format: " << timeString.GetInputFormat() << "\n";
    if (result.dropped > 0) out << "Skipped " << result.dropped << " lines without a readable time and value.\n";
    out << '\n';
    timeString.SelectAll();
    ApplySelectionChange();
    SwitchBusy(0, 0);
    // Lines that held something but gave no point: the user hears of them
    // too, not only the log.
    const int skipped = result.dropped - result.blank;
    if (skipped > 0)
        Warning(("Skipped " + I(skipped) + (skipped == 1 ? " line" : " lines") + " of the file " + name.Str() +
                 "\nwithout a readable time and value.")
                    .c_str());
}

void CProjectBase::AppendTimeString(CMyString name) { LoadTimeString(name, 1); }

void CProjectBase::SaveTimeString(CMyString name)
{
    CMyString format = AskWriteFormat(timeString.GetOutputFormat());
    if (format.Length() == 0) return;
    timeString.SetOutputFormat(format);
    if (name.Length() == 0) {
        name = FileDialog(0, "Save time string", CMyString(""), "dat", kTimeStringFilter);
        if (name.Length() == 0) return;
    }
    if (!FileWritable(name)) {
        WarnCannotWrite(name);
        return;
    }
    if (!WriteNamedFileSafely(name, [this](const CMyString& path) { return timeString.WriteFile(path); })) return;
    timeString.SetInputFormat(timeString.GetOutputFormat());
    BeginProtocolEntry() << "Saved " << timeString.GetSelectedCount() << " points to file: " << name
                         << "\nin the format: " << timeString.GetOutputFormat() << '\n';
}

void CProjectBase::SubdivideTimeString(CMyString gapText, int column, int useCounter, CMyString prefix)
{
    if (RefuseWhileBusy()) return;
    CTimeString::CheckColumn(column);
    if (timeString.GetSelectedCount() == 0) {
        Warning(kTooFewPoints);
        return;
    }
    // A gap that is no number would be 0.0: one group for every time.
    double gap = 0.0;
    if (!CheckNameText(prefix, 1) || ReadTyped(gapText, "size of the gap", &gap) != TypedNumber::Number) return;
    timeString.Subdivide(gap, column, useCounter, prefix);
    BeginProtocolEntry() << "Subdivided the current selection\nIn column:        " << timeString.GetHeading(column)
                         << "\nBy gaps of:       " << G(gap, 12) << "\nusing the prefix: " << prefix << '\n'
                         << (useCounter ? "with a running counter." : "with time.") << '\n';
}

void CProjectBase::RenameSelection(int column, CMyString name)
{
    if (RefuseWhileBusy()) return;
    CTimeString::CheckColumn(column);
    if (!CheckNameText(name, 0)) return;
    timeString.Rename(column, name);
    BeginProtocolEntry() << "Renamed current selection to " << name << " in column " << timeString.GetHeading(column)
                         << '\n';
}

void CProjectBase::RenameHeadings(CMyString h0, CMyString h1, CMyString h2, CMyString h3)
{
    if (RefuseWhileBusy()) return;
    const CMyString* headings[4] = {&h0, &h1, &h2, &h3};
    std::ostream& out = BeginProtocolEntry();
    out << "Renamed the columns as follows:\n";
    for (int c = 0; c < 4; c++)
        out << "from " << Right(timeString.GetHeading(c).Str(), 20) << " to " << Right(headings[c]->Str(), 20) << '\n';
    out << '\n';
    for (int c = 0; c < 4; c++) timeString.SetHeading(c, *headings[c]);
}

void CProjectBase::AdjustTimeString(int column, int useAdjusted, int count, int* ids, int weighted)
{
    if (RefuseWhileBusy()) return;
    CTimeString::CheckColumn(column);
    if (!ids || count < 0) count = 0;
    timeString.Adjust(column, useAdjusted, count, ids, weighted);
    std::ostream& out = BeginProtocolEntry();
    out << "Adjust the selected data of column " << timeString.GetHeading(column) << "\nwith the "
        << (weighted ? "weighted " : "") << "adjustments to the " << (useAdjusted ? "adjusted" : "original")
        << " data.\n";
    CNameTable& table = timeString.GetNameTable(column);
    for (int k = 0; k < count; k++) {
        // The statistics were not touched by the adjustment: these are the
        // means it subtracted.
        CNameEntry& e = table.GetById(ids[k]);
        double m = useAdjusted ? (weighted ? e.WeightedMeanAdjusted() : e.MeanAdjusted())
                               : (weighted ? e.WeightedMeanObserved() : e.MeanObserved());
        out << "Adjusted the " << e.GetPoints() << " points of " << e.GetNameText() << " by " << G(m, 9) << '\n';
    }
    // The residuals of the adjusted data changed; a second adjustment must
    // see the new means.
    timeString.UpdateStatistics();
    Warning(useAdjusted ? "Please calculate a new frequency-fit."
                        : "Please calculate a new frequency-fitusing the adjusted values.");
}

void CProjectBase::RestoreTimeString()
{
    if (RefuseWhileBusy()) return;
    timeString.Restore();
    timeString.UpdateStatistics();
    BeginProtocolEntry() << "Restoring original data for " << timeString.GetSelectedCount() << " points.\n";
}

void CProjectBase::RecalculateResiduals(CMyString zeroPointText)
{
    // Text that holds no number would make the zero point 0.0 and replace
    // every calculated value: the fitted zero point would be lost.
    double zeroPoint = 0.0;
    if (RefuseWhileBusy() || ReadTyped(zeroPointText, "zero point", &zeroPoint) != TypedNumber::Number) return;
    period.zeroPoint = zeroPoint;
    period.CalculateValues(timeString);
    timeString.UpdateStatistics();
    std::ostream& out = BeginProtocolEntry();
    out << "Recalculating  the residuals for the\ncurrently selected data points\naccording to the following fit:\n\n";
    period.WriteActive(out);
    out << "Zeropoint:  " << G(period.zeroPoint, 9) << '\n';
}

void CProjectBase::ChangeNameAndWeight(int column, int id, CMyString newName, CMyString weightText)
{
    if (RefuseWhileBusy()) return;
    CTimeString::CheckColumn(column);
    CNameTable& table = timeString.GetNameTable(column);
    CNameEntry& entry = table.GetById(id);
    // A weight text without a number keeps the weight (as 0 does).
    double weight = 0.0;
    if (!CheckNameText(newName, 1) || ReadTyped(weightText, "weight", &weight, false) == TypedNumber::Unusable) return;
    BeginProtocolEntry() << "Changed name and weights in " << timeString.GetHeading(column) << "\nfrom "
                         << entry.GetNameText() << " (" << G(entry.GetWeight(), 6) << ") to " << newName << " ("
                         << G(weight, 6) << ")\n";
    int target = table.Rename(id, newName);
    if (target != id) {
        // The name exists already: its group takes these points.
        timeString.GetPoints().forEach([column, id, target](CDataPoint& p) {
            if (p.ids[column] == id) p.ids[column] = target;
        });
        if (weight > 0.0) table.GetById(target).SetWeight(weight);
        timeString.DropUnusedNames();
        // The points now follow the selection of the name they joined.
        ApplySelectionChange();
        return;
    }
    if (weight > 0.0) table.GetById(id).SetWeight(weight);
}

void CProjectBase::RelabelPoint(int index, CMyString n0, CMyString n1, CMyString n2, CMyString n3)
{
    if (RefuseWhileBusy()) return;
    CDataPoint* p = timeString.GetSelected(index);
    if (!p) {
        Warning(("There is no selected point with the index " + I(index) + ".").c_str());
        return;
    }
    const CMyString* names[4] = {&n0, &n1, &n2, &n3};
    for (int c = 0; c < 4; c++)
        if (!CheckNameText(*names[c], 1)) return;
    std::ostream& out = BeginProtocolEntry();
    out << "Relabel datapoint:\nTime:     " << G(p->time, 12) << "\nObserved: " << G(p->observed, 9)
        << "Adjusted: " << G(p->adjusted, 9) << '\n';
    bool changedAny = false;
    for (int c = 0; c < 4; c++) {
        if (names[c]->Length() == 0) continue;
        CNameTable& table = timeString.GetNameTable(c);
        int id = table.FindOrAdd(*names[c]);
        if (id == p->ids[c]) continue;
        out << "from " << table.GetById(p->ids[c]).GetNameText() << " to " << *names[c];
        p->ids[c] = id;
        changedAny = true;
    }
    // The pieces run on in one line; the line ends with the entry.
    if (changedAny) out << '\n';
    timeString.DropUnusedNames();
    ApplySelectionChange();
}

void CProjectBase::MarkPointDeleted(int index)
{
    CMyString names[4];
    int column = timeString.GetDeleteColumn();
    if (column >= 0 && column < 4) names[column] = timeString.GetDeleteLabel();
    RelabelPoint(index, names[0], names[1], names[2], names[3]);
}

// The program as an observer uses it, from the data file to the saved
// project and back: Import with the format dialog, a name selection, a
// Fourier spectrum whose peak goes into the frequency list, the fit, the
// spectrum of the residuals, saving and loading the project. The numbers
// are checked against sums the test does itself on the file's lines; what
// the panels and the document show must be the same after loading.
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>

#include "app/App.h"
#include "app/panels/FourierPanel.h"
#include "app/panels/FrequenciesPanel.h"
#include "app/panels/TimeStringPanel.h"
#include "core/Fourier.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/SpectrumGuiSupport.h"
#include "ui/MenuBars.h"
#include "ui/MyDialog.h"
#include "ui/SelectList.h"
#include "views/FourierGraph.h"
#include "views/FourierTable.h"
#include "views/TimeStringGraph.h"
#include "views/TimeStringTable.h"
#include "views/TimeStringViews.h"

namespace {

const std::string kExamples = LUMIVAR7_EXAMPLES_DIR;

struct Observation {
    double time;
    double value;
    std::string names[3];
};

// The example data file as the test reads it: time, magnitude and three
// names per line.
std::vector<Observation> ReadExampleData(const std::string& path)
{
    std::vector<Observation> points;
    std::ifstream in(path);
    Observation o;
    while (in >> o.time >> o.value >> o.names[0] >> o.names[1] >> o.names[2]) points.push_back(o);
    return points;
}

double Mean(const std::vector<double>& v)
{
    double sum = 0.0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
}

// The amplitude of the discrete Fourier transform at f of the values less
// the zero point: 2/N |sum (x - zero) exp(-2 pi i f t)|.
double DftAmplitude(const std::vector<double>& t, const std::vector<double>& x, double f, double zero)
{
    const double mean = zero;
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < t.size(); ++i) {
        const double arg = 2.0 * M_PI * f * t[i];
        re += (x[i] - mean) * std::cos(arg);
        im += (x[i] - mean) * std::sin(arg);
    }
    return 2.0 / static_cast<double>(t.size()) * std::hypot(re, im);
}

// Least squares of x = c + a sin(2 pi f t) + b cos(2 pi f t) for a fixed f,
// by the 3x3 normal equations (Cramer's rule); returns the amplitude
// sqrt(a^2 + b^2) and the constant in *c.
double SineAmplitude(const std::vector<double>& t, const std::vector<double>& x, double f, double* c)
{
    double m[3][3] = {{0}}, r[3] = {0};
    for (size_t i = 0; i < t.size(); ++i) {
        const double u[3] = {1.0, std::sin(2.0 * M_PI * f * t[i]), std::cos(2.0 * M_PI * f * t[i])};
        for (int j = 0; j < 3; ++j) {
            r[j] += u[j] * x[i];
            for (int k = 0; k < 3; ++k) m[j][k] += u[j] * u[k];
        }
    }
    auto det = [](double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double d = det(m);
    double s[3];
    for (int col = 0; col < 3; ++col) {
        double a[3][3];
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) a[j][k] = k == col ? r[j] : m[j][k];
        s[col] = det(a) / d;
    }
    *c = s[0];
    return std::hypot(s[1], s[2]);
}

std::string LogText()
{
    std::ostringstream out;
    TheProject().WriteLogText(out);
    return out.str();
}

// The question whether to subtract the mean, answered yes.
ExpectDialog<wxMessageDialog> SubtractMean()
{
    return ExpectDialog<wxMessageDialog>([](wxMessageDialog* box) {
        EXPECT_NE(box->GetMessage().utf8_string().find("Do you want to subtract the\naverage zero point of"),
                  std::string::npos);
        return static_cast<int>(wxID_YES);
    });
}

// The include question that follows a Fourier calculation, answered yes.
ExpectDialog<wxMessageDialog> IncludePeak()
{
    return ExpectDialog<wxMessageDialog>([](wxMessageDialog* box) {
        const std::string text = box->GetMessage().utf8_string();
        const std::string question = "Do you want to include this frequency?";
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), question.size())), question);
        return static_cast<int>(wxID_YES);
    });
}

// What the three panels show, for comparing before saving and after
// loading.
struct PanelState {
    std::string selected, total, dataFile;
    std::vector<std::string> nameSelections;  // the selected names of each list
    std::vector<std::string> lines;           // active flag, frequency, amplitude, phase of every shown line
    std::string zeroPoint, residuals, activeCount;
    std::vector<std::string> spectra;
    int spectrumEntry = -1;
    std::string title, from, to, peakF, peakA;
    int dataMode = -1, compact = -1;

    bool operator==(const PanelState& o) const
    {
        return selected == o.selected && total == o.total && dataFile == o.dataFile &&
               nameSelections == o.nameSelections && lines == o.lines && zeroPoint == o.zeroPoint &&
               residuals == o.residuals && activeCount == o.activeCount && spectra == o.spectra &&
               spectrumEntry == o.spectrumEntry && title == o.title && from == o.from && to == o.to &&
               peakF == o.peakF && peakA == o.peakA && dataMode == o.dataMode && compact == o.compact;
    }
};

std::ostream& operator<<(std::ostream& out, const PanelState& s)
{
    out << "selected " << s.selected << " of " << s.total << ", file " << s.dataFile << "\n";
    for (const std::string& names : s.nameSelections) out << "  names " << names << "\n";
    for (const std::string& line : s.lines) out << "  " << line << "\n";
    out << "zero point " << s.zeroPoint << ", residuals " << s.residuals << ", active " << s.activeCount << "\n";
    for (const std::string& title : s.spectra) out << "  spectrum " << title << "\n";
    return out << "entry " << s.spectrumEntry << ", title " << s.title << " " << s.from << ".." << s.to << ", peak "
               << s.peakF << " " << s.peakA << ", mode " << s.dataMode << ", compact " << s.compact;
}

std::string Label(wxWindow* parent, const char* name)
{
    return Find<wxStaticText>(parent, name)->GetLabel().utf8_string();
}
std::string Text(wxWindow* parent, const char* name)
{
    return Find<wxTextCtrl>(parent, name)->GetValue().utf8_string();
}

class JourneyTest : public MainFrameTest {
protected:
    CTimeStringPanel* TimeStringTab()
    {
        frame->SelectTab(kTabTimeString);
        return frame->GetTimeStringPanel();
    }
    CFrequenciesPanel* FrequenciesTab()
    {
        frame->SelectTab(kTabFrequencies);
        return frame->GetFrequenciesPanel();
    }
    CFourierPanel* FourierTab()
    {
        frame->SelectTab(kTabFourier);
        return frame->GetFourierPanel();
    }

    // "Calculate" on the Fourier tab, over 0 to 30, peaks only, the mean
    // of the data taken off (residuals are not asked about), the peak
    // taken into the frequency list.
    void CalculateSpectrum(const char* title, int dataMode)
    {
        CFourierPanel* panel = FourierTab();
        Find<wxTextCtrl>(panel, "title")->SetValue(title);
        Find<wxTextCtrl>(panel, "from")->SetValue("0");
        Find<wxTextCtrl>(panel, "to")->SetValue("30");
        Find<wxRadioBox>(panel, "dataMode")->SetSelection(dataMode);
        Find<wxRadioBox>(panel, "compact")->SetSelection(1);
        if (dataMode <= 1) {
            wxTEST_DIALOG(Click(Find<wxButton>(panel, "calculateButton")), SubtractMean(), IncludePeak());
        } else {
            wxTEST_DIALOG(Click(Find<wxButton>(panel, "calculateButton")), IncludePeak());
        }
    }

    void CalculateFit()
    {
        CFrequenciesPanel* panel = FrequenciesTab();
        EXPECT_NO_DIALOG(Click(Find<wxButton>(panel, "calculateButton")));
    }

    PanelState Snapshot()
    {
        PanelState s;
        CTimeStringPanel* ts = TimeStringTab();
        s.selected = Label(ts, "selectedCount");
        s.total = Label(ts, "totalCount");
        s.dataFile = Text(ts, "dataFile");
        for (int c = 0; c < 4; ++c) {
            std::string names;
            CSelectList* list = ts->GetNameList(c);
            for (int row : list->GetSelections()) names += list->GetText(row) + " ";
            s.nameSelections.push_back(names);
        }
        CFrequenciesPanel* fp = FrequenciesTab();
        for (int k = 0; k < fp->List().GetLineCount(); ++k) {
            const CFrequencyLine& line = fp->List().Line(k);
            s.lines.push_back(std::string(line.ActiveBox()->GetValue() ? "on " : "off ") +
                              line.FrequencyField()->GetValue().utf8_string() + " " +
                              line.AmplitudeField()->GetValue().utf8_string() + " " +
                              line.PhaseField()->GetValue().utf8_string());
        }
        s.zeroPoint = Label(fp, "zeroPoint");
        s.residuals = Label(fp, "residuals");
        s.activeCount = Label(fp, "activeCount");
        CFourierPanel* fo = FourierTab();
        wxListBox* list = Find<wxListBox>(fo, "spectrumList");
        for (unsigned i = 0; i < list->GetCount(); ++i) s.spectra.push_back(list->GetString(i).utf8_string());
        s.spectrumEntry = list->GetSelection();
        s.title = Text(fo, "title");
        s.from = Text(fo, "from");
        s.to = Text(fo, "to");
        s.peakF = Label(fo, "peakFrequency");
        s.peakA = Label(fo, "peakAmplitude");
        s.dataMode = Find<wxRadioBox>(fo, "dataMode")->GetSelection();
        s.compact = Find<wxRadioBox>(fo, "compact")->GetSelection();
        return s;
    }

    TempDir dir;
};

}  // namespace

TEST_F(JourneyTest, FromTheDataFileThroughPrewhiteningToTheProjectFileAndBack)
{
    ASSERT_NE(Start(), nullptr);
    const std::string dat = dir.Write("example.dat", ReadFile(kExamples + "/example.dat"));
    const std::vector<Observation> all = ReadExampleData(dat);
    ASSERT_GT(all.size(), 1000u);

    // Import: the dialog proposes time and observed; the three names are
    // chosen as the user does, the last one after scrolling a column on.
    CTimeStringPanel* ts = TimeStringTab();
    auto choose = [](CMyDialog* dialog, int k, const char* label) {
        wxChoice* choice = Find<wxChoice>(dialog, wxString::Format("column%d", k).c_str());
        ASSERT_NE(choice->FindString(label), wxNOT_FOUND) << label;
        Choose(choice, wxEVT_CHOICE, choice->FindString(label));
    };
    wxTEST_DIALOG(Click(ts->StandardButton(CMyPanel::kImport)), ExpectFile(dat, true),
                  ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
                      EXPECT_EQ(Find<wxChoice>(dialog, "column0")->GetStringSelection(), "Time");
                      EXPECT_EQ(Find<wxChoice>(dialog, "column1")->GetStringSelection(), "Observed");
                      choose(dialog, 2, "Date");
                      choose(dialog, 3, "Observatory");
                      Click(Find<wxButton>(dialog, "nextColumn"));
                      choose(dialog, 3, "Observer");
                      SaveScreenshot(dialog, "journey_import_format");
                      Click(Find<wxButton>(dialog, "okButton"));
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_NE(LogText().find("in the format: to123"), std::string::npos) << LogText();
    EXPECT_EQ(Label(ts, "totalCount"), std::to_string(all.size()));
    EXPECT_EQ(Label(ts, "selectedCount"), std::to_string(all.size()));
    SaveScreenshot(frame, "journey_imported");

    // Only the points of one observatory.
    CSelectList* sites = ts->GetNameList(1);
    int teide = -1;
    for (int row = 0; row < sites->GetCount(); ++row)
        if (sites->GetText(row) == "Teide") teide = row;
    ASSERT_GE(teide, 0);
    sites->ClickRow(teide, false, false);
    std::vector<double> t, x;
    for (const Observation& o : all)
        if (o.names[1] == "Teide") {
            t.push_back(o.time);
            x.push_back(o.value);
        }
    EXPECT_EQ(Label(ts, "selectedCount"), std::to_string(t.size()));
    EXPECT_EQ(project().GetTimeString().GetSelectedCount(), static_cast<int>(t.size()));
    SaveScreenshot(frame, "journey_selected");

    // The spectrum of the data; its peak becomes F1.
    CalculateSpectrum("Teide", 0);
    ASSERT_EQ(project().SpectrumCount(), 1);
    const CFrequency& peak1 = (*project().GetSpectra().entry(0))->GetPeak();
    EXPECT_NEAR(peak1.Frequency(), 7.341, 0.02);
    EXPECT_NEAR(peak1.Amplitude(-1), DftAmplitude(t, x, peak1.Frequency(), Mean(x)), 1e-9);
    EXPECT_EQ(Label(frame->GetFourierPanel(), "peakFrequency"), FormatG(peak1.Frequency(), 9));
    // The log has the selection before the calculation that used it.
    {
        const std::string log = LogText();
        const size_t selection = log.find("Selected from Observatory:Teide\n");
        const size_t count =
            log.find(std::to_string(t.size()) + " out of " + std::to_string(all.size()) + " points selected\n");
        const size_t used = log.find("Using the " + std::to_string(t.size()) + " original measurements\n");
        EXPECT_NE(selection, std::string::npos) << log;
        EXPECT_LT(selection, count);
        EXPECT_LT(count, used);
        EXPECT_NE(log.find("and has been included as frequency 1\n", used), std::string::npos) << log;
    }
    SaveScreenshot(frame, "journey_spectrum");

    // The fit of F1 at the peak's frequency: the normal equations of one
    // sine give the same amplitude and zero point.
    CFrequenciesPanel* fp = FrequenciesTab();
    EXPECT_EQ(fp->List().Line(0).FrequencyField()->GetValue().utf8_string(), FormatG(peak1.Frequency(), 9));
    EXPECT_TRUE(fp->List().Line(0).ActiveBox()->GetValue());
    CalculateFit();
    CPeriod& period = project().GetPeriod();
    double c = 0.0;
    const double a1 = SineAmplitude(t, x, period.Get(0)->Frequency(), &c);
    EXPECT_NEAR(period.Get(0)->Amplitude(-1), a1, 1e-9);
    EXPECT_NEAR(period.zeroPoint, c, 1e-9);
    EXPECT_EQ(fp->List().Line(0).AmplitudeField()->GetValue().utf8_string(), FormatG(period.Get(0)->Amplitude(-1), 9));
    SaveScreenshot(frame, "journey_fit");

    // Prewhitening: the spectrum of the residuals at the original data
    // finds the second signal; its peak becomes F2.
    std::vector<double> residuals;
    const double f1 = period.Get(0)->Frequency(), amp1 = period.Get(0)->Amplitude(-1), ph1 = period.Get(0)->Phase(-1);
    for (size_t i = 0; i < t.size(); ++i)
        residuals.push_back(x[i] - period.zeroPoint - amp1 * std::sin(2.0 * M_PI * (f1 * t[i] + ph1)));
    CalculateSpectrum("Teide prewhitened", 3);
    ASSERT_EQ(project().SpectrumCount(), 2);
    const CFrequency& peak2 = (*project().GetSpectra().entry(1))->GetPeak();
    EXPECT_NEAR(peak2.Frequency(), 11.087, 0.02);
    EXPECT_NEAR(peak2.Amplitude(-1), DftAmplitude(t, residuals, peak2.Frequency(), 0.0), 1e-8);
    SaveScreenshot(frame, "journey_prewhitened");
    fp = FrequenciesTab();
    EXPECT_EQ(fp->List().Line(1).FrequencyField()->GetValue().utf8_string(), FormatG(peak2.Frequency(), 9));
    CalculateFit();
    EXPECT_EQ(period.CountActive(), 2);

    // Save, start anew, load: the panels show the same, the document holds
    // the same numbers and log.
    const std::string pro = dir.Path("journey.pro");
    wxTEST_DIALOG(SendMenu(frame, kCmdSaveProjectAs), ExpectFile(pro, false));
    EXPECT_EQ(project().GetChanged(), 0);
    const std::string saved = ReadFile(pro);
    const PanelState before = Snapshot();
    const std::string logBefore = LogText();
    struct Term {
        double f, a, p;
    };
    std::vector<Term> terms;
    for (int i = 0; i < 2; ++i)
        terms.push_back({period.Get(i)->Frequency(), period.Get(i)->Amplitude(-1), period.Get(i)->Phase(-1)});
    const double zeroPoint = period.zeroPoint;

    EXPECT_NO_DIALOG(SendMenu(frame, kCmdNew));
    EXPECT_EQ(project().GetTimeString().GetPointCount(), 0);
    EXPECT_EQ(project().SpectrumCount(), 0);
    wxTEST_DIALOG(SendMenu(frame, kCmdLoadProject), ExpectFile(pro, true));
    SaveScreenshot(frame, "journey_reloaded");

    // A loaded project shows its first spectrum; the user picks the last
    // one again, the one that was shown when it was saved.
    wxListBox* spectra = Find<wxListBox>(FourierTab(), "spectrumList");
    EXPECT_EQ(spectra->GetSelection(), 0);
    Choose(spectra, wxEVT_LISTBOX, 1);
    const PanelState after = Snapshot();
    EXPECT_EQ(after, before) << "before:\n" << before << "\nafter:\n" << after;
    EXPECT_EQ(project().GetTimeString().GetSelectedCount(), static_cast<int>(t.size()));
    ASSERT_EQ(project().SpectrumCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // Fifteen digits in the file.
        EXPECT_NEAR(period.Get(i)->Frequency(), terms[i].f, 1e-13 * terms[i].f);
        EXPECT_NEAR(period.Get(i)->Amplitude(-1), terms[i].a, 1e-14);
        EXPECT_NEAR(period.Get(i)->Phase(-1), terms[i].p, 1e-14);
    }
    EXPECT_NEAR(period.zeroPoint, zeroPoint, 1e-13);
    EXPECT_EQ(LogText(), logBefore);
    EXPECT_EQ(project().GetChanged(), 0);

    // Saved again as it was loaded, the file is the same.
    const std::string again = dir.Path("again.pro");
    wxTEST_DIALOG(SendMenu(frame, kCmdSaveProjectAs), ExpectFile(again, false));
    EXPECT_EQ(ReadFile(again), saved);
}

TEST_F(JourneyTest, TheExampleProjectShowsOnEveryTabAndSavesBackUnchanged)
{
    const std::string original = ReadFile(kExamples + "/example.pro");
    const std::string pro = dir.Write("example.pro", original);
    dir.Write("example.dat", ReadFile(kExamples + "/example.dat"));
    ASSERT_NE(Start({pro}), nullptr);
    EXPECT_EQ(project().GetChanged(), 0);

    CTimeStringPanel* ts = TimeStringTab();
    EXPECT_EQ(Label(ts, "selectedCount"), "1105");
    SaveScreenshot(frame, "journey_example_timestring");
    CFrequenciesPanel* fp = FrequenciesTab();
    EXPECT_EQ(fp->List().Line(0).FrequencyField()->GetValue().utf8_string(), "7.34113897");
    EXPECT_EQ(fp->List().Line(2).FrequencyField()->GetValue().utf8_string(), "=f1+f2");
    EXPECT_EQ(Label(fp, "zeroPoint"), project().ZeroPointText().Str());
    // A small negative zero point and the residuals are shown whole, not
    // cut at the width of the panel's first "0.0000000000".
    for (const char* name : {"zeroPoint", "residuals"}) {
        wxStaticText* message = Find<wxStaticText>(fp, name);
        EXPECT_GE(message->GetSize().x, message->GetTextExtent(message->GetLabel()).x) << name;
        for (const char* widest : {"-1.23456789e-100", "-0.000123456789"})
            EXPECT_GE(message->GetSize().x, message->GetTextExtent(widest).x) << name << " " << widest;
    }
    SaveScreenshot(frame, "journey_example_frequencies");
    CFourierPanel* fo = FourierTab();
    EXPECT_EQ(Find<wxListBox>(fo, "spectrumList")->GetCount(), 1u);
    EXPECT_EQ(Text(fo, "title"), "Data");
    SaveScreenshot(frame, "journey_example_fourier");
    frame->SelectTab(kTabLog);
    SaveScreenshot(frame, "journey_example_log");

    // Looking at every tab changes nothing; saved under another name, the
    // project is the file it came from.
    EXPECT_EQ(project().GetChanged(), 0);
    const std::string copy = dir.Path("copy.pro");
    wxTEST_DIALOG(SendMenu(frame, kCmdSaveProjectAs), ExpectFile(copy, false));
    EXPECT_EQ(ReadFile(copy), original);
}

TEST_F(JourneyTest, OpenViewsFollowTheWorkAndTheSpectraViewsCloseWithALoad)
{
    const std::string pro = dir.Write("example.pro", ReadFile(kExamples + "/example.pro"));
    dir.Write("example.dat", ReadFile(kExamples + "/example.dat"));
    ASSERT_NE(Start({pro}), nullptr);
    CTimeString& data = project().GetTimeString();

    CTimeStringPanel* ts = TimeStringTab();
    EXPECT_NO_DIALOG({
        Click(ts->StandardButton(CMyPanel::kDisplayData));
        Click(ts->StandardButton(CMyPanel::kDisplayGraph));
    });
    FlushEvents();
    CTimeStringTable* table = OpenedTimeStringTable(data);
    CTimeStringGraph* graph = OpenedTimeStringGraph(data);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(graph, nullptr);
    SaveScreenshot(table, "journey_timestring_table");
    SaveScreenshot(graph, "journey_timestring_graph");

    CFourierPanel* fo = FourierTab();
    EXPECT_NO_DIALOG({
        Click(fo->StandardButton(CMyPanel::kDisplayData));
        Click(fo->StandardButton(CMyPanel::kDisplayGraph));
    });
    FlushEvents();
    CFourier* spectrum = project().GetCurrentSpectrum();
    ASSERT_NE(spectrum->GetTableWindow(), nullptr);
    ASSERT_NE(spectrum->GetGraphWindow(), nullptr);
    SaveScreenshot(spectrum->GetTableWindow(), "journey_fourier_table");
    SaveScreenshot(spectrum->GetGraphWindow(), "journey_fourier_graph");

    // One observatory only: the table shows its points.
    ts = TimeStringTab();
    CSelectList* sites = ts->GetNameList(1);
    sites->ClickRow(0, false, false);
    FlushEvents();
    EXPECT_EQ(table->GetRowCount(), data.GetSelectedCount());
    EXPECT_EQ(Label(ts, "selectedCount"), std::to_string(data.GetSelectedCount()));

    // A fit and a spectrum of its residuals with the views open: the
    // graph is drawn again and the table's "Calculated" column shows the
    // new fit's values.
    const auto settle = [] {
        for (int i = 0; i < 10; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
    };
    settle();
    const long draws = graph->GetDrawCount();
    CalculateFit();
    FlushEvents();
    settle();
    EXPECT_GT(graph->GetDrawCount(), draws);
    SaveScreenshot(graph, "journey_timestring_graph_selected");
    ASSERT_EQ(table->GetHeading(3).Str(), "Calculated");
    for (int row : {0, table->GetRowCount() / 2, table->GetRowCount() - 1}) {
        const double shown = std::stod(table->GetCell(row, 3).Str());
        const double fit = project().GetPeriod().ModelValue(data.GetSelected(row)->time);
        EXPECT_NEAR(shown, fit, 1e-8 * std::fabs(fit) + 1e-12) << "row " << row;
    }
    CalculateSpectrum("residuals", 3);
    FlushEvents();
    EXPECT_EQ(project().SpectrumCount(), 2);

    // Loading the project again replaces the spectra: their windows go;
    // the time-string views show the loaded points.
    wxTEST_DIALOG(SendMenu(frame, kCmdLoadProject), AnswerQuestion(wxID_YES), ExpectFile(pro, true));
    FlushEvents();
    ASSERT_EQ(project().SpectrumCount(), 1);
    EXPECT_EQ(project().GetCurrentSpectrum()->GetTableWindow(), nullptr);
    EXPECT_EQ(project().GetCurrentSpectrum()->GetGraphWindow(), nullptr);
    EXPECT_EQ(data.GetSelectedCount(), 1105);
    CTimeStringTable* again = OpenedTimeStringTable(data);
    ASSERT_EQ(again, table);
    EXPECT_EQ(again->GetRowCount(), 1105);
    EXPECT_EQ(OpenedTimeStringGraph(data), graph);
    EXPECT_EQ(graph->GetView().xMin, data.GetSelected(0)->time);
    EXPECT_EQ(graph->GetView().xMax, data.GetSelected(1104)->time);
}

TEST_F(JourneyTest, TimeStringButtonsQueuedDuringASpectrumDoNothing)
{
    const std::string pro = dir.Write("example.pro", ReadFile(kExamples + "/example.pro"));
    dir.Write("example.dat", ReadFile(kExamples + "/example.dat"));
    ASSERT_NE(Start({pro}), nullptr);
    CTimeStringPanel* ts = TimeStringTab();
    CFourierPanel* fo = FourierTab();
    // The spectral window up to the Nyquist frequency: long enough to poll
    // the queue, and no questions of its own.
    Find<wxTextCtrl>(fo, "to")->SetValue("240");
    Find<wxRadioBox>(fo, "dataMode")->SetSelection(2);
    // Presses the user made on the Time-string tab just before, still in
    // the queue: Import would ask to remove the points, Export for a
    // format, Edit for a name, all over the busy window.
    PostClick(ts->StandardButton(CMyPanel::kImport));
    PostClick(ts->StandardButton(CMyPanel::kExport));
    PostClick(ts->StandardButton(CMyPanel::kDisplayData));
    PostClick(Find<wxButton>(ts, "edit0"));
    EXPECT_NO_DIALOG(Click(Find<wxButton>(fo, "calculateButton")); FlushEvents());
    EXPECT_EQ(project().SpectrumCount(), 2);
    EXPECT_EQ(project().GetTimeString().GetPointCount(), 1105);
    EXPECT_EQ(OpenedTimeStringTable(project().GetTimeString()), nullptr);
    // Once the calculation is done, the buttons work again.
    EXPECT_NO_DIALOG(Click(ts->StandardButton(CMyPanel::kDisplayData)));
    EXPECT_NE(OpenedTimeStringTable(project().GetTimeString()), nullptr);
}

TEST_F(JourneyTest, AWeightGivenInTheNameBoxReachesTheSpectrumAndTheFit)
{
    const std::string pro = dir.Write("example.pro", ReadFile(kExamples + "/example.pro"));
    const std::string dat = dir.Write("example.dat", ReadFile(kExamples + "/example.dat"));
    const std::vector<Observation> all = ReadExampleData(dat);
    ASSERT_NE(Start({pro}), nullptr);

    // Teide counts twice: select it alone, give it weight 2 in its box,
    // then select both observatories again.
    CTimeStringPanel* ts = TimeStringTab();
    CSelectList* sites = ts->GetNameList(1);
    ASSERT_EQ(sites->GetCount(), 2);
    const int teide = sites->GetText(0) == "Teide" ? 0 : 1;
    sites->ClickRow(teide, false, false);
    wxTEST_DIALOG(Click(Find<wxButton>(ts, "edit1")), ExpectDialog<wxDialog>([](wxDialog* box) {
                      EXPECT_EQ(box->GetTitle(), "Change names");
                      Find<wxTextCtrl>(box, "weight")->SetValue("2");
                      Click(Find<wxButton>(box, "changeButton"));
                      return static_cast<int>(wxID_OK);
                  }));
    sites->ClickRow(1 - teide, false, true);
    EXPECT_EQ(project().GetTimeString().GetSelectedCount(), static_cast<int>(all.size()));

    // The weighted mean of the original data, done here from the file.
    double sum = 0.0, weights = 0.0;
    for (const Observation& o : all) {
        const double w = o.names[1] == "Teide" ? 2.0 : 1.0;
        sum += w * o.value;
        weights += w;
    }
    const std::string mean = FormatG(sum / weights, 9);

    // The Fourier calculation asks about the weights and subtracts their
    // mean; the spectrum keeps that it was weighted.
    CFourierPanel* fo = FourierTab();
    Find<wxRadioBox>(fo, "dataMode")->SetSelection(0);
    Find<wxTextCtrl>(fo, "to")->SetValue("20");
    wxTEST_DIALOG(Click(Find<wxButton>(fo, "calculateButton")),
                  ExpectMessage("Should I use the given weights for calculation?", "", wxYES),
                  ExpectDialog<wxMessageDialog>([&](wxMessageDialog* box) {
                      const std::string text = box->GetMessage().utf8_string();
                      EXPECT_NE(text.find("average zero point of " + mean + " ?"), std::string::npos) << text;
                      return static_cast<int>(wxID_YES);
                  }),
                  AnswerQuestion(wxID_NO));
    ASSERT_EQ(project().SpectrumCount(), 2);
    EXPECT_EQ((*project().GetSpectra().entry(1))->GetUseWeights(), 1);
    EXPECT_NE(LogText().find("Using the " + std::to_string(all.size()) + " weighted original measurements"),
              std::string::npos);
    EXPECT_TRUE(Find<wxCheckBox>(fo, "useWeights")->GetValue());

    // The fit asks too and then keeps the weights: its box shows them.
    CFrequenciesPanel* fp = FrequenciesTab();
    wxTEST_DIALOG(Click(Find<wxButton>(fp, "calculateButton")),
                  ExpectMessage("Shall I use the given weights for the calculation?", "", wxYES));
    EXPECT_EQ(project().GetPeriod().useWeights, 1);
    EXPECT_TRUE(Find<wxCheckBox>(fp, "useWeightsBox")->GetValue());
    SaveScreenshot(frame, "journey_weighted_fit");
}

TEST_F(JourneyTest, TheProjectOnTheCommandLineIsFoundByTheBytesTheShellGave)
{
    // In the C locale the library reads the bytes of "Ström" as other
    // characters; its text then names no file. The bytes still do.
    const std::string folder = dir.Path("Str\xc3\xb6m data");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string pro = folder + "/example.pro";
    {
        std::ofstream out(pro, std::ios::binary);
        out << ReadFile(kExamples + "/example.pro");
    }
    const wxString misread[2] = {"lumivar7", wxString::FromUTF8(dir.Path("Str\xc3\x83\xc2\xb6m data/example.pro"))};
    frame = StartProgram(2, misread, pro.c_str());
    ASSERT_NE(frame, nullptr);
    frame->RunStartupLoad();
    EXPECT_EQ(project().GetTimeString().GetPointCount(), 1105);
    EXPECT_EQ(project().GetFileName().Str(), pro);
}

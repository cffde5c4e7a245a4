// Typed numbers: the one reader and its warnings, and every typed field of
// the document's operations by the same table of texts. Each field gives
// one outcome per text: the number, its default, or a warning that names
// the field and the text while nothing changes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/NumText.h"
#include "core/TextFields.h"
#include "tests/support/ProjectHarness.h"
#include "tests/support/TypedTexts.h"

namespace {

const double kNothing = std::numeric_limits<double>::quiet_NaN();

// The number that follows the last occurrence of marker in the text; NaN
// when the marker is not there.
double NumberAfter(const std::string& text, const std::string& marker)
{
    const size_t at = text.rfind(marker);
    double v = kNothing;
    if (at == std::string::npos || !ScanDouble(text.c_str() + at + marker.size(), &v)) return kNothing;
    return v;
}

bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

}  // namespace

TEST(TypedNumbers, OneReaderForEveryText)
{
    for (const TypedCase& t : TypedTexts()) {
        SCOPED_TRACE("\"" + t.text.substr(0, 20) + "\"");
        double v = 7.0;
        const TypedNumber read = ReadTypedNumber(t.text, &v);
        switch (t.kind) {
        case TypedKind::Number:
            EXPECT_EQ(read, TypedNumber::Number);
            EXPECT_EQ(v, t.value);
            EXPECT_EQ(std::signbit(v), std::signbit(t.value));
            EXPECT_EQ(TypedNumberWarning("time", t.text), "");
            break;
        case TypedKind::None:
        case TypedKind::Unusable:
            EXPECT_EQ(read, t.kind == TypedKind::None ? TypedNumber::None : TypedNumber::Unusable);
            EXPECT_EQ(v, 7.0);
            break;
        }
    }
    // The rest of the text after the number is not read, but a number that
    // would continue it is not cut short.
    for (const char* text : {"12.5++", "\t3e-2x", "-4 days", "0 x10", "10x5"}) {
        double v = 0.0;
        EXPECT_EQ(ReadTypedNumber(text, &v), TypedNumber::Number) << text;
    }
    for (const char* text : {"0X1f", "+0x10", " 1,25 mag", "-inf", "NaN"}) {
        double v = 0.0;
        EXPECT_EQ(ReadTypedNumber(text, &v), TypedNumber::Unusable) << text;
    }
}

TEST(TypedNumbers, TheWarningNamesTheFieldAndTheText)
{
    EXPECT_EQ(TypedNumberWarning("box size", "abc"), "The box size is not a number: abc");
    EXPECT_EQ(TypedNumberWarning("box size", ""), "The box size is not a number: ");
    EXPECT_EQ(TypedNumberWarning("time", "0x10"), "The time is not a number: 0x10");
    EXPECT_EQ(TypedNumberWarning("step rate", " 1,5 per day"),
              "The step rate \" 1,5 per day\" is written with a decimal comma.\n"
              "Numbers are written with a '.' ( 1.5 per day), so nothing was changed.");
    // A long text is shown by its start, never cut inside a character.
    const std::string longText = std::string(59, 'a') + "\xc3\xbc" + std::string(1000, 'b');
    EXPECT_EQ(TypedNumberWarning("weight", longText), "The weight is not a number: " + std::string(59, 'a') + "...");
    EXPECT_EQ(TypedNumberWarning("time", std::string(100000, '1')),
              "The time is not a number: " + std::string(60, '1') + "...");
}

namespace {

// A typed field of a document operation.
struct Field {
    const char* name;  // as the warning names it
    // What a text without a number does: warned about (refused), stands
    // for this default, or changes nothing without a word (kNothing).
    bool refusesNone;
    double noneGives;
    std::function<void(CScriptedProject&, const std::string&)> apply;
    // The number the field gave to the document: its state, or the number
    // its log entry shows.
    std::function<double(CScriptedProject&)> observe;
};

std::vector<Field> DocumentFields(const std::string& dataFile)
{
    auto logged = [](const char* marker) {
        return [marker](CScriptedProject& p) { return NumberAfter(p.Log(), marker); };
    };
    auto artificial = [dataFile](int which) {
        return [dataFile, which](CScriptedProject& p, const std::string& text) {
            CMyString texts[4] = {CMyString("-10"), CMyString("10"), CMyString("1"), CMyString("0")};
            texts[which] = CMyString(text);
            p.CreateArtificialData(CMyString(dataFile), texts[0], texts[1], texts[2], texts[3], 0);
        };
    };
    return {
        {"zero point", true, 0, [](CScriptedProject& p, const std::string& t) { p.RecalculateResiduals(CMyString(t)); },
         [](CScriptedProject& p) { return p.GetPeriod().zeroPoint; }},
        {"time", true, 0, [](CScriptedProject& p, const std::string& t) { p.PredictAmplitude(CMyString(t)); },
         logged("Predicted amplitude for time ")},
        {"time", true, 0, [](CScriptedProject& p, const std::string& t) { p.CalculateEpochs(CMyString(t), 0); },
         logged("for the following time: ")},
        {"size of the gap", true, 0,
         [](CScriptedProject& p, const std::string& t) { p.SubdivideTimeString(CMyString(t), 3, 0, CMyString("JD")); },
         logged("By gaps of:       ")},
        {"frequency adjustment", false, kNothing,
         [](CScriptedProject& p, const std::string& t) { p.SetAliasGapText(CMyString(t)); },
         [](CScriptedProject& p) {
             // 0 changes nothing either.
             return p.GetAliasGap() == 1.0 / 365.0 ? kNothing : p.GetAliasGap();
         }},
        {"weight", false, 0,
         [](CScriptedProject& p, const std::string& t) {
             p.ChangeNameAndWeight(0, NameId(p, 0, "A"), CMyString("A"), CMyString(t));
         },
         logged("to A (")},
        {"start time", false, 0, artificial(0), logged("\nfrom: ")},
        {"end time", false, 0, artificial(1), logged("\nto: ")},
        {"leading/trailing time", false, 0, artificial(3), logged("Leading/trailing: ")},
        {"amplitude of F1", false, kNothing,
         [](CScriptedProject& p, const std::string& t) { p.SetAmplitudeText(0, CMyString(t)); },
         [](CScriptedProject& p) {
             return p.GetPeriod().Get(0)->amplitude == 0.125 ? kNothing : p.GetPeriod().Get(0)->amplitude;
         }},
        {"phase of F1", false, kNothing,
         [](CScriptedProject& p, const std::string& t) { p.SetPhaseText(0, CMyString(t)); },
         [](CScriptedProject& p) {
             return p.GetPeriod().Get(0)->phase == 0.125 ? kNothing : p.GetPeriod().Get(0)->phase;
         }},
        {"frequency of F1", false, kNothing,
         [](CScriptedProject& p, const std::string& t) { p.SetFrequencyText(0, CMyString(t)); },
         [](CScriptedProject& p) {
             return p.GetPeriod().Get(0)->frequency == 0.125 ? kNothing : p.GetPeriod().Get(0)->frequency;
         }},
    };
}

}  // namespace

TEST(TypedNumbers, EveryTypedFieldOfTheDocumentByTheTable)
{
    CTempDir dir;
    for (const Field& field : DocumentFields(dir.File("art.dat"))) {
        for (const TypedCase& t : TypedTexts()) {
            SCOPED_TRACE(std::string(field.name) + " typed \"" + t.text.substr(0, 20) + "\"");
            CScriptedProject p;
            ASSERT_TRUE(LoadData(p, dir, SmallData()));
            CFrequency* f = p.GetPeriod().Get(0);
            f->frequency = f->amplitude = f->phase = 0.125;
            f->active = 1;
            p.GetPeriod().zeroPoint = 11.5;
            p.WriteSelectionSummary(p.log);
            p.ClearRecords();
            const std::string log = p.Log();
            const double before = field.observe(p);

            field.apply(p, t.text);
            if (t.kind == TypedKind::Unusable || (t.kind == TypedKind::None && field.refusesNone)) {
                EXPECT_EQ(p.warnings, std::vector<std::string>{TypedNumberWarning(field.name, t.text)});
                EXPECT_NE(p.warnings.at(0).find(field.name), std::string::npos);
                EXPECT_TRUE(Same(field.observe(p), before));
                EXPECT_EQ(p.Log(), log);
                continue;
            }
            EXPECT_EQ(p.warnings, std::vector<std::string>{});
            const double expected = t.kind == TypedKind::None ? field.noneGives : t.value;
            // The alias gap and the amplitude take no 0 (of either sign).
            const bool zeroIsNothing = std::string(field.name) == "frequency adjustment";
            const double want = zeroIsNothing && expected == 0.0 ? kNothing : expected;
            const double got = field.observe(p);
            // A number read back from the log has the log's digits.
            if (std::isfinite(got) && std::isfinite(want))
                EXPECT_NEAR(got, want, 1e-6 * std::fabs(want)) << field.name;
            else
                EXPECT_TRUE(Same(got, want)) << got << " for " << want;
        }
    }
}

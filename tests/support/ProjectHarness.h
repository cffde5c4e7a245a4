// A project document for headless tests: its hooks answer from a script
// (yes/no answers, file names, formats, dialog results), and it records
// every warning, question, dialog and busy switch. The log goes to a string.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "project/ProjectBase.h"
#include "tests/support/TempDir.h"

class CScriptedProject : public CProjectBase {
public:
    struct FileDialogCall {
        int load;
        std::string caption, defaultName, extension, filter;
        bool operator==(const FileDialogCall& o) const
        {
            return load == o.load && caption == o.caption && defaultName == o.defaultName && extension == o.extension &&
                   filter == o.filter;
        }
        friend std::ostream& operator<<(std::ostream& os, const FileDialogCall& c)
        {
            return os << "{" << c.load << ", \"" << c.caption << "\", \"" << c.defaultName << "\", \"" << c.extension
                      << "\", \"" << c.filter << "\"}";
        }
    };
    using FileDialogCalls = std::vector<FileDialogCall>;
    struct VariationsAnswer {
        std::vector<int> frequencies;  // returned as a new[] array
        int column = 0;
        int mode = 2;
        bool cancel = false;
    };

    CScriptedProject() { AttachProtocol(&log); }

    // ---- the script: each hook takes the next answer; an empty queue
    // gives the "cancelled" answer and is counted in unanswered.
    std::deque<int> yesNo;
    std::deque<std::string> fileNames;
    std::deque<std::string> readFormats;
    std::deque<std::string> writeFormats;
    std::deque<int> specialSelections;
    std::deque<VariationsAnswer> variations;
    // Runs inside every hook, as a window event would during a dialog or a
    // calculation (the name of the hook is passed).
    std::function<void(const std::string& hook)> during;

    // ---- what happened
    std::ostringstream log;
    std::vector<std::string> warnings;
    std::vector<std::string> questions;
    std::vector<FileDialogCall> fileDialogs;
    std::vector<std::pair<std::string, std::string>> readFormatCalls;  // guess, file
    std::vector<std::string> writeFormatCalls;                         // current format
    std::vector<std::pair<int, int>> busyCalls;
    std::vector<std::string> variationResults;
    std::vector<std::vector<int>> askVariationsEntry;  // count, column, mode on entry
    int unanswered = 0;
    int clearLogCalls = 0;
    int moveLogCalls = 0;
    int shortenLogCalls = 0;
    int selectionNotifications = 0;
    int documentChanges = 0;
    int graphWindowsDeleted = 0;
    int tableWindowsDeleted = 0;

    using CProjectBase::SwitchBusy;

    std::string Log() const { return log.str(); }
    // The log with every date text replaced by "<date>".
    std::string NormalizedLog() const { return Normalize(log.str()); }
    static std::string Normalize(const std::string& text)
    {
        static const std::regex date("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");
        return std::regex_replace(text, date, "<date>");
    }
    // Forgets the log and the recorded warnings (the script stays).
    void ClearRecords()
    {
        log.str("");
        warnings.clear();
        questions.clear();
        fileDialogs.clear();
        busyCalls.clear();
    }

    // ---- hooks
    CMyString AskReadFormat(CMyString guessed, CMyString fileName) override
    {
        Hook("AskReadFormat");
        readFormatCalls.emplace_back(guessed.Str(), fileName.Str());
        return CMyString(Take(readFormats));
    }
    CMyString AskWriteFormat(CMyString current) override
    {
        Hook("AskWriteFormat");
        writeFormatCalls.push_back(current.Str());
        return CMyString(Take(writeFormats));
    }
    int AskSpecialSelection() override
    {
        Hook("AskSpecialSelection");
        return TakeInt(specialSelections);
    }
    int* AskVariations(int* count, int* column, int* mode) override
    {
        Hook("AskVariations");
        askVariationsEntry.push_back({*count, *column, *mode});
        if (variations.empty()) {
            unanswered++;
            return nullptr;
        }
        VariationsAnswer a = variations.front();
        variations.pop_front();
        if (a.cancel) return nullptr;
        *count = static_cast<int>(a.frequencies.size());
        *column = a.column;
        *mode = a.mode;
        int* result = new int[a.frequencies.size() + 1];
        for (size_t i = 0; i < a.frequencies.size(); i++) result[i] = a.frequencies[i];
        return result;
    }
    void ShowVariationsResult(const char* text) override
    {
        Hook("ShowVariationsResult");
        variationResults.emplace_back(text);
    }
    void DeleteGraphWindow(CFourierGraph* window) override
    {
        if (window) graphWindowsDeleted++;
    }
    void DeleteTableWindow(CFourierTable* window) override
    {
        if (window) tableWindowsDeleted++;
    }
    void SetBusy(int on, int cancellable) override
    {
        busyCalls.emplace_back(on, cancellable);
        Hook("SetBusy");
    }
    void Warning(const char* text) override
    {
        warnings.emplace_back(text);
        Hook("Warning");
    }
    int YesNo(const char* text) override
    {
        questions.emplace_back(text);
        Hook("YesNo");
        return TakeInt(yesNo) ? 1 : 0;
    }
    CMyString FileDialog(int load, const char* caption, CMyString defaultName, const char* extension,
                         const char* filter) override
    {
        fileDialogs.push_back({load, caption, defaultName.Str(), extension, filter});
        Hook("FileDialog");
        return CMyString(Take(fileNames));
    }
    void WriteLogText(std::ostream& out) override { out << log.str() << '\n'; }
    void ClearLog() override
    {
        clearLogCalls++;
        log.str("");
    }
    void MoveLogToEnd() override
    {
        moveLogCalls++;
        log.seekp(0, std::ios::end);
    }
    void ShortenLogIfNeeded() override { shortenLogCalls++; }
    void OnSelectionChanged() override { selectionNotifications++; }
    void OnDocumentChanged() override { documentChanges++; }

private:
    void Hook(const std::string& name)
    {
        if (during) during(name);
    }
    std::string Take(std::deque<std::string>& q)
    {
        if (q.empty()) {
            unanswered++;
            return "";
        }
        std::string s = q.front();
        q.pop_front();
        return s;
    }
    int TakeInt(std::deque<int>& q)
    {
        if (q.empty()) {
            unanswered++;
            return 0;
        }
        int v = q.front();
        q.pop_front();
        return v;
    }
};

// Loads a data file of the given text (format "to1234") through the
// document and forgets what that recorded. False when it did not load.
inline bool LoadData(CScriptedProject& p, const CTempDir& dir, const std::string& text, const char* name = "data.dat",
                     int append = 0)
{
    std::string file = dir.Write(name, text);
    p.readFormats.push_back("to1234");
    size_t warnings = p.warnings.size();
    p.LoadTimeString(CMyString(file), append);
    bool ok = p.warnings.size() == warnings;
    p.ClearRecords();
    return ok;
}

// The ID of a name of a column (-1 when missing).
inline int NameId(CScriptedProject& p, int column, const char* name)
{
    return p.GetTimeString().GetNameTable(column).FindName(CMyString(name));
}

inline void SetNameSelected(CScriptedProject& p, int column, const char* name, int selected)
{
    p.GetTimeString().GetNameTable(column).GetById(NameId(p, column, name)).SetSelected(selected);
}

// Four observations: times 1, 1.5, 4, 4.25; observed 10 to 13.
inline const char* SmallData()
{
    return "1.0 10.0 A x o1 p\n"
           "1.5 11.0 A y o2 p\n"
           "4.0 12.0 B x o1 p\n"
           "4.25 13.0 B y o1 q\n";
}

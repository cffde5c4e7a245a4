// The texts of the time-string table: one row per selected point (in time
// order), as the table window shows and prints them.
#pragma once
#include <string>

class CTimeString;

// The number of columns: time, observed, adjusted, calculated, the two
// residuals, the weight and the four names.
constexpr int kTimeStringColumns = 11;

// "Time", "Observed", "Adjusted", "Calculated", "Residuals(Obs)",
// "Residuals(Adj)", "Weight", the headings of name columns 0 to 3; any
// other column "???".
std::string TimeStringHeading(const CTimeString& ts, int column);
// The cell of the row-th selected point: the time "%15.12g", the values
// and residuals "%12.9g", the weight "%8.6g", the names as they are. A row
// outside the current selection (which may have shrunk since the window
// was drawn) or an unknown column gives "???".
std::string TimeStringCell(CTimeString& ts, int row, int column);

// The texts of the spectrum table: the frequency and the amplitude of each
// point, as the table window shows and prints them.
#pragma once
#include <string>

class CFourier;

// Heading of column 0 "Frequency", 1 "Amplitude", any other "???".
std::string FourierHeading(int column);
// Column 0 the point's frequency with 9 significant digits, or as many
// more as it takes to differ from the neighbouring rows' (a fine grid at a
// high frequency differs only in the later digits); column 1 its
// amplitude "%g"; any other column, or a row outside the spectrum, "???".
std::string FourierCell(const CFourier& spectrum, int row, int column);

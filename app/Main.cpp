/*
 * Stores the raw argument bytes before wxEntry starts the library.
 */
#include "app/App.h"

wxIMPLEMENT_APP_NO_MAIN(CMyApp);

int main(int argc, char** argv)
{
    RememberCommandLine(argc, argv);
    return wxEntry(argc, argv);
}

#include "App.h"

wxIMPLEMENT_APP(CMyApp);

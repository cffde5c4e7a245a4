// Time-string operations of the document.
#include "ProjectBase.h"

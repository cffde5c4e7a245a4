// Frequency operations of the document.
#include "ProjectBase.h"

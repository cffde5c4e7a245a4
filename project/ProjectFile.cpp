// The project file: save, load, new, and the [TimeString] and [Log]
// sections. (Placeholder bodies until the project file is written.)
#include "ProjectBase.h"

#include <istream>
#include <ostream>

void CProjectBase::SaveProject() {}

void CProjectBase::LoadProject(CMyString name) {}

void CProjectBase::NewProject()
{
    Reset();
    ClearLog();
}

void CProjectBase::WriteTimeStringSection(std::ostream& out) {}

void CProjectBase::ReadTimeStringSection(std::istream& in) {}

void CProjectBase::ReadLogSection(std::istream& in) {}

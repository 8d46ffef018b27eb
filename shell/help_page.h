// The help page shipped with the program and the viewer that shows it.
#pragma once

#include <string>

namespace zel {

// The help page for a program in exeDir: share/zel/help/index.html beside
// the install prefix (exeDir/..), or in a build tree beside the program;
// empty when there is none.
std::string FindHelpPage(const std::string& exeDir);

// The folder of the running program.
std::string ExecutableDir();

// Shows the help page with the desktop's viewer (`xdg-open`, or the program
// ZEL_HELP_PROGRAM names), without waiting. False with the reason in
// *error when there is no page or the viewer cannot be started.
bool OpenHelpPage(std::string* error);

}  // namespace zel

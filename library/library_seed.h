// The starter library: shipped with the program (installed under
// share/zel/Library) and copied into the user's library folder the first
// time the program finds that folder missing.
#pragma once

#include <string>

namespace zel {

// The shipped starter library: share/zel/Library beside the program's
// bin folder when installed, else the copy in the source tree (a program
// run from its build folder). Empty when neither exists.
std::string ShippedLibraryFolder();

// Makes sure the library root exists. When it does not, the shipped
// library (when there is one) is copied there first, through a temporary
// folder renamed into place, so an interrupted copy is retried next time
// instead of leaving half a library. True when root exists afterwards.
bool EnsureLibraryRoot(const std::string& root, const std::string& shipped);

}  // namespace zel

// The files installed with the program (share/zel beside the program's
// bin folder): the help page, the shipped templates and the library seed.
#pragma once

#include <string>

namespace zel {

// <prefix>/share/zel for a program installed as <prefix>/bin/zel; empty
// when the program's own path cannot be found.
std::string ShippedDataFolder();

// Copies the ".tpl" files of shipped into folder when folder does not
// exist yet (a first start): a user's deletions and renames are never
// undone later. Returns the number of templates copied.
int SeedTemplates(const std::string& folder, const std::string& shipped);

}  // namespace zel

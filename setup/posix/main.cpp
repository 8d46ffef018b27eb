// Linux entry: hands over to the program's WinMain as the Windows start-up
// code would. Command-line arguments are not passed on; the launcher ignores them.
#include "setup/posix/win32_posix.h"

int main() {
  char empty[] = "";
  return WinMain(nullptr, nullptr, empty, SW_SHOWDEFAULT);
}

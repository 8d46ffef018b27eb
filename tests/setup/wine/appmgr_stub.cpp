// Stands in for the application manager in the Wine test: writes the
// arguments it was given, one a line, to the file named by
// CESETUP_STUB_RECORD, whole or not at all.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  char path[1024];
  const DWORD n = GetEnvironmentVariableA("CESETUP_STUB_RECORD", path, sizeof path);
  if (n == 0 || n >= sizeof path) return 1;
  const std::string part = std::string(path) + ".part";
  FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return 1;
  for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  if (std::fclose(f) != 0) return 1;
  return MoveFileExA(part.c_str(), path, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}

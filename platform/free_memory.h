// Handing memory the program no longer uses back to the system.
#pragma once

namespace zel {

// Returns the heap's free pages to the system. Reading a large document
// frees its file and decompressed buffers among the shapes it kept; without
// this the process would go on holding those pages.
void ReleaseFreeMemory();

}  // namespace zel

#include "interchange/ai/ai_reader_p.h"

namespace zel::ai {

bool ReadPdfArt(std::string_view, Drawing&, ImportReport&, double*, double*) { return false; }

}  // namespace zel::ai

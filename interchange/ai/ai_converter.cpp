#include "interchange/ai/ai_converter.h"

#include "interchange/ai/ai_reader.h"
#include "interchange/ai/ai_writer.h"

namespace zel {

bool AiConverter::Read(const std::string& path, Drawing& drawing, ImportReport& report) {
  return ReadAiFile(path, drawing, report);
}

bool AiConverter::Write(const std::string& path, const Drawing& drawing, int page, int /*maxWidth*/,
                        int /*maxHeight*/) {
  // The title is the name the user chose: Write sees the safe replacement's
  // temporary file, which may have no name at all.
  const std::string& named = target_.empty() ? path : target_;
  const size_t slash = named.find_last_of('/');
  const std::string title = slash == std::string::npos ? named : named.substr(slash + 1);
  return WriteAiFile(path, drawing, page, title);
}

}  // namespace zel

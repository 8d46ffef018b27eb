#include "interchange/ai/ai_converter.h"

#include "interchange/ai/ai_reader.h"
#include "interchange/ai/ai_writer.h"

namespace zel {

bool AiConverter::Read(const std::string& path, Drawing& drawing, ImportReport& report) {
  return ReadAiFile(path, drawing, report);
}

bool AiConverter::Write(const std::string& path, const Drawing& drawing, int page, int /*maxWidth*/,
                        int /*maxHeight*/) {
  // The title is the name the user chose: the safe replacement writes to
  // ".NAME.XXXXXX" beside the target.
  const size_t slash = path.find_last_of('/');
  std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t suffix = title.find_last_of('.');
  if (title.size() > 8 && title[0] == '.' && suffix != std::string::npos && title.size() - suffix == 7) {
    title = title.substr(1, suffix - 1);
  }
  return WriteAiFile(path, drawing, page, title);
}

}  // namespace zel

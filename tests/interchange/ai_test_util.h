// Helpers of the Illustrator tests: temporary folders, file bytes, and
// reading a file text into a drawing.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "interchange/ai/ai_reader.h"
#include "interchange/import_report.h"
#include "model/drawing.h"

namespace zel::aitest {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zel-ai-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

// The body lines of a file of our own format around the given objects.
inline std::string AiFile(const std::string& body, const char* artSize = "%AI5_ArtSize: 400 600\n") {
  return std::string("%!PS-Adobe-3.0\n") + artSize + "%%EndComments\n%%BeginProlog\n%%EndProlog\n" + body +
         "%%EOF\n";
}

inline bool ReadText(const std::string& text, Drawing& d, ImportReport* report = nullptr) {
  ImportReport scratch;
  return ReadAiBytes(text, d, report ? *report : scratch);
}

}  // namespace zel::aitest

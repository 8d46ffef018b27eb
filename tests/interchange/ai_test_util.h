// Helpers of the Illustrator tests: temporary folders, file bytes, peer
// programs, and reading a file text into a drawing.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "docformat/pdf_test_util.h"
#include "interchange/ai/ai_reader.h"
#include "interchange/import_report.h"
#include "model/drawing.h"

namespace zel::aitest {

// Temporary folders, file bytes and external commands as the document
// format tests have them.
using testing::CommandResult;
using testing::TempDir;
inline std::string ReadBytes(const std::string& path) { return testing::ReadFileBytes(path); }
inline void WriteBytes(const std::string& path, const std::string& bytes) { testing::WriteFileBytes(path, bytes); }

// Runs a peer program; a failure (a missing peer included) fails the test.
inline bool RunPeer(const std::string& command, std::string* output = nullptr) {
  const CommandResult r = testing::RunCommand(command);
  EXPECT_EQ(r.status, 0) << command << "\n" << r.output << "(sh tools/install-deps.sh installs the peers)";
  if (output) *output = r.output;
  return r.status == 0;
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

// The outputs a request file asks for: an Enhanced Metafile and a typed
// file in the save folder, a JPEG picture in the print folder, and the
// upload of the first two to an FTP server. They are copies: the open
// document keeps its name and its modified flag, and existing files are
// replaced without a question, as the requesting program expects.
#pragma once

#include <string>

#include "interchange/file_dispatch.h"
#include "model/drawing.h"
#include "sharing/ftp_upload.h"
#include "shell/request_file.h"

namespace zel {

struct RequestExportResult {
  // False when the drawing has nothing to export: no file, no upload.
  bool ran = false;
  // The files the steps wrote; empty for a step that did not run or failed.
  std::string emfPath;
  std::string jpegPath;
  std::string typedPath;
  // Set when the request names a server.
  bool upload = false;
  FtpUploadJob job;
};

// Writes the request's outputs of page `page`, sized from the selected
// shapes (all shapes when none is selected). A step that fails shows the
// writer's message through `message` and the others still run. The
// upload is left to the caller, which owns the window it runs in; its
// result goes to resultPath. The server is port 21 unless
// "host:port" names another.
RequestExportResult RequestExport(Drawing& drawing, int page, const RequestRecord& record,
                                  const std::string& resultPath, const NoticeHandler& message);

// The extension of the typed output: "." removed, lower case.
std::string RequestFileType(std::string_view filetype);

}  // namespace zel

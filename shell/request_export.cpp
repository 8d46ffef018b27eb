/*
 * Writes the outputs a request record names for one page of a drawing, and prepares, without
 * running, its FTP upload. The content bounds decide whether anything runs and give the picture's
 * pixel size. The EMF, the JPEG and the typed file are then written in that order, through two
 * helpers that report failure as an empty path.
 */
#include "shell/request_export.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "interchange/picture/bitmap_export.h"
#include "platform/utf16.h"
#include "sharing/ftp_address.h"

namespace zel {

namespace {

// Width and height must be finite and positive, so an empty or flat rectangle, or one holding NaN,
// counts as nothing to export.
bool HasExtent(const RectF& r) {
  const double w = double(r.xmax) - double(r.xmin);
  const double h = double(r.ymax) - double(r.ymin);
  return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
}

bool IsFile(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string RequestFileType(std::string_view filetype) {
  std::string type;
  for (char c : filetype) {
    // Only ASCII capitals are lowered: ".BMP" becomes "bmp" and "J.pg" becomes "jpg".
    if (c == '.') continue;
    type += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  return type;
}

RequestExportResult RequestExport(Drawing& drawing, int page, const RequestRecord& record,
                                  const std::string& resultPath, const NoticeHandler& message) {
  RequestExportResult result;
  // A negative size is taken as 0 before it reaches SizeForLongestSide.
  const int size = std::max(record.size, 0);
  RectF content = drawing.Bounds(true);
  // Bounds(false) is used only when Bounds(true) has no extent.
  if (!HasExtent(content)) content = drawing.Bounds(false);
  if (!HasExtent(content)) return result;
  result.ran = true;
  if (message) {
    for (const std::string& warning : record.warnings) message(u"Request file: " + Utf16FromUtf8(warning));
  }
  const PixelSize pixels = SizeForLongestSide(content, size);

  const auto showError = [&] {
    if (message) message(drawing.LastError().empty() ? kFailedToSave : std::u16string_view(drawing.LastError()));
  };
  const auto writeDrawing = [&](const std::string& path, int maxWidth, int maxHeight) {
    if (ExportFile(drawing, path, page, maxWidth, maxHeight, message)) return path;
    showError();
    return std::string();
  };
  const auto writePicture = [&](const std::string& path) {
    std::string written;
    // Success needs both the writer's result and a regular file at the path the writer reports,
    // and that reported path is returned rather than the requested one.
    if (ExportBitmap(drawing, path, page, pixels.width, pixels.height, true, false, &written) && IsFile(written))
      return written;
    showError();
    return std::string();
  };

  if (!record.savelocation.empty()) {
    // The EMF sizes are used only when both are at least 1; otherwise -1 goes for both.
    const bool sized = record.emfsizex >= 1 && record.emfsizey >= 1;
    result.emfPath = writeDrawing(record.savelocation + record.filename + ".emf", sized ? record.emfsizex : -1,
                                  sized ? record.emfsizey : -1);
  }
  if (!record.printlocation.empty()) result.jpegPath = writePicture(record.printlocation + record.filename + ".jpg");
  if (!record.savelocation.empty() && !record.filetype.empty()) {
    const std::string type = RequestFileType(record.filetype);
    const std::string path = record.savelocation + record.filename + "." + type;
    // bmp and jpg go to the picture writer at the computed pixel size; any other type goes to the
    // drawing writer with -1 for both sizes.
    result.typedPath = (type == "bmp" || type == "jpg") ? writePicture(path) : writeDrawing(path, -1, -1);
  }

  if (record.hasFtpRequest) {
    result.upload = true;
    FtpUploadJob& job = result.job;
    job.server = FtpHostOf(record.ftpserver);
    job.port = FtpPortOf(record.ftpserver, 21);
    job.user = record.username;
    job.password = record.password;
    // A failed or skipped step leaves its path empty, and that pair still goes into the job.
    job.first = {result.emfPath, record.ftplocation + record.filename + ".emf"};
    job.second = {result.jpegPath, record.ftplocation + record.filename + ".jpg"};
    job.resultPath = resultPath;
    job.requireTls = record.ftptls || FtpRequiresTls(record.ftpserver);
    // Nobody is there to ask.
    job.clearText = record.ftpcleartext ? ClearTextChoice::kAllow : ClearTextChoice::kRefuse;
  }
  return result;
}

}  // namespace zel

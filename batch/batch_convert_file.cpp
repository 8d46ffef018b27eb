/*
 * Does the conversion of one task inside a worker process. Convert returns early for a task that
 * carries a problem. If the file's own extension differs from readAs, it links the file under a
 * readable name in the scratch folder. It then reads the file as a picture or a drawing, creates
 * the output folder and writes either one file or one numbered file per page. ConvertOneFile wraps
 * Convert with timing and turns running out of memory into a failed result. OutputComplete is the
 * test the coordinator uses for --skip-existing.
 */
#include "batch/batch_convert_file.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <new>

#include "interchange/file_dispatch.h"
#include "interchange/file_kind.h"
#include "interchange/picture/bitmap_export.h"
#include "interchange/picture/picture_import.h"
#include "interchange/svg/svg_writer.h"
#include "model/drawing.h"
#include "platform/utf16.h"

namespace zel {

namespace fs = std::filesystem;

namespace {

// BitmapOutputOf takes a path, so the bare extension gets a name in front: ".png" becomes "x.png".
bool IsPictureOut(const std::string& ext) { return BitmapOutputOf("x" + ext) != BitmapOutput::kNone; }

// Pictures are written at the default resolution and without antialiasing; every other format goes
// through ExportFile.
bool WritePage(Drawing& drawing, const std::string& out, int page, const std::string& ext) {
  if (IsPictureOut(ext))
    return ExportBitmap(drawing, out, page, kDefaultImageResolution, kDefaultImageResolution, false, false);
  return ExportFile(drawing, out, page, -1, -1);
}

BatchResult Convert(const BatchTask& task, const std::string& toExt, const std::string& scratch) {
  BatchResult result;
  result.status = "failed";
  if (!task.problem.empty()) {
    result.error = task.problem;
    return result;
  }
  // A file whose extension says nothing is read through a link that says it.
  std::string readPath = task.path;
  const std::string ownExt = LowerExtension(fs::path(task.path).filename().string());
  // For an input "scan" whose content reads as ".svg", readPath becomes SCRATCH/input.svg, linked
  // to the absolute input path. Any old link is removed first, because create_symlink fails when
  // the name exists.
  if (ownExt != task.readAs) {
    std::error_code ec;
    readPath = scratch + "/input" + task.readAs;
    fs::remove(readPath, ec);
    fs::create_symlink(fs::absolute(task.path, ec), readPath, ec);
    if (ec) {
      result.error = "cannot reach the input under a readable name: " + ec.message();
      return result;
    }
  }
  Drawing drawing;
  ImportReport report;
  const bool picture = IsBitmapPath(readPath);
  // Warnings collected before a failed read are still reported with the error.
  if (!(picture ? ReadPictureDrawing(drawing, readPath) : ImportFile(drawing, readPath, &report))) {
    result.error = ToUtf8(drawing.LastError());
    result.warnings = report.Lines();
    return result;
  }
  result.warnings = report.Lines();
  result.pages = drawing.PageCount();
  result.shapes = drawing.Count();

  std::error_code ec;
  const fs::path parent = fs::path(task.output).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    result.error = "cannot make the folder " + parent.string() + ": " + ec.message();
    return result;
  }
  const bool wholeDocument = IsWholeDocumentPath("x" + toExt);
  // Whole-document formats, and drawings of at most one page, give a single file from page 0;
  // otherwise each page gets its own numbered file.
  if (wholeDocument || drawing.PageCount() <= 1) {
    if (!WritePage(drawing, task.output, 0, toExt)) {
      result.error = ToUtf8(drawing.LastError());
      return result;
    }
    result.outputs.push_back(task.output);
  } else {
    // Last page first: the first page's file then stands for the whole set.
    result.outputs.resize(size_t(drawing.PageCount()));
    for (int p = drawing.PageCount() - 1; p >= 0; --p) {
      const std::string numbered = NumberedPagePath(task.output, p);
      if (!WritePage(drawing, numbered, p, toExt)) {
        result.error = numbered + ": " + ToUtf8(drawing.LastError());
        // On a failed page, outputs is cleared, so the result names no output files.
        result.outputs.clear();
        return result;
      }
      result.outputs[size_t(p)] = numbered;
    }
  }
  result.status = "converted";
  return result;
}

}  // namespace

// The time covers the whole conversion. After bad_alloc the result is rebuilt from scratch, so its
// warnings and counts are empty.
BatchResult ConvertOneFile(const BatchTask& task, const std::string& toExtension, const std::string& scratch) {
  const auto start = std::chrono::steady_clock::now();
  BatchResult result;
  try {
    result = Convert(task, toExtension, scratch);
  } catch (const std::bad_alloc&) {
    result = {};
    result.status = "failed";
    result.error = "out of memory (the worker's limit is --memory)";
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

// Either the plain output or the page-0 numbered file counts as done; single-page outputs never
// have the numbered name.
bool OutputComplete(const std::string& output) {
  std::error_code ec;
  return fs::exists(output, ec) || fs::exists(NumberedPagePath(output, 0), ec);
}

}  // namespace zel

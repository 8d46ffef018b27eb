// Saving and opening a document of 100,000 shapes, and qpdf --check on the
// same file for comparison.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "docformat/deflate_pieces.h"
#include "docformat/flate.h"
#include "docformat/pdf_reader.h"
#include "docformat/pdf_writer.h"
#include "model/drawing.h"

namespace {

using namespace zel;

// BM_Open checks the loaded shape count against this, so the writer must keep every shape.
constexpr int kShapes = 100000;
constexpr int kPages = 4;

// Rectangles, ellipses, curves, some texts and a few pictures, spread over
// the pages, with every tenth pair grouped.
const Drawing& BigDrawing() {
  // Built once by the lambda and shared by every benchmark; the first call comes before a timed
  // loop, so the construction is never timed.
  static const std::unique_ptr<Drawing> d = [] {
    auto drawing = std::make_unique<Drawing>();
    drawing->SetPageCount(kPages);
    for (int i = 0; i < kShapes; ++i) {
      // x walks 400 columns two units apart from -400, y steps every 400 shapes and wraps after
      // 250 rows: i = 401 gives x = -398, y = -496.
      const float x = float(i % 400) * 2 - 400, y = float(i / 400 % 250) * 4 - 500;
      std::unique_ptr<Shape> s;
      // Each ten shapes: three rectangles, three ellipses, two curves, one text, one small
      // rectangle or picture.
      switch (i % 10) {
        case 0:
        case 1:
        case 2:
          s = MakeRectangle({x, x + 30, y, y + 20});
          break;
        case 3:
        case 4:
        case 5:
          s = MakeEllipse({x, x + 25, y, y + 25});
          break;
        case 6:
        case 7: {
          s = std::make_unique<Shape>(KindPath);
          SubPath sub;
          for (int k = 0; k < 6; ++k) {
            const PointF a{x + k * 10.0f, y + float((k * 7) % 13)};
            // Each node has its anchor with two handles offset by (-3, +4) and (+3, -4), so every
            // segment is curved.
            sub.push_back(PathNode{{a.x - 3, a.y + 4}, a, {a.x + 3, a.y - 4}, 0});
          }
          s->path()->subPaths.push_back(sub);
          s->path()->brushStyle = kBrushNull;
          break;
        }
        case 8: {
          s = std::make_unique<Shape>(KindText);
          s->text()->text = u"Label " + std::u16string(1, char16_t(u'A' + i % 26));
          s->text()->faceName = u"Liberation Sans";
          s->text()->size = 35.0f;
          s->text()->anchor = {x, y};
          break;
        }
        default:
          // Only 100 of the 100,000 indices satisfy this, so pictures stay few.
          if (i % 1000 == 9) {
            s = std::make_unique<Shape>(KindImage);
            (void)s->image()->dib.Create24(16, 16);
            s->image()->placement = {x, x + 40, y, y + 40};
          } else {
            s = MakeRectangle({x, x + 5, y, y + 5});
          }
      }
      // The unsigned product wraps modulo 2^32 and spreads neighbouring indices over colours; the
      // mask keeps 24 bits.
      s->fillColor = ColorRef(i * 2654435761u) & 0xFFFFFF;
      s->pageIndex = i % kPages;
      // Shapes 10n and 10n+1 share group n + 1 (i = 20 and 21 get 3); the +1 keeps 0 for ungrouped
      // shapes.
      s->groupId = (i % 10 < 2) ? i / 10 + 1 : 0;
      s->UpdateBounds();
      drawing->Add(std::move(s));
    }
    return drawing;
  }();
  return *d;
}

// One fixed path: every benchmark overwrites and reads the same file.
std::string BenchFile() {
  return (std::filesystem::temp_directory_path() / "zel-pdf-bench.pdf").string();
}

void BM_Save(benchmark::State& state) {
  const Drawing& d = BigDrawing();
  for (auto _ : state) {
    if (!SavePdf(BenchFile(), d)) state.SkipWithError("save failed");
  }
  // The size of the file the last iteration wrote.
  state.counters["bytes"] = double(std::filesystem::file_size(BenchFile()));
}

void BM_Open(benchmark::State& state) {
  // Saving here is untimed and gives the loop a file to read.
  if (!SavePdf(BenchFile(), BigDrawing())) state.SkipWithError("save failed");
  for (auto _ : state) {
    Drawing d;
    if (!LoadPdf(BenchFile(), d) || d.Count() != kShapes) state.SkipWithError("open failed");
  }
}

void BM_QpdfCheck(benchmark::State& state) {
  if (!SavePdf(BenchFile(), BigDrawing())) state.SkipWithError("save failed");
  // The path is single-quoted for the shell; std::system returns nonzero when qpdf is absent or
  // the check fails.
  const std::string command = "qpdf --check '" + BenchFile() + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("qpdf --check failed (is qpdf installed?)");
  }
}

// Compressing and inflating one page's content stream of the big drawing
// (the stage that took most of the save before it moved to libdeflate).
const std::string& PageText() {
  static const std::string text = [] {
    std::string t;
    // Each block is a width, a colour, 13 line segments and a close, repeated 25,000 times.
    for (int i = 0; i < 25000; ++i) {
      t += "0.000000 w\r\n0.427451 0.113725 0.905882 RG\r\n";
      // Coordinates vary with i and k so blocks don't repeat exactly: i = 0, k = 1 gives
      // "111.123456 -207.654321 l".
      for (int k = 0; k < 13; ++k) t += std::to_string(100 + (i * 37 + k * 11) % 400) + ".123456 -" +
                                       std::to_string(200 + (i * 13 + k * 7) % 300) + ".654321 l\r\n";
      t += "b*\r\n";
    }
    return t;
  }();
  return text;
}

void BM_DeflatePage(benchmark::State& state) {
  std::string packed;
  for (auto _ : state) {
    if (!Deflate(PageText(), FlateMode::kCompress, &packed)) state.SkipWithError("deflate failed");
  }
  // Throughput counts uncompressed input bytes.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PageText().size()));
}

// One piece of a page as the writer makes it: compressed alone, then made
// joinable (its last block found and its final flag cleared).
void BM_DeflatePiece(benchmark::State& state) {
  // A prefix of range(0) bytes; substr takes the whole text if it is shorter.
  const std::string_view piece = std::string_view(PageText()).substr(0, size_t(state.range(0)));
  // out and room are reused across iterations, as the writer reuses them between pieces.
  DeflatePiece out;
  DeflateRoom room;
  for (auto _ : state) {
    if (!DeflatePieceOf(piece, false, &out, &room)) state.SkipWithError("deflate failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(piece.size()));
}

void BM_InflatePage(benchmark::State& state) {
  std::string packed, back;
  // Compressed once, untimed; only inflation is measured.
  if (!Deflate(PageText(), FlateMode::kCompress, &packed)) state.SkipWithError("deflate failed");
  for (auto _ : state) {
    if (Inflate(packed, PageText().size(), &back) != InflateResult::kOk) state.SkipWithError("inflate failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PageText().size()));
}

}  // namespace

BENCHMARK(BM_DeflatePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeflatePiece)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflatePage)->Unit(benchmark::kMillisecond);
// Three iterations only, as each writes the whole 100,000-shape file.
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QpdfCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

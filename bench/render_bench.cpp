// Rendering a page of 10,000 mixed shapes (filled curved paths with holes,
// outlines of several widths, dotted fills, some text) into a 1024 x 768
// 24-bit bitmap, and, for comparison in the same run, cairo drawing the same
// flattened polygons into an image surface with antialiasing off.
//
// Antialiased, side by side: our coverage rendering of the page, the old
// render-then-smooth, and `mutool draw` (antialiasing on, 1024 pixels wide)
// on the same page written as our PDF. mutool runs as a child process; its
// time is its CPU time (user + system: parsing the file, drawing, writing a
// PNM to /dev/null), comparable with the CPU column of ours; its wall time
// is a counter, as the machine may be shared.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/drawing.h"
#include "model/text_layout.h"
#include "platform/utf16.h"
#include "interchange/file_dispatch.h"
#include "render/coverage_rasterizer.h"
#include "render/shape_renderer.h"
#include "render/smooth.h"
#include "render/smooth_renderer.h"
#include "render/surface.h"
#include "bench_mix.h"

#ifdef ZEL_HAVE_CAIRO
#include <cairo.h>
#endif

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kShapes = 10000;

struct Page {
  zel::Drawing drawing;
  zel::Viewport vp;
};

Page& TestPage() {
  static Page* page = [] {
    auto* p = new Page;
    p->drawing.SetPageSize(2000, 1500);
    std::mt19937 rng(1234);
    for (int i = 0; i < kShapes; ++i) p->drawing.Add(zel::bench::MakeMixShape(i, rng));
    p->vp.fitRect(-1000, -750, 1000, 750, {1, 1, kWidth - 1, kHeight - 1});
    return p;
  }();
  return *page;
}

// Draws the page into a white 1024 x 768 picture per iteration.
template <class Draw>
void RenderLoop(benchmark::State& state, Draw draw) {
  Page& page = TestPage();
  auto dib = zel::CreateSection24(kWidth, kHeight);
  zel::Surface dc(dib.get());
  for (auto _ : state) {
    dc.FillRect({0, 0, kWidth, kHeight}, 0xFFFFFF);
    draw(page, dc, *dib);
    benchmark::DoNotOptimize(dib->bits.data());
  }
  state.counters["shapes"] = kShapes;
}

void BM_RenderPage(benchmark::State& state) {
  RenderLoop(state, [](Page& page, zel::Surface& dc, zel::DibImage&) {
    zel::RenderPage(page.drawing, dc, page.vp, {0, 0, kWidth, kHeight}, 0);
  });
}
BENCHMARK(BM_RenderPage)->Unit(benchmark::kMillisecond);

void BM_RenderPageAntialiased(benchmark::State& state) {
  RenderLoop(state, [](Page& page, zel::Surface& dc, zel::DibImage&) {
    zel::RenderPageSmooth(page.drawing, dc, page.vp, {0, 0, kWidth, kHeight}, 0);
  });
}
BENCHMARK(BM_RenderPageAntialiased)->Unit(benchmark::kMillisecond);

// The coverage of 1,000 small convex 16-gons (2 to 20 pixels, the size of
// most shapes on a full page) filled (argument 0) and as outline bands of
// one pixel (1), each given as loose edges (the general sweep) or as
// contours (the per-edge path for convex shapes): second argument 0 or 1.
void BM_CoverageSmallConvexShapes(benchmark::State& state) {
  using namespace zel;
  const bool band = state.range(0) != 0, contours = state.range(1) != 0;
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> centre(20.0, 1000.0), radius(1.0, 10.0);
  std::vector<std::vector<PointD>> shapes;
  for (int i = 0; i < 1000; ++i) {
    const double cx = centre(rng), cy = centre(rng) * 0.7, rx = radius(rng), ry = radius(rng);
    for (double shrink : {0.0, 1.0}) {
      if (shrink > 0 && !band) break;
      std::vector<PointD> p;
      for (int k = 0; k < 16; ++k) {
        const double a = (shrink > 0 ? -k : k) * 6.283185307179586 / 16;
        p.push_back({cx + (rx - shrink) * std::cos(a), cy + (ry - shrink) * std::sin(a)});
      }
      shapes.push_back(p);
    }
  }
  CoverageRasterizer r;
  std::vector<CoverageSpan> spans;
  const size_t per = band ? 2 : 1;
  for (auto _ : state) {
    for (size_t i = 0; i < shapes.size(); i += per) {
      r.Reset(IntRect{0, 0, 1024, 768});
      if (!contours) {
        for (size_t c = i; c < i + per; ++c)
          for (size_t k = 0; k < shapes[c].size(); ++k) r.AddEdge(shapes[c][k], shapes[c][(k + 1) % shapes[c].size()]);
      } else if (band) {
        r.AddBand(shapes[i].data(), shapes[i].size(), shapes[i + 1].data(), shapes[i + 1].size());
      } else {
        r.AddPolygon(shapes[i].data(), shapes[i].size());
      }
      spans.clear();
      r.Sweep(band ? FillRule::kNonZero : FillRule::kEvenOdd, spans);
      benchmark::DoNotOptimize(spans.data());
    }
  }
}
BENCHMARK(BM_CoverageSmallConvexShapes)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// One-pixel solid lines in not-XOR, as the selection tool's drag preview
// draws them, on a 1024 x 768 picture: 10,000 small closed outlines (16-gons
// 2 to 20 pixels across, repeated pixels left out) wholly inside (argument
// 0), or 1,000 long lines reaching past the edges, clipped (1).
void BM_ThinLines(benchmark::State& state) {
  using namespace zel;
  const bool clipped = state.range(0) != 0;
  std::mt19937 rng(11);
  std::vector<std::vector<IntPoint>> lines;
  if (!clipped) {
    std::uniform_real_distribution<double> centre(20.0, 1000.0), radius(1.0, 10.0);
    for (int i = 0; i < 10000; ++i) {
      const double cx = centre(rng), cy = centre(rng) * 0.7, rx = radius(rng), ry = radius(rng);
      std::vector<IntPoint> p;
      for (int k = 0; k <= 16; ++k) {
        const double a = k * 6.283185307179586 / 16;
        const IntPoint q{int(std::lround(cx + rx * std::cos(a))), int(std::lround(cy + ry * std::sin(a)))};
        if (p.empty() || !(q == p.back())) p.push_back(q);
      }
      lines.push_back(p);
    }
  } else {
    std::uniform_int_distribution<int> x(-3000, 4000), y(-3000, 3800);
    for (int i = 0; i < 1000; ++i) lines.push_back({{x(rng), y(rng)}, {x(rng), y(rng)}});
  }
  auto dib = CreateSection24(kWidth, kHeight);
  Surface dc(dib.get());
  dc.FillRect({0, 0, kWidth, kHeight}, 0xFFFFFF);
  dc.SetROP2(R2_NOTXORPEN);
  for (auto _ : state) {
    for (const std::vector<IntPoint>& p : lines) dc.Polyline(p.data(), p.size());
    benchmark::DoNotOptimize(dib->bits.data());
  }
  state.counters["lines"] = double(lines.size());
}
BENCHMARK(BM_ThinLines)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The smoothing the export used before: sharp drawing, then the 3 x 3 filter.
void BM_RenderPageThenSmoothingFilter(benchmark::State& state) {
  RenderLoop(state, [](Page& page, zel::Surface& dc, zel::DibImage& dib) {
    zel::RenderPage(page.drawing, dc, page.vp, {0, 0, kWidth, kHeight}, 0);
    benchmark::DoNotOptimize(zel::Smooth(dib));
  });
}
BENCHMARK(BM_RenderPageThenSmoothingFilter)->Unit(benchmark::kMillisecond);

double ChildCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void BM_MutoolDrawAntialiased(benchmark::State& state) {
  const std::string pdf = (std::filesystem::temp_directory_path() /
                           ("zel-render-bench-" + std::to_string(getpid()) + ".pdf")).string();
  if (!zel::ExportFile(TestPage().drawing, pdf, 0, -1, -1)) {
    state.SkipWithError("cannot write the page as PDF");
    return;
  }
  const std::string command =
      "mutool draw -q -A 8 -w " + std::to_string(kWidth) + " -c rgb -F pnm -o /dev/null '" + pdf + "' 2>/dev/null";
  double wall = 0;
  for (auto _ : state) {
    const double cpu0 = ChildCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("mutool draw failed (mupdf-tools, installed by tools/install-deps.sh)");
      break;
    }
    state.SetIterationTime(ChildCpuSeconds() - cpu0);
  }
  state.counters["wall_ms"] = benchmark::Counter(wall * 1e3 / double(std::max<int64_t>(1, state.iterations())));
  std::filesystem::remove(pdf);
}
BENCHMARK(BM_MutoolDrawAntialiased)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

#ifdef ZEL_HAVE_CAIRO

// What cairo draws per shape: the device contours our renderer computes, with
// the same fill, pen width and colours; text through cairo's own font API.
struct CairoShape {
  std::vector<std::vector<zel::IntPoint>> contours;
  bool fill = false;
  bool closedOutline = false;
  int penWidth = 0;  // 0 = no outline
  double fillRgb[3] = {};
  double penRgb[3] = {};
  std::string text;
  double fontPixels = 0;
  double angle = 0;
  zel::IntPoint origin;
};

void Rgb(zel::ColorRef c, double* out) {
  out[0] = zel::RedOf(c) / 255.0;
  out[1] = zel::GreenOf(c) / 255.0;
  out[2] = zel::BlueOf(c) / 255.0;
}

std::vector<CairoShape> CairoShapes() {
  Page& page = TestPage();
  const zel::Viewport& vp = page.vp;
  std::vector<CairoShape> out;
  for (int i = 0; i < page.drawing.Count(); ++i) {
    const zel::Shape& s = *page.drawing.GetShape(i);
    CairoShape c;
    if (const zel::TextContent* t = s.text()) {
      c.text = zel::ToUtf8(t->text);
      auto font = zel::TextFont(*t, &vp);
      c.fontPixels = font ? font->emHeight() : 10;
      c.angle = t->angle * 0.017453292;
      c.origin = vp.toScreen(t->anchor);
      Rgb(s.fillColor, c.fillRgb);
      out.push_back(std::move(c));
      continue;
    }
    const zel::PathContent* p = s.path();
    std::vector<zel::PolyPoints> flat;
    p->Flatten(flat);
    for (const zel::PolyPoints& contour : flat) {
      if (contour.size() < 2) continue;
      std::vector<zel::IntPoint> pts;
      for (const zel::PointF& q : contour) pts.push_back(vp.toScreen(q));
      c.contours.push_back(std::move(pts));
    }
    c.fill = p->brushStyle != zel::kBrushNull;
    c.closedOutline = c.fill && c.contours.size() == 1 && p->brushStyle != zel::kBrushDotted;
    if (p->penStyle != zel::kPenNull) {
      int px = vp.toScreenX(float(p->lineWidth)) - vp.toScreenX(0.0f);
      c.penWidth = std::max(1, std::min(px, p->lineWidth));
    }
    Rgb(s.fillColor, c.fillRgb);
    Rgb(p->penColor, c.penRgb);
    out.push_back(std::move(c));
  }
  return out;
}

void BM_CairoSamePolygons(benchmark::State& state) {
  const std::vector<CairoShape> shapes = CairoShapes();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const CairoShape& s : shapes) {
      if (!s.text.empty()) {
        cairo_save(cr);
        cairo_set_source_rgb(cr, s.fillRgb[0], s.fillRgb[1], s.fillRgb[2]);
        cairo_set_font_size(cr, s.fontPixels);
        cairo_translate(cr, s.origin.x, s.origin.y);
        cairo_rotate(cr, -s.angle);
        cairo_move_to(cr, 0, s.fontPixels);
        cairo_show_text(cr, s.text.c_str());
        cairo_restore(cr);
        continue;
      }
      // Pixel centres, as our surface samples them.
      auto trace = [&](bool close) {
        cairo_new_path(cr);
        for (const auto& contour : s.contours) {
          cairo_move_to(cr, contour[0].x + 0.5, contour[0].y + 0.5);
          for (size_t k = 1; k < contour.size(); ++k) cairo_line_to(cr, contour[k].x + 0.5, contour[k].y + 0.5);
          if (close) cairo_close_path(cr);
        }
      };
      if (s.fill) {
        trace(true);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgb(cr, s.fillRgb[0], s.fillRgb[1], s.fillRgb[2]);
        cairo_fill(cr);
      }
      if (s.penWidth > 0) {
        trace(s.closedOutline);
        cairo_set_line_width(cr, s.penWidth);
        cairo_set_source_rgb(cr, s.penRgb[0], s.penRgb[1], s.penRgb[2]);
        cairo_stroke(cr);
      }
    }
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  state.counters["shapes"] = kShapes;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoSamePolygons)->Unit(benchmark::kMillisecond);

#endif

}  // namespace

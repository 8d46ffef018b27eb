// Every reader on generated inputs of growing size: the hostile shapes that
// once made a reader quadratic or unbounded, and a worst case of each
// reader's own. Each family doubles its input from one run to the next;
// time must grow linearly (the reported complexity is O(N), and doubling N
// at most about doubles the time). N is the count of repeated units; the
// "bytes" counter gives the input size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "docformat/flate.h"
#include "docformat/pdf_reader.h"
#include "docformat/pdf_writer.h"
#include "interchange/ai/ai_reader.h"
#include "interchange/dxf/dxf_converter.h"
#include "interchange/file_dispatch.h"
#include "interchange/hpgl/hpgl_reader.h"
#include "interchange/metafile/metafile_readers.h"
#include "interchange/picture/bmp_writer.h"
#include "interchange/picture/picture_decoder.h"
#include "interchange/picture/png_writer.h"
#include "interchange/svg/svg_reader.h"
#include "model/drawing.h"
#include "model/shape.h"
#include "shell/request_file.h"

namespace {

using zel::Drawing;
using zel::ImportReport;

// All scratch files use the zel-hostile- prefix in the system temp directory, and each name is
// reused on every call, so calls must not overlap.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("zel-hostile-" + name)).string();
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file; a file that cannot be opened gives an empty string, which Run treats as
  // a refusal.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Little-endian: 0x1234 becomes the bytes 0x34, 0x12; only the low 16 bits of v are used.
void Put16(std::string& s, uint32_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
// Low half first, so 0x00010002 gives the bytes 02 00 01 00.
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
// Overwrites four bytes in place, little-endian; at + 4 must not pass the end of s.
void Set32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// Runs `read` over the input made for state.range(0), which it generates
// once, and reports its size.
void Run(benchmark::State& state, const std::function<std::string(int64_t)>& make,
         const std::function<bool(const std::string&)>& read) {
  // The input is built once, outside the timed loop, so its generation cost is not measured.
  const std::string input = make(state.range(0));
  // Every input is one the reader takes: a refusal would time nothing.
  if (input.empty() || !read(input)) {
    state.SkipWithError("the reader refused the generated input");
    return;
  }
  // DoNotOptimize keeps the result, so the call cannot be dropped.
  for (auto _ : state) benchmark::DoNotOptimize(read(input));
  // Feeds the unit count to the O(N) fit that ZEL_LINEAR requests.
  state.SetComplexityN(state.range(0));
  state.counters["bytes"] = double(input.size());
}

// --- Illustrator ------------------------------------------------------------------

const std::string kAiSquare = "0 0 m\n10 0 l\n10 10 l\n0 10 l\n0 0 l\nf\n";

// kAiSquare follows the body, so every file has at least one filled path, even when n is 0.
std::string AiFile(const std::string& body) {
  return "%!PS-Adobe-3.0\n%AI5_ArtSize: 400 600\n%%EndComments\n%%BeginProlog\n%%EndProlog\n1 0 0 Xa\n" + body +
         kAiSquare + "%%EOF\n";
}

bool ReadAi(const std::string& bytes) {
  Drawing d;
  ImportReport report;
  return zel::ReadAiBytes(bytes, d, report);
}

// Object headers without a stream: each once looked to the end for one.
std::string AiObjectHeaders(int64_t n) {
  std::string body;
  for (int64_t i = 0; i < n; ++i) body += "1 0 obj\n";
  return AiFile(body);
}

// Many small compressed streams: each was once replaced in place, moving
// the rest of the buffer.
std::string AiStreams(int64_t n) {
  std::string packed;
  // If compression fails, the empty return makes Run skip the benchmark.
  if (!zel::Deflate(kAiSquare, zel::FlateMode::kCompress, &packed)) return {};
  std::string body;
  // All n streams hold the same compressed square.
  for (int64_t i = 0; i < n; ++i) body += "1 0 obj <</Filter /FlateDecode>> stream\n" + packed + "\nendstream\n";
  return AiFile(body);
}

// Many binary rasters, each turned into hexadecimal lines.
std::string AiRasters(int64_t n) {
  std::string body;
  for (int64_t i = 0; i < n; ++i) {
    // Each raster declares 12 bytes of data, matching the 12-byte binary run that follows.
    body += "%AI5_BeginRaster\n[1 0 0 1 0 0] 0 0 4 1 [0 0 4 1] 0 0 0 8 3 0 0 0 0 0 XI\n%%BeginData: 12\nXI\n";
    // The explicit length keeps exactly 12 bytes in the string.
    body += std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c", 12);
    body += "\n%%EndData\n%AI5_EndRaster\n";
  }
  return AiFile(body);
}

std::string AiPaths(int64_t n) {
  std::string body;
  for (int64_t i = 0; i < n; ++i) body += kAiSquare;
  return AiFile(body);
}

void BM_AiObjectHeaders(benchmark::State& s) { Run(s, AiObjectHeaders, ReadAi); }
void BM_AiStreams(benchmark::State& s) { Run(s, AiStreams, ReadAi); }
void BM_AiRasters(benchmark::State& s) { Run(s, AiRasters, ReadAi); }
void BM_AiPaths(benchmark::State& s) { Run(s, AiPaths, ReadAi); }

// --- DXF --------------------------------------------------------------------------

std::string DxfFile(const std::string& entities, const std::string& blocks) {
  // Group codes and values alternate line by line; a final LINE keeps the entity section non-empty
  // for every n.
  return "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" + blocks +
         "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";
}

bool ReadDxf(const std::string& text) {
  Drawing d;
  ImportReport report;
  return zel::ReadDxfText(text, "bench.dxf", d, report);
}

// Grids of an empty block: no entity visited, 100 expansions each.
std::string DxfEmptyGrids(int64_t n) {
  std::string entities;
  // Codes 70 and 71 are 10 each, which gives the 10 by 10 = 100 expansions of the empty block E.
  for (int64_t i = 0; i < n; ++i) entities += "0\nINSERT\n2\nE\n10\n0\n20\n0\n70\n10\n71\n10\n";
  return DxfFile(entities, "0\nBLOCK\n2\nE\n0\nENDBLK\n");
}

// One entity of n groups in a block inserted 100 times.
std::string DxfFatBlock(int64_t n) {
  std::string block = "0\nBLOCK\n2\nF\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n";
  // Each unit adds one code-1000 group with the value x, lengthening the single LINE in block F.
  for (int64_t i = 0; i < n; ++i) block += "1000\nx\n";
  block += "0\nENDBLK\n";
  return DxfFile("0\nINSERT\n2\nF\n10\n0\n20\n0\n70\n10\n71\n10\n", block);
}

// Many blocks, each inserted once.
std::string DxfManyBlocks(int64_t n) {
  std::string blocks, entities;
  for (int64_t i = 0; i < n; ++i) {
    const std::string name = "B" + std::to_string(i);
    blocks += "0\nBLOCK\n2\n" + name + "\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n";
    // Blocks are named B0, B1 and so on; insert i sits at x = i % 100.
    entities += "0\nINSERT\n2\n" + name + "\n10\n" + std::to_string(i % 100) + "\n20\n0\n";
  }
  return DxfFile(entities, blocks);
}

void BM_DxfEmptyGrids(benchmark::State& s) { Run(s, DxfEmptyGrids, ReadDxf); }
void BM_DxfFatBlock(benchmark::State& s) { Run(s, DxfFatBlock, ReadDxf); }
void BM_DxfManyBlocks(benchmark::State& s) { Run(s, DxfManyBlocks, ReadDxf); }

// --- Windows Metafile ---------------------------------------------------------------

std::string WmfFile(const std::string& records) {
  // The header is 18 bytes. Its size field counts 16-bit words of the whole file: the header, the
  // records, the 14-byte rectangle and the 6-byte end. With no records this gives (18 + 6 + 14) /
  // 2 = 19.
  std::string s;
  Put16(s, 1);
  Put16(s, 9);
  Put16(s, 0x0300);
  Put32(s, uint32_t((18 + records.size() + 6 + 14) / 2));
  Put16(s, 0xFFFF);
  Put32(s, 8);
  Put16(s, 0);
  s += records;
  // A rectangle, then the end.
  Put32(s, 7);
  Put16(s, 0x041B);
  for (int v : {100, 100, 0, 0}) Put16(s, uint32_t(v));
  Put32(s, 3);
  Put16(s, 0);
  return s;
}

void WmfPen(std::string& s) {
  // A 16-byte record, hence the length of 8 words.
  Put32(s, 8);
  Put16(s, 0x02FA);
  Put16(s, 0);
  Put16(s, 1);
  Put16(s, 0);
  Put32(s, 0x0000FF);
}

void WmfIndexRecord(std::string& s, uint16_t function, uint16_t index) {
  // An 8-byte record, 4 words: the length, the function and one slot index.
  Put32(s, 4);
  Put16(s, function);
  Put16(s, index);
}

bool ReadWmf(const std::string& bytes) {
  Drawing d;
  ImportReport report;
  return zel::metafile::ReadWmf(bytes, d, report);
}

// Pens that are never deleted: each once scanned every slot for a free one.
std::string WmfPens(int64_t n) {
  std::string records;
  for (int64_t i = 0; i < n; ++i) WmfPen(records);
  return WmfFile(records);
}

// A thousand live pens, then pens made, selected and deleted in turn, the
// freed slot a low one each time.
std::string WmfChurn(int64_t n) {
  std::string records;
  // The thousand pens come first, so the loop's indices 0 to 999 all name live slots.
  for (int i = 0; i < 1000; ++i) WmfPen(records);
  for (int64_t i = 0; i < n; ++i) {
    // Both index records name slot i % 1000, with the new pen between them, so slot 0 comes round
    // again at i = 1000, 2000 and so on.
    WmfIndexRecord(records, 0x01F0, uint16_t(i % 1000));
    WmfPen(records);
    WmfIndexRecord(records, 0x012D, uint16_t(i % 1000));
  }
  return WmfFile(records);
}

void BM_WmfPens(benchmark::State& s) { Run(s, WmfPens, ReadWmf); }
void BM_WmfChurn(benchmark::State& s) { Run(s, WmfChurn, ReadWmf); }

// --- Enhanced Metafile --------------------------------------------------------------

// The writer's file of `shapes` rectangles.
std::string EmfOfRectangles(int64_t shapes) {
  Drawing d;
  for (int64_t i = 0; i < shapes; ++i) {
    // Rectangles are 8 wide and repeat every 100 along x, 10 apart.
    const float x = float(i % 100) * 10;
    d.Add(zel::MakeRectangle(zel::RectF{x, x + 8, -50, 50}));
  }
  const std::string path = TempPath("rects.emf");
  // A failed export returns empty, which Run turns into a skip.
  if (!zel::ExportFile(d, path, 0, -1, -1)) return {};
  std::string bytes = FileBytes(path);
  std::remove(path.c_str());
  return bytes;
}

// Records inserted before the end record, the header's counts mended.
std::string EmfWithRecords(std::string emf, const std::string& records, uint32_t count) {
  size_t pos = 0;
  // Walks whole records by the 32-bit size at offset 4 and stops at type 14, the end record; a
  // size of 0 also stops the walk, since pos would never advance.
  while (pos + 8 <= emf.size()) {
    const uint32_t type = uint8_t(emf[pos]) | uint8_t(emf[pos + 1]) << 8;
    const uint32_t size = uint32_t(uint8_t(emf[pos + 4])) | uint32_t(uint8_t(emf[pos + 5])) << 8 |
                          uint32_t(uint8_t(emf[pos + 6])) << 16 | uint32_t(uint8_t(emf[pos + 7])) << 24;
    if (type == 14 || size == 0) break;
    pos += size;
  }
  // The new records go in just before the end record.
  emf.insert(pos, records);
  // Header offset 48 gets the new total byte size.
  Set32(emf, 48, uint32_t(emf.size()));
  const uint32_t old = uint32_t(uint8_t(emf[52])) | uint32_t(uint8_t(emf[53])) << 8 |
                       uint32_t(uint8_t(emf[54])) << 16 | uint32_t(uint8_t(emf[55])) << 24;
  // The 32-bit value at offset 52 is raised by count, the number of records inserted.
  Set32(emf, 52, old + count);
  return emf;
}

bool ReadEmf(const std::string& bytes) {
  Drawing d;
  ImportReport report;
  return zel::metafile::ReadEmf(bytes, d, report);
}

// Pens made, selected and deleted under handles spread over the range.
std::string EmfObjects(int64_t n) {
  std::string records;
  for (int64_t i = 0; i < n; ++i) {
    // Handles run from 1 to 60,000 and then repeat: i = 60,000 comes back to handle 1.
    const uint32_t handle = uint32_t(i % 60000) + 1;
    // A 28-byte record of seven 32-bit fields, the first two being its type and its size.
    Put32(records, 38);
    Put32(records, 28);
    Put32(records, handle);
    Put32(records, 0);
    Put32(records, 1);
    Put32(records, 0);
    Put32(records, 0xFF0000);
    // Then two 12-byte records, of types 37 and 40, on the same handle; each unit thus adds three
    // records, hence the n * 3 below.
    for (uint32_t type : {37u, 40u}) {
      Put32(records, type);
      Put32(records, 12);
      Put32(records, handle);
    }
  }
  return EmfWithRecords(EmfOfRectangles(1), records, uint32_t(n * 3));
}

void BM_EmfObjects(benchmark::State& s) { Run(s, EmfObjects, ReadEmf); }
// Here N counts rectangles in a file made by the program's own writer.
void BM_EmfShapes(benchmark::State& s) { Run(s, EmfOfRectangles, ReadEmf); }

// --- HP-GL ----------------------------------------------------------------------------

bool ReadPlt(const std::string& bytes) {
  Drawing d;
  ImportReport report;
  return zel::ReadHpgl(bytes, d, report);
}

// One pen-down command with n points: one long parameter list.
std::string HpglLongCommand(int64_t n) {
  std::string s = "IN;SP1;PU0,0;PD";
  // Each point adds a pair with a trailing comma (i = 3 gives 3,21,); the final 0,0; closes the
  // list.
  for (int64_t i = 0; i < n; ++i) s += std::to_string(i % 1000) + "," + std::to_string((i * 7) % 1000) + ",";
  return s + "0,0;";
}

// n short commands, a pen lifted between the strokes.
std::string HpglCommands(int64_t n) {
  std::string s = "IN;SP1;";
  // Each unit is a pen-up move to x = i % 1000, then a pen-down list of two points.
  for (int64_t i = 0; i < n; ++i) s += "PU" + std::to_string(i % 1000) + ",0;PD10,10,20,0;";
  return s;
}

void BM_HpglLongCommand(benchmark::State& s) { Run(s, HpglLongCommand, ReadPlt); }
void BM_HpglCommands(benchmark::State& s) { Run(s, HpglCommands, ReadPlt); }

// --- SVG ------------------------------------------------------------------------------

bool ReadSvgBytes(const std::string& bytes) {
  Drawing d;
  ImportReport report;
  return zel::ReadSvg(bytes, ".", d, report);
}

std::string SvgFile(const std::string& body) {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='100mm' height='100mm' viewBox='0 0 1000 1000'>" + body +
         "</svg>";
}

// Two hundred class rules and n elements with long class lists.
std::string SvgStyled(int64_t n) {
  std::string css = "<style>";
  // Two hundred rules, each needing both classes cI and dI on an element to match.
  for (int i = 0; i < 200; ++i) css += ".c" + std::to_string(i) + ".d" + std::to_string(i) + "{fill:#00ff00;stroke:red}";
  css += "</style>";
  std::string body;
  for (int64_t i = 0; i < n; ++i) {
    body += "<rect class='";
    // Twenty class pairs per element, starting at i % 200: element 5 gets c5 d5 through c24 d24.
    for (int k = 0; k < 20; ++k) body += "c" + std::to_string((i + k) % 200) + " d" + std::to_string((i + k) % 200) + " ";
    body += "' x='" + std::to_string(i % 900) + "' y='10' width='5' height='5'/>";
  }
  return SvgFile(css + body);
}

// One path of n segments.
std::string SvgLongPath(int64_t n) {
  std::string d = "M0 0";
  // Each segment adds an absolute L command, with coordinates wrapping at 1000.
  for (int64_t i = 0; i < n; ++i) d += " L" + std::to_string(i % 1000) + " " + std::to_string((i * 13) % 1000);
  return SvgFile("<path fill='none' stroke='black' d='" + d + "'/>");
}

// n nested groups around one shape each.
std::string SvgGroups(int64_t n) {
  std::string body;
  // Each group is closed before the next one opens, and wraps a single rect in a translate.
  for (int64_t i = 0; i < n; ++i) body += "<g transform='translate(1 0)'><rect width='5' height='5'/></g>";
  return SvgFile(body);
}

// A path of a thousand segments used n times: each use reads it again.
std::string SvgUses(int64_t n) {
  std::string d = "M0 0";
  // Alternating relative steps of .01 across and 1 up or down make a zigzag of 1000 segments.
  for (int i = 0; i < 1000; ++i) d += (i % 2) ? " l.01 1" : " l.01 -1";
  std::string body = "<defs><path id='p' fill='none' stroke='black' d='" + d + "'/></defs>";
  // The uses differ only in their x, i % 50.
  for (int64_t i = 0; i < n; ++i) body += "<use href='#p' x='" + std::to_string(i % 50) + "'/>";
  return SvgFile(body);
}

void BM_SvgStyled(benchmark::State& s) { Run(s, SvgStyled, ReadSvgBytes); }
void BM_SvgUses(benchmark::State& s) { Run(s, SvgUses, ReadSvgBytes); }
void BM_SvgLongPath(benchmark::State& s) { Run(s, SvgLongPath, ReadSvgBytes); }
void BM_SvgGroups(benchmark::State& s) { Run(s, SvgGroups, ReadSvgBytes); }

// --- The program's own documents -----------------------------------------------------

bool ReadPdfBytes(const std::string& bytes) {
  Drawing d;
  return zel::ReadPdf(bytes, d);
}

std::string PdfOf(Drawing& d) {
  const std::string path = TempPath("doc.pdf");
  // A failed save returns empty, which Run turns into a skip.
  if (!zel::SavePdf(path, d)) return {};
  std::string bytes = FileBytes(path);
  std::remove(path.c_str());
  return bytes;
}

std::string PdfShapes(int64_t n) {
  Drawing d;
  for (int64_t i = 0; i < n; ++i) {
    const float x = float(i % 100) * 10;
    d.Add(zel::MakeEllipse(zel::RectF{x, x + 8, -50, 50}));
  }
  return PdfOf(d);
}

std::string PdfPages(int64_t n) {
  Drawing d;
  // The page count is set before the shapes are added; there is one rectangle per page, so N
  // counts pages.
  d.SetPageCount(int(n));
  for (int64_t i = 0; i < n; ++i) {
    auto s = zel::MakeRectangle(zel::RectF{0, 10, 0, 10});
    s->pageIndex = int(i);
    d.Add(std::move(s));
  }
  return PdfOf(d);
}

void BM_PdfShapes(benchmark::State& s) { Run(s, PdfShapes, ReadPdfBytes); }
void BM_PdfPages(benchmark::State& s) { Run(s, PdfPages, ReadPdfBytes); }

// --- Pictures -------------------------------------------------------------------------

bool DecodeBytes(const std::string& bytes) {
  zel::DibImage image;
  zel::PictureError error;
  return zel::DecodePicture(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &image, &error);
}

zel::DibImage Rows(int64_t rows) {
  zel::DibImage dib;
  // Each row is 256 pixels of 24-bit colour; if Create24 fails, the dib is returned as it is.
  if (!dib.Create24(256, int(rows))) return dib;
  // The bytes follow a fixed pattern of their index, the same on every run.
  for (size_t i = 0; i < dib.bits.size(); ++i) dib.bits[i] = uint8_t(i * 7 + i / 251);
  return dib;
}

std::string Bmp(int64_t rows) {
  std::vector<uint8_t> out;
  // Both encoders get the same rows, so the BMP and PNG decoders see the same pixel count for each
  // N.
  if (!zel::EncodeBmp(Rows(rows), &out)) return {};
  return std::string(out.begin(), out.end());
}

std::string Png(int64_t rows) {
  std::vector<uint8_t> out;
  zel::PictureError error;
  if (!zel::EncodePng(Rows(rows), &out, &error)) return {};
  return std::string(out.begin(), out.end());
}

void BM_BmpRows(benchmark::State& s) { Run(s, Bmp, DecodeBytes); }
void BM_PngRows(benchmark::State& s) { Run(s, Png, DecodeBytes); }

// --- Request file -----------------------------------------------------------------------

bool ReadRequest(const std::string& bytes) {
  // Each read writes, loads and removes a temp file, so this file I/O falls inside the timed loop.
  const std::string path = TempPath("Tolo.ini");
  WriteBytes(path, bytes);
  const zel::RequestRecord r = zel::LoadRequest(path);
  std::remove(path.c_str());
  // Success means the loader found a request in the file.
  return r.hasRequest;
}

std::string RequestLines(int64_t n) {
  std::string s = "filename=plan\n";
  // One filename line, then n identical size lines ending in CRLF.
  for (int64_t i = 0; i < n; ++i) s += "size=99999999999\r\n";
  return s;
}

// A single filename value of n characters.
std::string RequestLongValue(int64_t n) { return "filename=" + std::string(size_t(n), 'a') + "\nsize=12\n"; }

void BM_RequestLines(benchmark::State& s) { Run(s, RequestLines, ReadRequest); }
void BM_RequestLongValue(benchmark::State& s) { Run(s, RequestLongValue, ReadRequest); }

// Each benchmark runs at sizes from `from` to `to`, doubling each time: 1 << 16 to 1 << 19 gives
// 65,536, 131,072, 262,144 and 524,288. Complexity(oN) then fits the times against N.
#define ZEL_LINEAR(bm, from, to) \
  BENCHMARK(bm)->RangeMultiplier(2)->Range(from, to)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond)

ZEL_LINEAR(BM_AiObjectHeaders, 1 << 16, 1 << 19);
ZEL_LINEAR(BM_AiStreams, 1 << 11, 1 << 14);
ZEL_LINEAR(BM_AiRasters, 1 << 11, 1 << 14);
ZEL_LINEAR(BM_AiPaths, 1 << 11, 1 << 14);
ZEL_LINEAR(BM_DxfEmptyGrids, 1 << 10, 1 << 13);
ZEL_LINEAR(BM_DxfFatBlock, 1 << 13, 1 << 16);
ZEL_LINEAR(BM_DxfManyBlocks, 1 << 11, 1 << 14);
ZEL_LINEAR(BM_WmfPens, 1 << 13, 1 << 16);
ZEL_LINEAR(BM_WmfChurn, 1 << 13, 1 << 16);
ZEL_LINEAR(BM_EmfObjects, 1 << 13, 1 << 16);
ZEL_LINEAR(BM_EmfShapes, 1 << 10, 1 << 13);
ZEL_LINEAR(BM_HpglLongCommand, 1 << 14, 1 << 17);
ZEL_LINEAR(BM_HpglCommands, 1 << 12, 1 << 15);
ZEL_LINEAR(BM_SvgStyled, 1 << 9, 1 << 12);
ZEL_LINEAR(BM_SvgUses, 1 << 8, 1 << 11);
ZEL_LINEAR(BM_SvgLongPath, 1 << 13, 1 << 16);
ZEL_LINEAR(BM_SvgGroups, 1 << 11, 1 << 14);
ZEL_LINEAR(BM_PdfShapes, 1 << 10, 1 << 13);
ZEL_LINEAR(BM_PdfPages, 1 << 8, 1 << 11);
ZEL_LINEAR(BM_BmpRows, 1 << 8, 1 << 11);
ZEL_LINEAR(BM_PngRows, 1 << 8, 1 << 11);
ZEL_LINEAR(BM_RequestLines, 1 << 12, 1 << 15);
ZEL_LINEAR(BM_RequestLongValue, 1 << 15, 1 << 18);

}  // namespace

// `zel convert`: a mixed folder with damaged, hanging and crashing inputs,
// a run stopped by SIGINT and resumed, shards, output names, the content
// sniffer and the GNU parallel script.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../docformat/pdf_test_util.h"
#include "batch/batch_inputs.h"
#include "batch/batch_report.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using namespace zel::testing;

// Same layout rule as the CLI tests: the test binary sits one folder below the build root, and zel
// is in that root's app folder.
std::string Zel() {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "app" / "zel").string();
}

// Test inputs come from the ZEL_TEST_DATA tree fixed at compile time.
std::string Data(const std::string& rel) { return std::string(ZEL_TEST_DATA) + "/" + rel; }
std::string Example(const std::string& name) { return std::string(ZEL_SOURCE_DIR) + "/examples/" + name; }

void Copy(const std::string& from, const fs::path& to) {
  // Missing parent folders are made first; overwriting lets the content-sniffing test copy file
  // after file onto the same name x.
  fs::create_directories(to.parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// A string field of a flat JSON record ("" when absent); the records hold no
// escaped quotes in the fields the tests read.
std::string Field(const std::string& record, const std::string& key) {
  const std::string k = "\"" + key + "\":";
  // Finds the first "key": in the record; a quoted value returns the text between the quotes,
  // otherwise the bare token up to the next comma or brace, so "pages":3, gives 3 and
  // "pages":null} gives null.
  const size_t at = record.find(k);
  if (at == std::string::npos) return {};
  size_t v = at + k.size();
  if (record[v] == '"') return record.substr(v + 1, record.find('"', v + 1) - v - 1);
  return record.substr(v, record.find_first_of(",}", v) - v);
}

std::vector<std::string> Lines(const std::string& path) {
  // A report that does not exist yet gives no lines, which the polling loop in the stopped-run
  // test relies on before the file appears.
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Relative path -> status, each input expected once.
std::map<std::string, std::string> StatusByInput(const std::vector<std::string>& records, const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const std::string& r : records) {
    // Paths are made relative to the input root, so a/shapes.pdf stays distinct from b/shapes.pdf.
    const std::string rel = fs::path(Field(r, "path")).lexically_relative(root).string();
    // emplace refuses a key already present, so a second record for one input fails the test.
    EXPECT_TRUE(out.emplace(rel, Field(r, "status")).second) << rel << " reported twice";
  }
  return out;
}

// Every file below root (relative path -> bytes), hidden ones included so a
// stray temporary shows.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  // The recursive iterator does not skip names starting with a dot, so a left-over temporary shows
  // up; keying by relative path lets two trees compare equal only with the same names and bytes.
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out[e.path().lexically_relative(root).string()] = ReadFileBytes(e.path().string());
  return out;
}

// The readable corpus: every format zel reads, in folders.
void MakeCorpus(const fs::path& dir) {
  // Sixteen inputs in all; the other tests count on that number per copy.
  Copy(Example("shapes.pdf"), dir / "shapes.pdf");
  Copy(Example("pages-and-groups.pdf"), dir / "pages.pdf");
  Copy(Example("text.pdf"), dir / "templates" / "text.tpl");
  Copy(Data("ai/pdfai_inkscape_shapes.ai"), dir / "ai" / "inkscape.ai");
  Copy(Data("ai/pstoedit_ps2ai_shapes.ai"), dir / "ai" / "pstoedit.ai");
  Copy(Data("dxf/ezdxf_r2000_entities.dxf"), dir / "cad" / "entities.dxf");
  Copy(Data("dxf/inkscape_r12_shapes.dxf"), dir / "cad" / "deep" / "r12.dxf");
  Copy(Data("emf/inkscape_shapes.emf"), dir / "meta" / "shapes.emf");
  Copy(Data("wmf/inkscape_shapes.wmf"), dir / "meta" / "shapes.wmf");  // same stem as the EMF
  Copy(Data("hpgl/gnuplot_hpgl.plt"), dir / "plots" / "gnuplot.plt");
  Copy(Data("svg-sources/shapes.svg"), dir / "drawing.svg");
  Copy(Data("pictures/png/png_palette8_photo.png"), dir / "pictures" / "photo.png");
  // The quad stem appears three times in one folder, so those outputs keep their extension, while
  // photo.png has a stem of its own.
  Copy(Data("pictures/jpeg/jpeg_baseline_444_quad.jpg"), dir / "pictures" / "quad.jpg");
  Copy(Data("pictures/gif/gif89a_quad.gif"), dir / "pictures" / "quad.gif");
  Copy(Data("pictures/bmp/bmp3_24bit_quad.bmp"), dir / "pictures" / "quad.bmp");
  // Named for nothing zel knows: read by what it holds.
  Copy(Data("dxf/inkscape_r14_shapes.dxf"), dir / "cad" / "drawing-without-extension");
}

int Shell(const std::string& args, std::string* output = nullptr) {
  // Runs through the shell so variable assignments at the front of the line apply; returns the
  // exit status and, when asked, the output.
  const CommandResult r = RunCommand(args);
  if (output) *output = r.output;
  return r.status;
}

TEST(BatchConvert, MixedFolderWithDamagedHangingAndCrashingInputs) {
  TempDir t;
  const fs::path in = t.path() / "in", out = t.path() / "out";
  MakeCorpus(in);
  // Read in part, with warnings; refused; refused; empty.
  Copy(Data("dxf/corrupt_truncated_r2000.dxf"), in / "bad" / "truncated.dxf");
  Copy(Data("wmf/corrupt_truncated_libreoffice_shapes.wmf"), in / "bad" / "truncated.wmf");
  Copy(Data("pictures/jpeg/corrupt_jpeg_truncated.jpg"), in / "bad" / "truncated.jpg");
  Copy(Data("pictures/png/corrupt_png_zero_bytes.png"), in / "bad" / "empty.png");
  // Both are copies of a valid EMF; only the environment hooks below make one stall and the other
  // crash.
  Copy(Data("emf/inkscape_curves.emf"), in / "bad" / "hangs.emf");
  Copy(Data("emf/inkscape_curves.emf"), in / "bad" / "crashes.emf");
  // A text file is not an input at all; it is counted as left out.
  WriteFileBytes((in / "notes.txt").string(), "not a drawing\n");
  const std::string report = t / "report.jsonl";
  std::string said;
  const auto start = std::chrono::steady_clock::now();
  // The two variables name, by file name, the inputs the converter is made to stall and to crash
  // on; with a 3 s timeout the stalled one must end as a timeout.
  const int status = Shell("ZEL_TEST_CONVERT_STALL=hangs.emf ZEL_TEST_CONVERT_CRASH=crashes.emf " + Quote(Zel()) +
                             " convert --to pdf --jobs 2 --timeout 3 --out " + Quote(out.string()) + " --report " +
                             Quote(report) + " " + Quote(in.string()),
                         &said);
  // Any failed input makes the run exit 1.
  EXPECT_EQ(status, 1) << said;
  // The cap shows the timeout ended the stalled worker instead of the run waiting on it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  EXPECT_NE(said.find("1 file of other kinds left out"), std::string::npos) << said;
  EXPECT_NE(said.find("] timeout " + (in / "bad" / "hangs.emf").string() + "\n"), std::string::npos) << said;
  // 16 corpus files plus 6 in bad/ make 22; the corpus and truncated.dxf make 17 converted; the
  // other five fail, and the failed count includes the timeout and the crash.
  EXPECT_NE(said.find("22 inputs: 17 converted, 0 skipped, 5 failed (1 timed out, 1 crashed)"), std::string::npos)
      << said;

  const std::vector<std::string> records = Lines(report);
  const std::map<std::string, std::string> statuses = StatusByInput(records, in);
  EXPECT_EQ(statuses.size(), 22u);
  for (const auto& [rel, st] : statuses) {
    // truncated.dxf is read in part, so it is the one file in bad/ that converts.
    const std::string want = rel == "bad/hangs.emf"     ? "timeout"
                             : rel == "bad/crashes.emf" ? "crashed"
                             : rel == "bad/truncated.dxf" ? "converted"
                             : rel.rfind("bad/", 0) == 0   ? "failed"
                                                          : "converted";
    EXPECT_EQ(st, want) << rel;
  }
  // Outputs keep the layout; the EMF and WMF of one stem keep their extension.
  const std::set<std::string> expected = {
      "shapes.pdf", "pages.pdf", "templates/text.pdf", "ai/inkscape.pdf", "ai/pstoedit.pdf",
      "cad/entities.pdf", "cad/deep/r12.pdf", "meta/shapes.emf.pdf", "meta/shapes.wmf.pdf", "plots/gnuplot.pdf",
      "drawing.pdf", "pictures/photo.pdf", "pictures/quad.jpg.pdf", "pictures/quad.gif.pdf", "pictures/quad.bmp.pdf",
      "cad/drawing-without-extension.pdf", "bad/truncated.dxf.pdf"};
  std::set<std::string> written;
  for (const auto& [rel, bytes] : Tree(out)) {
    written.insert(rel);
    // Every written file is a PDF, and the set comparison after the loop rules out extra or
    // temporary files.
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u) << rel;
  }
  EXPECT_EQ(written, expected);
  for (const std::string& r : records) {
    // A record that did not convert must carry an error; one that did must name an existing
    // output, a page count and at least one shape.
    if (Field(r, "status") != "converted") {
      EXPECT_FALSE(Field(r, "error").empty()) << r;
      continue;
    }
    EXPECT_TRUE(fs::exists(Field(r, "output"))) << r;
    EXPECT_NE(Field(r, "pages"), "null") << r;
    EXPECT_NE(Field(r, "shapes"), "0") << r;
  }
  // The three-page document keeps its pages; a reader's warnings reach the report.
  for (const std::string& r : records) {
    if (Field(r, "path") == (in / "pages.pdf").string()) {
      EXPECT_EQ(Field(r, "pages"), "3") << r;
    }
    if (Field(r, "path") == (in / "bad" / "truncated.dxf").string()) {
      EXPECT_NE(r.find("\"warnings\":[\"file ends early"), std::string::npos) << r;
    }
  }
  EXPECT_TRUE(QpdfClean((out / "meta" / "shapes.wmf.pdf").string()));
}

TEST(BatchConvert, BadArgumentsExitWithTwo) {
  TempDir t;
  const std::string zel = Quote(Zel());
  const std::string in = Quote(Example("shapes.pdf"));
  const std::string out = Quote(t / "out");
  // All are usage errors, which exit 2 unlike conversion failures: .wmf is not writable, --out is
  // missing, zero jobs, a shard index not below the count, a shard with no count, an unknown
  // option, an unreadable @ list.
  const char* cases[] = {"--out " ,  // the format and the input are missing
                         "--to pdf --out X",  // no input
                         "--to wmf --out X IN", "--to pdf IN",  "--to pdf --out X --jobs 0 IN",
                         "--to pdf --out X --shard 4/4 IN", "--to pdf --out X --shard 1 IN",
                         "--to pdf --out X --bogus IN", "--to pdf --out X IN @/no/such/list"};
  for (std::string args : cases) {
    // X stands for the output folder and IN for a real input, so each case fails only on the
    // argument it is built around.
    for (size_t at; (at = args.find(" X")) != std::string::npos;) args.replace(at, 2, " " + out);
    for (size_t at; (at = args.find("IN")) != std::string::npos;) args.replace(at, 2, in);
    std::string said;
    EXPECT_EQ(Shell(zel + " convert " + args, &said), 2) << args << "\n" << said;
    EXPECT_NE(said.find("zel convert: "), std::string::npos) << said;
  }
  // No case creates the output folder.
  EXPECT_FALSE(fs::exists(t / "out"));
}

// A run stopped by SIGINT while a file hangs reports what it finished, leaves
// no temporary behind, and --skip-existing completes it to what one full run
// writes, byte for byte.
TEST(BatchConvert, StoppedRunResumesToTheSameOutputs) {
  TempDir t;
  const fs::path in = t.path() / "in";
  // Three copies give 48 inputs.
  for (const char* copy : {"a", "b", "c"}) MakeCorpus(in / copy);
  // Half-way in path order: b/ comes after a/.
  Copy(Data("emf/inkscape_curves.emf"), in / "b" / "0-hangs.emf");
  const std::string report = t / "stopped.jsonl";
  const std::string stoppedOut = t / "resumed";
  // fork and exec rather than the shell, so the test holds the pid of zel itself and can signal
  // its process group.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::setpgid(0, 0);  // a group of its own, as a terminal's job: Ctrl+C reaches the workers too
    ::setenv("ZEL_TEST_CONVERT_STALL", "0-hangs.emf", 1);
    ::execl(Zel().c_str(), "zel", "convert", "--to", "svg", "--jobs", "1", "--out", stoppedOut.c_str(), "--report",
            report.c_str(), in.string().c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // a/ holds 16 inputs; once they are reported the worker is on the hanging file.
  for (int i = 0; i < 600 && Lines(report).size() < 16; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(Lines(report).size(), 16u);
  // A short pause so the worker is inside the hanging file when the signal arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ::kill(-pid, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // WIFEXITED means zel handled the signal and exited by itself; 130 is 128 plus SIGINT's number
  // 2.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  // Nothing was reported after the signal: the hanging file gets no record.
  EXPECT_EQ(Lines(report).size(), 16u);
  // No output name starts with a dot, so no temporary survived.
  for (const auto& [rel, bytes] : Tree(stoppedOut)) EXPECT_NE(fs::path(rel).filename().string()[0], '.') << rel;
  // b/ was never started, since its first input hung.
  EXPECT_FALSE(fs::exists(fs::path(stoppedOut) / "b"));

  // Without the hang file the resumed run and the full run see the same 48 inputs.
  fs::remove(in / "b" / "0-hangs.emf");
  std::string said;
  ASSERT_EQ(Shell(Quote(Zel()) + " convert --skip-existing --to svg --out " + Quote(stoppedOut) + " --report " +
                    Quote(t / "resumed.jsonl") + " " + Quote(in.string()),
                &said),
            0)
      << said;
  const std::map<std::string, std::string> resumed = StatusByInput(Lines(t / "resumed.jsonl"), in);
  size_t skipped = 0;
  for (const auto& [rel, st] : resumed) skipped += st == "skipped";
  // The 16 a/ files already written are skipped; the other 32 are converted now.
  EXPECT_EQ(skipped, 16u);
  EXPECT_EQ(resumed.size(), 48u);

  ASSERT_EQ(Shell(Quote(Zel()) + " convert --to svg --out " + Quote(t / "full") + " --report /dev/null " +
                Quote(in.string())),
            0);
  const auto full = Tree(t / "full");
  // Each three-page pages.pdf gives three SVGs instead of one, two extra per copy: 48 + 6.
  EXPECT_EQ(full.size(), 48u + 3 * 2);  // the three-page document gives a file per page
  EXPECT_TRUE(full == Tree(stoppedOut));
  // Page files are named with -1 to -3 after the stem.
  EXPECT_TRUE(full.count("a/pages-1.svg") && full.count("c/pages-3.svg"));
}

TEST(BatchConvert, FourShardsCoverEveryInputOnce) {
  TempDir t;
  const fs::path in = t.path() / "in";
  // Two copies give 32 inputs.
  for (const char* copy : {"a", "b"}) MakeCorpus(in / copy);
  std::map<std::string, int> seen;
  for (int shard = 0; shard < 4; ++shard) {
    const std::string report = t / ("shard-" + std::to_string(shard) + ".jsonl");
    // All four shards write into the same out folder.
    ASSERT_EQ(Shell(Quote(Zel()) + " convert --to svg --jobs 2 --shard " + std::to_string(shard) + "/4 --out " +
                  Quote(t / "out") + " --report " + Quote(report) + " " + Quote(in.string())),
              0);
    const auto statuses = StatusByInput(Lines(report), in);
    EXPECT_GT(statuses.size(), 0u) << "shard " << shard << " is empty";
    for (const auto& [rel, st] : statuses) {
      ++seen[rel];
      EXPECT_EQ(st, "converted") << rel;
      EXPECT_EQ(ShardOf(rel, 4), shard) << rel;  // the path below the INPUT folder
    }
  }
  // Each of the 32 inputs is seen by exactly one shard.
  EXPECT_EQ(seen.size(), 32u);
  for (const auto& [rel, n] : seen) EXPECT_EQ(n, 1) << rel;
  // Each of the two pages.pdf copies adds two extra page files.
  EXPECT_EQ(Tree(t / "out").size(), 32u + 2 * 2);
}

TEST(BatchConvert, ProgressLineShowsDoneFailedRateAndTimeLeft) {
  BatchCounts c;
  c.total = 100;
  c.converted = 30;
  c.skipped = 10;
  c.failed = 5;
  c.timedOut = 3;
  c.crashed = 2;
  // 50 done in 10 s: 5 files/s, 50 left take 10 s.
  // The numbers take 42 columns, so 65 leave a bar of 20.
  const std::string line = BatchProgressLine(c, 10.0, 65);
  // The bar with its two brackets is 22 columns; 50 of 100 fills 10 of the 20 cells.
  EXPECT_EQ(line.substr(0, 22), "[" + std::string(10, '#') + std::string(10, '.') + "]");
  EXPECT_NE(line.find("50/100, 10 failed, 5.0 files/s, 0:10 left"), std::string::npos) << line;
  // The line uses one column less than the width given.
  EXPECT_EQ(line.size(), 64u);
  // A narrow terminal keeps the numbers and drops the bar.
  EXPECT_EQ(BatchProgressLine(c, 10.0, 30).rfind("50/100", 0), 0u);
}

TEST(BatchConvert, ShardHashIsFixed) {
  // FNV-1a, 64 bits: the published values, so a change of the function (and
  // so of every shard split already running on a cluster) fails here.
  EXPECT_EQ(StableInputHash(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(StableInputHash("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(StableInputHash("foobar"), 0x85944171f73967e8ull);
}

TEST(BatchConvert, OutputNamesNeverCollide) {
  TempDir t;
  const fs::path in = t.path() / "in";
  // All six are the same EMF; only their names and folders differ.
  for (const char* name : {"plan.dxf", "plan.emf", "plan.dxf.emf", "site.svg", "sub/plan.dxf", "sub/PLAN.dxf"})
    Copy(Data("emf/inkscape_shapes.emf"), in / name);
  // A DXF file under an .svg name.
  Copy(Data("dxf/inkscape_r12_shapes.dxf"), t.path() / "other" / "site.svg");  // named again from a second INPUT
  BatchOptions options;
  options.toExtension = ".pdf";
  options.outDir = "OUT";
  // in/site.svg is given both inside the folder and on its own, and must come out as one task.
  options.inputs = {in.string(), (t.path() / "other" / "site.svg").string(), (in / "site.svg").string()};
  size_t ignored = 0;
  std::string error;
  const std::vector<BatchTask> tasks = CollectTasks(options, ignored, error);
  ASSERT_TRUE(error.empty()) << error;
  std::map<std::string, std::string> outputs;
  for (const BatchTask& task : tasks) outputs[fs::path(task.path).lexically_relative(t.path()).string()] = task.output;
  // plan.dxf and plan.emf share a stem, so both keep the extension; plan.dxf.emf then wants
  // plan.dxf, already taken, and gets -2; the two site.svg files from different INPUTs both land
  // at the top of OUT and part the same way; sub/plan.dxf and sub/PLAN.dxf differ in case and keep
  // plain names.
  const std::map<std::string, std::string> want = {
      {"in/plan.dxf", "OUT/plan.dxf.pdf"},      {"in/plan.emf", "OUT/plan.emf.pdf"},
      {"in/plan.dxf.emf", "OUT/plan.dxf-2.pdf"}, {"in/site.svg", "OUT/site.svg.pdf"},
      {"in/sub/plan.dxf", "OUT/sub/plan.pdf"},  {"in/sub/PLAN.dxf", "OUT/sub/PLAN.pdf"},
      {"other/site.svg", "OUT/site.svg-2.pdf"}};
  EXPECT_EQ(outputs, want);  // in/site.svg named twice is one input
}

TEST(BatchConvert, ConvertingAFolderIntoItselfKeepsTheInputs) {
  TempDir t;
  Copy(Example("shapes.pdf"), t.path() / "shapes.pdf");
  Copy(Data("emf/inkscape_shapes.emf"), t.path() / "plan.emf");
  // Kept so the test can show the input bytes were not overwritten.
  const std::string before = ReadFileBytes(t / "shapes.pdf");
  std::string said;
  ASSERT_EQ(Shell(Quote(Zel()) + " convert --to pdf --report /dev/null --out " + Quote(t.path().string()) + " " +
                      Quote(t.path().string()),
                  &said),
            0)
      << said;
  EXPECT_EQ(ReadFileBytes(t / "shapes.pdf"), before);
  // The output for shapes.pdf would be the input itself, so it gets -2; plan.emf clashes with
  // nothing and becomes plan.pdf.
  EXPECT_TRUE(fs::exists(t / "shapes-2.pdf"));
  EXPECT_TRUE(fs::exists(t / "plan.pdf"));
}

TEST(BatchConvert, ContentShowsTheFormatWhenTheNameDoesNot) {
  TempDir t;
  // Several formats appear in more than one variant, such as text and binary DXF, and each variant
  // must map to one extension.
  const std::pair<const char*, const char*> cases[] = {
      {"ai/pstoedit_ps2ai_shapes.ai", ".ai"},          {"dxf/ezdxf_r2000_entities.dxf", ".dxf"},
      {"dxf/ezdxf_r2000_entities_binary.dxf", ".dxf"}, {"emf/libreoffice_shapes.emf", ".emf"},
      {"wmf/libreoffice_shapes.wmf", ".wmf"},          {"wmf/uemf_loenglish_noplaceable.wmf", ".wmf"},
      {"hpgl/handmade_basic_square.plt", ".plt"},     {"hpgl/plotutils_graph_pcl.plt", ".plt"},
      {"svg/linked-picture.svg", ".svg"},              {"pictures/png/png_grey8_photo.png", ".png"},
      {"pictures/jpeg/jpeg_640x480.jpg", ".jpg"},      {"pictures/gif/gif_transparent.gif", ".gif"},
      {"pictures/bmp/bmp3_8bit_palette.bmp", ".bmp"},  {"../../examples/shapes.pdf", ".pdf"},
  };
  for (const auto& [file, ext] : cases) {
    // Each file is copied under the bare name x, so only its content can give the format.
    Copy(Data(file), t.path() / "x");
    EXPECT_EQ(ContentExtension(t / "x"), ext) << file;
  }
  WriteFileBytes(t / "x", "plain words\n");
  // Unrecognized content gives an empty extension.
  EXPECT_EQ(ContentExtension(t / "x"), "");
}

TEST(BatchConvert, MemoryLimitEndsTheWorkerNotTheRun) {
  TempDir t;
  std::string said;
  // With --memory 1 neither file converts, but the run goes on to the second file and records
  // both.
  const int status = Shell(Quote(Zel()) + " convert --to png --memory 1 --jobs 1 --out " + Quote(t / "out") +
                             " --report " + Quote(t / "r.jsonl") + " " + Quote(Example("shapes.pdf")) + " " +
                             Quote(Example("text.pdf")),
                         &said);
  EXPECT_EQ(status, 1) << said;
  const auto records = Lines(t / "r.jsonl");
  ASSERT_EQ(records.size(), 2u) << said;
  for (const std::string& r : records) {
    const std::string st = Field(r, "status");
    // Whether the reader fails or the worker is ended, the file still gets a record.
    EXPECT_TRUE(st == "failed" || st == "crashed") << r;
  }
}

TEST(BatchConvert, GnuParallelSpreadsTheShards) {
  TempDir t;
  const fs::path in = t.path() / "in";
  MakeCorpus(in);
  const std::string script = std::string(ZEL_SOURCE_DIR) + "/tools/slurm/zel-convert-parallel.sh";
  std::string said;
  // Runs the script with zel's path in ZEL; the reports below show -n 3 splits the run into three
  // shards.
  ASSERT_EQ(Shell("ZEL=" + Quote(Zel()) + " sh " + Quote(script) + " -S : -n 3 --to pdf --out " + Quote(t / "out") +
                      " " + Quote(in.string()),
                  &said),
            0)
      << said;
  std::map<std::string, int> seen;
  for (int shard = 0; shard < 3; ++shard) {
    // The script keeps one report per shard in a hidden folder inside the output, named by shard
    // index and count.
    const std::string report = t / ("out/.reports/shard-" + std::to_string(shard) + "-of-3.jsonl");
    for (const auto& [rel, st] : StatusByInput(Lines(report), in)) {
      ++seen[rel];
      EXPECT_EQ(st, "converted") << rel;
    }
  }
  // The 16 corpus inputs are each reported once across the three shards.
  EXPECT_EQ(seen.size(), 16u);
}

}  // namespace
}  // namespace zel

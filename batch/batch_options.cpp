/*
 * Parses the arguments after "convert" into BatchOptions in one pass from left to right. Bare
 * words, and every word after "--", are inputs; each known option takes the next argument as its
 * value and checks it against a range. An unknown option or a missing value stops the pass with a
 * message. The required settings are checked only after the last argument, so options may come in
 * any order and only the first missing setting is named. The --to format is accepted when either
 * the drawing writers or the picture writers list it.
 */
#include "batch/batch_options.h"

#include <charconv>
#include <string_view>

#include "interchange/file_dispatch.h"
#include "interchange/file_kind.h"

namespace zel {

const char kBatchUsage[] =
    "Usage: zel convert --to EXT --out DIR [--jobs N] [--report FILE] [--skip-existing]\n"
    "                   [--shard I/N] [--timeout SECONDS] [--memory MB] INPUT...\n"
    "\n"
    "Converts every INPUT to the format EXT in worker processes, one per core.\n"
    "An INPUT is a file, a folder (walked recursively; files zel reads are found by\n"
    "extension, or by content when the extension names no format) or @LIST, a file\n"
    "of paths, one a line. Outputs keep the folder layout below DIR; two inputs that\n"
    "would give the same name keep their own extension in it (plan.dxf.pdf).\n"
    "  --to EXT          the format written: pdf, svg, dxf, emf, plt, ai, tpl, png, jpg, bmp\n"
    "  --out DIR         the folder of the outputs (made when missing)\n"
    "  --jobs N          worker processes (default: one per core)\n"
    "  --report FILE     one JSON object per input and line (default: standard output)\n"
    "  --skip-existing   leave inputs whose output is there (resumes a stopped run)\n"
    "  --shard I/N       only the inputs in shard I (0 to N-1) of N, chosen by a hash of\n"
    "                    each input's path below the INPUT it was found under\n"
    "  --timeout SECONDS the longest one file may take (default 120)\n"
    "  --memory MB       address space of one worker (default 4096; 0: no limit)\n"
    "Exit code: 0 when every input was converted (or skipped), 1 when some failed,\n"
    "2 on bad arguments, 130 when stopped by Ctrl+C or SIGTERM.\n";

namespace {

// The whole text must be the number: "12" passes, while "12x" fails because the parse stops at the
// x, and "" fails as well. from_chars also refuses a leading '+' or a space, and a value too large
// for a long.
bool ParseInt(std::string_view text, long& value) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// The extension as written, normalised: "PDF" and ".pdf" are ".pdf"; ".jpeg" is
// written as ".jpg" by the picture writer, so it is named that way here too.
std::string NormalisedExtension(std::string_view text) {
  // The text is made into a file name so the extension helper can read it: "PDF" becomes "x.PDF"
  // and ".pdf" becomes "x.pdf".
  std::string ext = LowerExtension(std::string("x") + (text.empty() || text[0] != '.' ? "." : "") + std::string(text));
  if (ext == ".jpeg") ext = ".jpg";
  return ext;
}

// Accepted when any drawing writer or any picture writer lists the extension.
bool Writable(const std::string& ext) {
  for (const std::string& e : DrawingExtensions(true))
    if (e == ext) return true;
  for (std::string_view e : PictureOutExtensions())
    if (e == ext) return true;
  return false;
}

}  // namespace

// Fields that are not given keep their defaults, a repeated option keeps its last value, and
// inputs accumulate. The result is true only when `error` is still empty at the end, so the caller
// must pass it in empty.
bool ParseBatchOptions(const std::vector<std::string>& args, BatchOptions& options, std::string& error) {
  bool optionsEnd = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A word that does not start with "--" is an input, and "-" and "-x" count as words. After
    // "--" every word is an input, so a file named "--x" is given as "-- --x".
    if (optionsEnd || arg.size() < 2 || arg[0] != '-' || arg[1] != '-') {
      options.inputs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    if (arg == "--skip-existing") {
      options.skipExisting = true;
      continue;
    }
    // A value option takes the next argument even when it starts with "--": "--out --jobs" sets
    // outDir to "--jobs".
    const bool takesValue = arg == "--to" || arg == "--out" || arg == "--jobs" || arg == "--report" ||
                            arg == "--shard" || arg == "--timeout" || arg == "--memory";
    if (!takesValue) {
      error = "unknown option " + arg;
      return false;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value";
      return false;
    }
    // The increment skips the value, so the value is not also read as an input on the next turn.
    const std::string& value = args[++i];
    long n = 0;
    if (arg == "--to") {
      options.toExtension = NormalisedExtension(value);
      if (!Writable(options.toExtension)) {
        error = "--to " + value + ": not a format zel writes";
        return false;
      }
    } else if (arg == "--out") {
      options.outDir = value;
    } else if (arg == "--report") {
      options.reportPath = value;
    } else if (arg == "--jobs") {
      if (!ParseInt(value, n) || n < 1 || n > 1024) {
        error = "--jobs needs a number from 1 to 1024";
        return false;
      }
      options.jobs = int(n);
    } else if (arg == "--timeout") {
      if (!ParseInt(value, n) || n < 1 || n > 86400) {
        error = "--timeout needs a number of seconds from 1 to 86400";
        return false;
      }
      options.timeoutSeconds = int(n);
    } else if (arg == "--memory") {
      // The limit of 2^30 megabytes keeps memoryMegabytes * 1024 * 1024 (at most 2^50 bytes) in
      // range when the worker sets its address-space limit.
      if (!ParseInt(value, n) || n < 0 || n > (1L << 30)) {
        error = "--memory needs a number of megabytes (0 for no limit)";
        return false;
      }
      options.memoryMegabytes = n;
    } else if (arg == "--shard") {
      // "2/4" splits at the first slash into index 2 and count 4. "4/4" is refused because the
      // index must be below the count, and "1/2/3" is refused because "2/3" is not a number.
      const size_t slash = value.find('/');
      long index = 0, count = 0;
      if (slash == std::string::npos || !ParseInt(std::string_view(value).substr(0, slash), index) ||
          !ParseInt(std::string_view(value).substr(slash + 1), count) || count < 1 || count > 1000000 ||
          index < 0 || index >= count) {
        error = "--shard needs I/N with 0 <= I < N, such as 0/4";
        return false;
      }
      options.shardIndex = int(index);
      options.shardCount = int(count);
    }
  }
  // Only the first missing setting is reported, in the order --to, --out, inputs.
  if (options.toExtension.empty()) error = "--to EXT is missing";
  else if (options.outDir.empty()) error = "--out DIR is missing";
  else if (options.inputs.empty()) error = "no INPUT given";
  return error.empty();
}

}  // namespace zel

/*
 * Builds the JSON line for each input and the summary and progress text of a run. A worker writes
 * a record with BatchRecordJson. ParseBatchStatus takes back only the status of that record, and
 * BatchCounts::Count adds it to the totals that BatchSummary and BatchProgressLine print.
 */
#include "batch/batch_report.h"

#include "batch/json_text.h"

#include <cmath>
#include <cstdio>

namespace zel {

// Keys always come in this order. "error" appears only when it is not empty, and "outputs" only
// for two or more files, since a single file is already in "output". A pages or shapes value of -1
// is written as null.
std::string BatchRecordJson(const std::string& path, const std::string& output, const BatchResult& r) {
  std::string j = "{\"path\":";
  AppendJsonString(j, path);
  j += ",\"output\":";
  AppendJsonString(j, output);
  j += ",\"status\":";
  AppendJsonString(j, r.status);
  if (!r.error.empty()) {
    j += ",\"error\":";
    AppendJsonString(j, r.error);
  }
  if (r.outputs.size() > 1) {
    j += ",\"outputs\":[";
    for (size_t i = 0; i < r.outputs.size(); ++i) {
      if (i) j += ',';
      AppendJsonString(j, r.outputs[i]);
    }
    j += ']';
  }
  j += ",\"warnings\":[";
  for (size_t i = 0; i < r.warnings.size(); ++i) {
    if (i) j += ',';
    AppendJsonString(j, r.warnings[i]);
  }
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.4f", r.seconds);
  j += "],\"seconds\":";
  j += seconds;
  j += ",\"pages\":";
  j += r.pages < 0 ? "null" : std::to_string(r.pages);
  j += ",\"shapes\":";
  j += r.shapes < 0 ? "null" : std::to_string(r.shapes);
  j += '}';
  return j;
}

// AppendJsonString escapes each quote inside the path or the output as \", so neither can hold the
// key, and the first match is the status field itself.
bool ParseBatchStatus(const std::string& record, std::string& status) {
  const std::string key = "\"status\":\"";
  const size_t at = record.find(key);
  if (at == std::string::npos) return false;
  const size_t end = record.find('"', at + key.size());
  if (end == std::string::npos) return false;
  status = record.substr(at + key.size(), end - at - key.size());
  return true;
}

// Any status other than the four named here, "failed" included, counts as a failure.
void BatchCounts::Count(const std::string& status) {
  if (status == "converted") ++converted;
  else if (status == "skipped") ++skipped;
  else if (status == "timeout") ++timedOut;
  else if (status == "crashed") ++crashed;
  else ++failed;
}

// The rate counts converted files only; with zero seconds it is 0.0 instead of a division by zero.
std::string BatchSummary(const BatchCounts& c, double seconds) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%zu inputs: %zu converted, %zu skipped, %zu failed (%zu timed out, %zu crashed) "
                "in %.1f s (%.1f files/s)",
                c.total, c.converted, c.skipped, c.Failures(), c.timedOut, c.crashed, seconds,
                seconds > 0 ? double(c.converted) / seconds : 0.0);
  return buf;
}

// Worked case: total 40, done 10, seconds 5 gives a rate of 2 and lround(30 / 2) = 15, shown as
// "0:15 left". The bar takes the width minus the text minus three, at most 40 columns; below 5 it
// is left out, along with the text's leading space. With no inputs the bar is drawn full.
std::string BatchProgressLine(const BatchCounts& c, double seconds, int width) {
  const size_t done = c.Done();
  const double rate = seconds > 0 ? double(done) / seconds : 0;
  char tail[160];
  if (rate > 0 && done < c.total) {
    const long left = std::lround(double(c.total - done) / rate);
    std::snprintf(tail, sizeof tail, " %zu/%zu, %zu failed, %.1f files/s, %ld:%02ld left", done, c.total,
                  c.Failures(), rate, left / 60, left % 60);
  } else {
    std::snprintf(tail, sizeof tail, " %zu/%zu, %zu failed, %.1f files/s", done, c.total, c.Failures(), rate);
  }
  const std::string text = tail;
  int barWidth = width - int(text.size()) - 3;
  if (barWidth > 40) barWidth = 40;
  if (barWidth < 5) return text.substr(1);
  const int filled = c.total ? int(double(barWidth) * double(done) / double(c.total)) : barWidth;
  return "[" + std::string(size_t(filled), '#') + std::string(size_t(barWidth - filled), '.') + "]" + text;
}

}  // namespace zel

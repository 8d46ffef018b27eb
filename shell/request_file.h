// The request file another program leaves next to this one ("Tolo.ini"):
// a document to open at start, output files to write and, optionally, an
// FTP server to upload them to. The program only reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zel {

struct RequestRecord {
  bool hasRequest = false;  // "filename" is not empty
  std::string filename;
  std::string filetype;
  int32_t size = 0;
  int32_t emfsizex = 0;
  int32_t emfsizey = 0;
  std::string openfile;
  std::string printlocation;
  std::string savelocation;
  bool hasFtpRequest = false;  // "ftpserver" is not empty
  std::string ftpserver;
  std::string username;
  std::string password;
  std::string ftplocation;
  // "ftptls=1": TLS or nothing (as an "ftps://" server). "ftpcleartext=1":
  // a server without TLS may get the password in clear text.
  bool ftptls = false;
  bool ftpcleartext = false;
  // What the file held that was not taken as written ("size=4294967297 is
  // out of range; 0 taken"), one line each.
  std::vector<std::string> warnings;

  friend bool operator==(const RequestRecord&, const RequestRecord&) = default;
};

// The request file and the upload's result file in the program's folder.
std::string RequestFilePath(const std::string& appDirectory);
std::string FtpResultPath(const std::string& appDirectory);

// Fill the main fields, or the FTP fields, after setting them to their
// defaults; each returns whether the file asks for that. The path keeps its
// case; ".ini" is appended when it holds none. A missing, unreadable or
// empty file asks for nothing. A number is read as "%d" reads it (blanks, a
// sign, digits, anything after ignored); one beyond the 32-bit range is
// taken as 0 and named in `warnings`.
bool ReadRequestFile(const std::string& path, RequestRecord& record);
bool ReadFtpRequest(const std::string& path, RequestRecord& record);

// Both of the above, as start-up and "Export Bitmap..." read the file.
RequestRecord LoadRequest(const std::string& path);

}  // namespace zel

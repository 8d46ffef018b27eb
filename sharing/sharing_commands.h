// The frame's sharing commands: "E-mail..." and "Ftp..." of the Send
// menu, and "Export Bitmap..." while a request file is active (without a
// request the command goes on to the document).
#pragma once

#include <wx/window.h>

#include "shell/request_file.h"
#include "view/settings_store.h"

namespace zel {

class CZelDoc;

class SharingCommands {
 public:
  SharingCommands(wxWindow* frame, CZelDoc& document, SettingsStore& settings, RequestRecord& request);

  // False for commands that are not ours.
  bool OnCommand(int id);
  // Sets enabled for our commands; false for others.
  bool OnUpdateCommand(int id, bool& enabled) const;

 private:
  void SendCommand(int id);
  void RequestCommand();

  wxWindow* frame_;
  CZelDoc& document_;
  SettingsStore& settings_;
  RequestRecord& request_;
};

}  // namespace zel

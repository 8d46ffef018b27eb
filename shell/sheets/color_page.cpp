/*
 * Builds the colour page, which has an RGB/HLS choice, three spin fields, fill and line swatch
 * toggles, a spectrum strip, a palette grid, default/custom radios with a Set box, and a
 * line-width choice. Every control handler passes its input to ColorPageModel and then calls
 * ShowEdited, which refreshes all controls from the model. The showing_ flag keeps the spin
 * fields' own events from feeding those values back while ShowEdited runs. The palettes live in
 * one function-local static for the whole run, so every colour page shares them. They are written
 * to the custom palette file on Apply or on Cancel, and only when they have been modified.
 */
#include "shell/sheets/color_page.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/settings.h>

#include "shell/app_directory.h"
#include "shell/shell_settings.h"
#include "shell/sheets/touch_layout.h"
#include "shell/wx_support.h"
#include "view/view_host.h"

namespace zel {

namespace {

// Each spectrum pixel is drawn as a 2x2 block, and the spectrum grid uses this same value as its
// cell size, so one tap maps back to exactly one spectrum pixel.
constexpr int kSpectrumScale = 2;
// Palette cells are drawn 5 pixels narrower and shorter than this, which leaves a gap between
// swatches.
constexpr int kCellWidth = 40;
constexpr int kCellHeight = 30;
// Side length of the square bitmap drawn on each swatch toggle.
constexpr int kSwatch = 24;

wxColour Wx(ColorRef c) { return wxColour(RedOf(c), GreenOf(c), BlueOf(c)); }

// The button-face colour is given to the model when it is built, and the model's colours are set
// against it.
ColorRef Background() {
  const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  return MakeColor(c.Red(), c.Green(), c.Blue());
}

}  // namespace

// The static is created on the first call and kept until the program ends, so edits to the custom
// palette carry over between sheets.
ColorPalettes& RunPalettes() {
  static ColorPalettes palettes;
  return palettes;
}

std::string CustomPalettePath() { return AppPath("Library/custom.pal"); }

CColorPage::CColorPage(wxWindow* parent, const SheetTarget& target, SettingsStore* settings)
    : CSheetPage(parent), target_(target), settings_(settings), model_(Background()) {
  // Without a settings store, the model starts in RGB.
  model_.Load(target, settings ? LoadColorModel(*settings) : kColorModelRgb);
  RunPalettes().LoadOnce(CustomPalettePath());

  auto* top = new wxBoxSizer(wxVERTICAL);
  // The model's colour-model value is used directly as the selection index, and the reverse, so
  // the items must stay in the same order as the model's numbering.
  colorModel_ = Touch(new wxChoice(this, wxID_ANY));
  colorModel_->Append("RGB Color Model");
  colorModel_->Append("HLS Color Model");
  colorModel_->SetSelection(model_.colorModel());
  top->Add(colorModel_, 0, wxEXPAND | wxALL, 3);

  auto* fields = new wxBoxSizer(wxHORIZONTAL);
  for (int i = 0; i < 3; ++i) {
    // The placeholder label and the 0..255 range are replaced by ShowEdited, which applies the
    // names and FieldLimits for the current colour model.
    labels_[i] = new wxStaticText(this, wxID_ANY, "R");
    fields_[i] = Touch(new wxSpinCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 255),
                       110);
    fields->Add(labels_[i], 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 3);
    fields->Add(fields_[i], 1, wxALIGN_CENTER_VERTICAL);
    // Both events are bound: the arrows send SPINCTRL and typing sends TEXT, so a typed value
    // reaches the model without leaving the field.
    fields_[i]->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { OnFields(); });
    fields_[i]->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnFields(); });
  }
  top->Add(fields, 0, wxEXPAND | wxALL, 3);

  auto* swatches = new wxBoxSizer(wxHORIZONTAL);
  fillSwatch_ = Touch(new wxToggleButton(this, wxID_ANY, "Fill"), 100);
  swatches->Add(fillSwatch_, 0, wxRIGHT, 6);
  fillSwatch_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) {
    model_.EditFill();
    ShowEdited();
  });
  // When the model has no line controls, lineSwatch_ stays null; ShowEdited and OnFields check it
  // before using it.
  if (model_.lineControls()) {
    lineSwatch_ = Touch(new wxToggleButton(this, wxID_ANY, "Line"), 100);
    swatches->Add(lineSwatch_, 0);
    lineSwatch_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) {
      model_.EditLine();
      ShowEdited();
    });
  }
  top->Add(swatches, 0, wxALL, 3);

  // The spectrum image is built once per page from SpectrumPixel and then scaled up. The paint
  // lambda captures the bitmap by value.
  wxImage strip(kSpectrumWidth, kSpectrumHeight);
  for (int y = 0; y < kSpectrumHeight; ++y)
    for (int x = 0; x < kSpectrumWidth; ++x) {
      const ColorRef c = SpectrumPixel(x, y);
      strip.SetRGB(x, y, RedOf(c), GreenOf(c), BlueOf(c));
    }
  const wxBitmap stripBitmap(strip.Scale(kSpectrumWidth * kSpectrumScale, kSpectrumHeight * kSpectrumScale));
  // With picksOnDrag set, dragging across the strip keeps picking colours.
  spectrum_ = new CPickGrid(
      this, kSpectrumWidth, kSpectrumHeight, kSpectrumScale, kSpectrumScale, true,
      [stripBitmap](wxDC& dc) { dc.DrawBitmap(stripBitmap, 0, 0); },
      [this](CPickGrid::Cell cell) {
        // PickFromSpectrum fills c. Any result other than kNone or kColor returns without touching
        // the model or redrawing.
        ColorRef c = 0;
        const SpectrumPick pick = PickFromSpectrum(cell.column, cell.row, c);
        if (pick == SpectrumPick::kNone) model_.PickNone();
        else if (pick == SpectrumPick::kColor) model_.PickColor(c);
        else return;
        ShowEdited();
      });
  top->Add(spectrum_, 0, wxALL, 3);

  palette_ = new CPickGrid(
      this, kPaletteColumns, kPaletteRows, kCellWidth, kCellHeight, false, [this](wxDC& dc) { PaintPalette(dc); },
      [this](CPickGrid::Cell cell) {
        // Cells are numbered row-major: row 1, column 2 becomes index kPaletteColumns + 2.
        model_.TapPalette(cell.row * kPaletteColumns + cell.column, RunPalettes());
        ShowEdited();
      });
  top->Add(palette_, 0, wxALL, 3);

  auto* choice = new wxBoxSizer(wxHORIZONTAL);
  // wxRB_GROUP starts a group, so Default and Custom exclude each other.
  defaultPalette_ = Touch(new wxRadioButton(this, wxID_ANY, "Default", wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
  customPalette_ = Touch(new wxRadioButton(this, wxID_ANY, "Custom"));
  set_ = Touch(new wxCheckBox(this, wxID_ANY, "Set"));
  choice->Add(defaultPalette_, 0, wxRIGHT, 8);
  choice->Add(customPalette_, 0, wxRIGHT, 8);
  choice->Add(set_, 0);
  top->Add(choice, 0, wxALL, 3);
  defaultPalette_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
    model_.ShowPalette(false, RunPalettes());
    ShowEdited();
  });
  customPalette_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
    model_.ShowPalette(true, RunPalettes());
    ShowEdited();
  });
  set_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    model_.ToggleSet(RunPalettes());
    ShowEdited();
  });

  // The selection index goes straight to ChooseWidth, so the order of these items is the model's
  // width numbering.
  width_ = Touch(new wxChoice(this, wxID_ANY), 140);
  for (const char* w : {"Fine", "Normal", "Bold", "Thick"}) width_->Append(w);
  lineLabel_ = new wxStaticText(this, wxID_ANY, "Line:");
  auto* line = new wxBoxSizer(wxHORIZONTAL);
  line->Add(lineLabel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  line->Add(width_, 0);
  top->Add(line, 0, wxALL, 3);
  width_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    model_.ChooseWidth(width_->GetSelection());
    ShowEdited();
  });
  // The line controls are hidden rather than left uncreated, so width_ and lineLabel_ are always
  // valid pointers.
  lineLabel_->Show(model_.lineControls());
  width_->Show(model_.lineControls());

  colorModel_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    model_.SetColorModel(colorModel_->GetSelection());
    ShowEdited();
  });
  SetSizer(top);
  // Fills every control from the loaded model before the page is first shown.
  ShowEdited();
}

// Draws a swatch as a red slash for a null style, a black cross for mixed styles, a filled square
// for a fill colour, or a thick ring in the pen colour for a line.
wxBitmap CColorPage::Swatch(bool fill) const {
  wxBitmap bitmap(kSwatch, kSwatch);
  wxMemoryDC dc(bitmap);
  const int32_t style = fill ? model_.brushStyle() : model_.penStyle();
  const bool none = fill ? style == kBrushNull : style == kPenNull;
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  if (none) {
    dc.SetPen(wxPen(*wxRED, 2));
    dc.DrawLine(0, kSwatch, kSwatch, 0);
  } else if (style == kStyleMixed) {
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.DrawLine(0, 0, kSwatch, kSwatch);
    dc.DrawLine(0, kSwatch, kSwatch, 0);
  } else if (fill) {
    dc.SetBrush(wxBrush(Wx(model_.fillColor())));
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(0, 0, kSwatch, kSwatch);
  } else {
    // A ring of the line colour around the dialog's background.
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.SetPen(wxPen(Wx(model_.penColor()), 7));
    dc.DrawRectangle(3, 3, kSwatch - 6, kSwatch - 6);
  }
  // The bitmap is released from the memory DC before it is returned for use on a button.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

void CColorPage::ShowEdited() {
  // SetRange and SetValue below can raise spin and text events; OnFields ignores them while this
  // flag is set.
  showing_ = true;
  const bool hls = model_.colorModel() == kColorModelHls;
  const char* names[2][3] = {{"R", "G", "B"}, {"H", "L", "S"}};
  const std::array<int, 3> values = model_.Fields();
  const std::array<int, 3> limits = model_.FieldLimits();
  for (int i = 0; i < 3; ++i) {
    labels_[i]->SetLabel(names[hls ? 1 : 0][i]);
    // The range is set before the value, so switching models does not clamp the new value to the
    // previous model's range.
    fields_[i]->SetRange(0, limits[i]);
    fields_[i]->SetValue(values[i]);
  }
  fillSwatch_->SetBitmap(Swatch(true));
  fillSwatch_->SetValue(model_.editingFill());
  if (lineSwatch_) {
    lineSwatch_->SetBitmap(Swatch(false));
    lineSwatch_->SetValue(!model_.editingFill());
  }
  const bool custom = RunPalettes().showCustom;
  defaultPalette_->SetValue(!custom);
  customPalette_->SetValue(custom);
  set_->SetValue(model_.setMode());
  // A negative width index leaves the choice with no selection.
  if (model_.widthIndex() >= 0) width_->SetSelection(model_.widthIndex());
  else width_->SetSelection(wxNOT_FOUND);
  palette_->Refresh();
  showing_ = false;
}

void CColorPage::OnFields() {
  if (showing_) return;
  const std::array<int, 3> f = {fields_[0]->GetValue(), fields_[1]->GetValue(), fields_[2]->GetValue()};
  // Only the swatches are redrawn after typing. The fields are not rewritten, so the text being
  // typed is left alone.
  if (model_.TypeFields(f)) {
    fillSwatch_->SetBitmap(Swatch(true));
    if (lineSwatch_) lineSwatch_->SetBitmap(Swatch(false));
  }
}

void CColorPage::PaintPalette(wxDC& dc) {
  // This is the default or the custom palette, according to showCustom.
  const Palette& colors = RunPalettes().shown();
  dc.SetPen(wxPen(wxColour(0x80, 0x80, 0x80)));
  for (int i = 0; i < kPaletteCells; ++i) {
    const int column = i % kPaletteColumns, row = i / kPaletteColumns;
    dc.SetBrush(wxBrush(Wx(colors[size_t(i)])));
    // Each swatch is 35x25 inside its 40x30 cell, with a grey outline.
    dc.DrawRectangle(column * kCellWidth, row * kCellHeight, kCellWidth - 5, kCellHeight - 5);
  }
}

void CColorPage::SavePalette() {
  ColorPalettes& palettes = RunPalettes();
  // Saving is attempted only when the palettes are modified. A failure shows a message but does
  // not stop Apply or Cancel.
  if (palettes.modified && !palettes.Save(CustomPalettePath()))
    ShowMessageBox(this, u"The custom palette could not be saved.", MB_OK | MB_ICONEXCLAMATION);
}

void CColorPage::Apply() {
  if (settings_) SaveColorModel(*settings_, model_.colorModel());
  model_.Apply(target_);
  SavePalette();
}

// Palette edits are not part of the target, so they are saved even when the sheet is cancelled.
void CColorPage::Cancelled() { SavePalette(); }

}  // namespace zel

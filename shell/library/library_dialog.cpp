/*
 * A modal browser over the library folder: a choice of category folders, an icon list of the
 * selected category's items, and a popup menu to rename or delete items and to create, rename or
 * delete categories. The constructor prepares the root and builds the widgets, then FillCategories
 * fills the choice and calls FillItems. FillItems rebuilds items_, the image list and the list
 * control together, so list row i always shows items_[i]. Each edit goes to the folder first,
 * after which the list is rebuilt from disk instead of being patched. Choose records the selected
 * item's path and the category before closing with OK.
 */
#include "shell/library/library_dialog.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "interchange/picture/picture_decoder.h"
#include "library/library_store.h"
#include "shell/library/library_ui.h"
#include "shell/shell_settings.h"
#include "shell/wx_support.h"
#include "view/view_host.h"

namespace zel {

namespace {

// The ids start above the toolkit's reserved range and run without gaps, so one ranged Bind from
// kRenameItem to kDeleteCategory reaches all five.
enum MenuId { kRenameItem = wxID_HIGHEST + 1, kDeleteItem, kNewCategory, kRenameCategory, kDeleteCategory };

// The icon of an item without a thumbnail: a blank sheet with a folded corner.
wxBitmap DefaultIcon() {
  wxBitmap bitmap(kThumbnailSize, kThumbnailSize, 24);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetPen(*wxGREY_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  // Five corners of the sheet; the slanted edge from (20,2) to (26,8) cuts the corner, and the two
  // lines below draw its fold.
  const wxPoint sheet[] = {{6, 2}, {20, 2}, {26, 8}, {26, 29}, {6, 29}};
  dc.DrawPolygon(5, sheet);
  dc.DrawLine(20, 2, 20, 8);
  dc.DrawLine(20, 8, 26, 8);
  // Releases the bitmap from the DC before it is returned and used by the image list.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

// The thumbnail file as a 32 x 32 bitmap; an invalid bitmap when it cannot be read.
wxBitmap LoadThumbnail(const std::string& path) {
  DibImage dib;
  PictureError error;
  // Only 24-bit pictures are accepted. An empty path, a load failure or any other depth gives an
  // invalid bitmap, so the item keeps the default icon.
  if (path.empty() || !LoadPictureFile(path, &dib, &error) || dib.header.bitCount != 24) return wxBitmap();
  // A negative DIB height marks a top-down picture, so the pixel rectangle uses its magnitude.
  const int height = dib.header.height < 0 ? -dib.header.height : dib.header.height;
  wxBitmap bitmap = BitmapFromPixels(dib, IntRect{0, 0, dib.header.width, height});
  if (!bitmap.IsOk()) return bitmap;
  // Any other size is rescaled, because the image list was created for kThumbnailSize squares
  // only.
  if (bitmap.GetWidth() != kThumbnailSize || bitmap.GetHeight() != kThumbnailSize) {
    bitmap = wxBitmap(bitmap.ConvertToImage().Scale(kThumbnailSize, kThumbnailSize, wxIMAGE_QUALITY_HIGH));
  }
  return bitmap;
}

// Replaces only the first %s in pattern with the name; a pattern without one comes back unchanged.
std::u16string WithName(std::u16string_view pattern, const std::string& name) {
  std::u16string text(pattern);
  const size_t at = text.find(u"%s");
  if (at != std::u16string::npos) text.replace(at, 2, FromWx(PathToWx(name)));
  return text;
}

}  // namespace

CLibraryDialog::CLibraryDialog(wxWindow* parent, SettingsStore& settings)
    : wxDialog(parent, wxID_ANY, "Library", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      settings_(settings),
      root_(PrepareLibraryRoot()),
      images_(new wxImageList(kThumbnailSize, kThumbnailSize, false, 10)) {
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  categoryChoice_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(-1, kFingerHeight));
  auto* more = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxSize(kFingerHeight + 16, kFingerHeight));
  top->Add(categoryChoice_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  top->Add(more, 0, wxALIGN_CENTER_VERTICAL);

  list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                         wxLC_ICON | wxLC_ALIGN_TOP | wxLC_SINGLE_SEL | wxLC_EDIT_LABELS | wxBORDER_SIMPLE);
  list_->AssignImageList(images_, wxIMAGE_LIST_NORMAL);

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(top, 0, wxEXPAND | wxALL, 6);
  sizer->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, "OK", wxDefaultPosition, wxSize(110, kFingerHeight)), 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, wxSize(110, kFingerHeight)));
  sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
  SetSizer(sizer);
  SetSize(LibraryDialogSize(parent));
  CentreOnParent();

  categoryChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillItems(); });
  more->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowLibraryMenu(); });
  list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
    // Double click or Enter on an item chooses it; an activation with nothing selected is ignored.
    if (SelectedItem()) Choose();
  });
  list_->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent&) { ShowLibraryMenu(); });
  list_->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) { ShowLibraryMenu(); });
  // Tap-and-hold on a touch screen opens the menu too. The list draws in
  // an inner window, which is the one that sees the gesture.
  for (wxWindow* area : list_->GetChildren()) {
    // Touch events are enabled on each child window of the list, since the inner window is the one
    // that receives the long press.
    area->EnableTouchEvents(wxTOUCH_PRESS_GESTURES);
    area->Bind(wxEVT_LONG_PRESS, [this](wxLongPressEvent&) { ShowLibraryMenu(); });
  }
  list_->Bind(wxEVT_LIST_END_LABEL_EDIT, &CLibraryDialog::OnEndLabelEdit, this);
  // OK goes through Choose, which ends the dialog itself, so the toolkit's own OK handling does
  // not run.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Choose(); }, wxID_OK);
  Bind(wxEVT_MENU, &CLibraryDialog::OnMenuCommand, this, kRenameItem, kDeleteCategory);

  // Fills the category choice, applying the stored last category, and then loads that category's
  // items.
  FillCategories();
  list_->SetFocus();
}

void CLibraryDialog::FillCategories() {
  categories_ = zel::FillCategories(categoryChoice_, root_, settings_);
  FillItems();
}

std::string CLibraryDialog::CategoryFolder() const {
  const int index = categoryChoice_->GetSelection();
  // No selection (-1) or an index past the list gives an empty folder, which FillItems shows as an
  // empty list.
  if (index < 0 || index >= int(categories_.size())) return {};
  return root_ + "/" + categories_[size_t(index)];
}

void CLibraryDialog::FillItems() {
  wxBusyCursor wait;
  // Freezing the list while it is emptied and refilled avoids a redraw per inserted row.
  list_->Freeze();
  list_->DeleteAllItems();
  // Index 0 of the image list is always the default icon, and each readable thumbnail is appended
  // after it. With items A (thumbnail ok), B (none) and C (ok), the images are [default, A, C] and
  // the items use 1, 0 and 2.
  images_->RemoveAll();
  images_->Add(DefaultIcon());
  const std::string folder = CategoryFolder();
  items_ = folder.empty() ? std::vector<LibraryItem>{} : ListItems(folder);
  for (size_t i = 0; i < items_.size(); ++i) {
    int image = 0;
    if (const wxBitmap thumbnail = LoadThumbnail(items_[i].thumbnail); thumbnail.IsOk()) image = images_->Add(thumbnail);
    // Rows are inserted at position i, so list index and items_ index stay equal; SelectedItem,
    // EditLabel and OnEndLabelEdit depend on this.
    list_->InsertItem(long(i), PathToWx(items_[i].label), image);
  }
  list_->Thaw();
}

const LibraryItem* CLibraryDialog::SelectedItem() const {
  // The first selected row; with single selection it is the only one.
  const long index = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (index < 0 || index >= long(items_.size())) return nullptr;
  return &items_[size_t(index)];
}

void CLibraryDialog::Choose() {
  // chosen_ stays empty when nothing is selected, yet the dialog still ends with OK.
  if (const LibraryItem* item = SelectedItem()) chosen_ = item->path;
  // The category index is stored even without an item, so the next opening returns to this
  // category.
  SaveLastCategory(settings_, categoryChoice_->GetSelection());
  EndModal(wxID_OK);
}

void CLibraryDialog::ShowLibraryMenu() {
  const bool haveItem = SelectedItem() != nullptr;
  const bool haveCategory = !CategoryFolder().empty();
  wxMenu menu;
  menu.Append(kRenameItem, "Rename Item")->Enable(haveItem);
  menu.Append(kDeleteItem, "Delete Item")->Enable(haveItem);
  menu.AppendSeparator();
  menu.Append(kNewCategory, "New Category");
  menu.Append(kRenameCategory, "Rename Category")->Enable(haveCategory);
  // A category can be deleted only while its item list is empty.
  menu.Append(kDeleteCategory, "Delete Category")->Enable(haveCategory && items_.empty());
  PopupMenu(&menu);
}

void CLibraryDialog::OnMenuCommand(wxCommandEvent& event) {
  std::u16string message;
  const LibraryItem* item = SelectedItem();
  const int categoryIndex = categoryChoice_->GetSelection();
  const std::string category =
      categoryIndex >= 0 && categoryIndex < int(categories_.size()) ? categories_[size_t(categoryIndex)] : "";
  std::string name;
  switch (event.GetId()) {
    case kRenameItem:
      // The pointer difference gives the row, which is valid because items_ and the list share the
      // same order. The rename itself finishes in OnEndLabelEdit.
      if (item) list_->EditLabel(long(item - items_.data()));
      return;
    case kDeleteItem:
      if (!item) return;
      if (ShowMessageBox(this, WithName(u"Are you sure you want\nto delete'%s'?", item->label),
                         MB_YESNO | MB_ICONSTOP) != IDYES) {
        return;
      }
      // The list is rebuilt even after a failed delete, so that it matches what is on disk.
      if (!DeleteItem(*item, &message)) ShowMessageBox(this, message, MB_OK | MB_ICONEXCLAMATION);
      FillItems();
      return;
    case kNewCategory:
      if (AskNewCategory(this, root_, &name)) {
        // The choice is refilled, then the new category is selected by its name, since its
        // position in the refilled list is not known beforehand.
        categories_ = zel::FillCategories(categoryChoice_, root_, settings_);
        SelectCategory(categoryChoice_, categories_, name);
        FillItems();
      }
      return;
    case kRenameCategory:
      if (!category.empty() && AskRenameCategory(this, root_, category, &name)) {
        categories_ = zel::FillCategories(categoryChoice_, root_, settings_);
        SelectCategory(categoryChoice_, categories_, name);
        FillItems();
      }
      return;
    case kDeleteCategory:
      // The conditions that enabled the menu entry are checked again before the question is asked.
      if (category.empty() || !items_.empty()) return;
      if (ShowMessageBox(this, WithName(u"Are you sure you want\nto delete'%s'", category), MB_YESNO | MB_ICONSTOP) !=
          IDYES) {
        return;
      }
      if (!DeleteCategory(root_, category, &message)) ShowMessageBox(this, message, MB_OK | MB_ICONEXCLAMATION);
      // Refilling the categories also reloads the items, and the stored last category decides
      // which category is selected afterwards.
      FillCategories();
      return;
    default:
      event.Skip();
  }
}

void CLibraryDialog::OnEndLabelEdit(wxListEvent& event) {
  // The edited label is never taken as it is: the list is rebuilt from
  // the folder once the edit has ended.
  event.Veto();
  const long index = event.GetIndex();
  if (event.IsEditCancelled() || index < 0 || index >= long(items_.size())) return;
  // Surrounding spaces are trimmed, and a blank name is ignored so the old label stays.
  const std::string typed = PathFromWx(event.GetLabel().Strip(wxString::both));
  if (typed.empty()) return;
  // The item is copied because the deferred call runs after FillItems may already have replaced
  // items_.
  const LibraryItem item = items_[size_t(index)];
  // CallAfter defers the rename and the rebuild until the edit event has returned, so the list is
  // not emptied during its own label-edit notification.
  CallAfter([this, item, typed] {
    std::u16string message;
    if (!RenameItem(item, typed, &message)) ShowMessageBox(this, message, MB_OK | MB_ICONEXCLAMATION);
    FillItems();
  });
}

}  // namespace zel

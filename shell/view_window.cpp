/*
 * Serves as the window the view held in view_ draws in, and as the host that carries out the
 * view's requests. Paint, mouse, wheel, scroll, timer and capture events become calls on the view.
 * The view's requests for timers, scroll bars, capture, menus, dialogs, the busy cursor and the
 * desktop clipboard are carried out with wxWidgets. For painting, OnPaint lends the view a paint
 * DC, and Present copies the view's pixels onto that DC, or onto a client DC outside a paint.
 * bars_ keeps the view's scroll ranges, and the toolkit gets ranges that start at 0.
 */
#include "shell/view_window.h"

#include <algorithm>
#include <cstdlib>

#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/time.h>
#include <wx/utils.h>

#include "shell/library/library_commands.h"
#include "shell/node_menu.h"
#include "shell/sheets/run_sheet.h"
#include <wx/menu.h>

#include "platform/utf16.h"
#include "shell/desktop_clipboard.h"
#include "shell/help_page.h"
#include "shell/wx_support.h"
#include "view/command_ids.h"

namespace zel {

CViewWindow::CViewWindow(wxWindow* parent, wxEvtHandler* commandTarget)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
               wxFULL_REPAINT_ON_RESIZE | wxHSCROLL | wxVSCROLL | wxWANTS_CHARS),
      commandTarget_(commandTarget) {
  // Paint covers every pixel; the toolkit must never erase underneath.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CViewWindow::OnPaint, this);
  Bind(wxEVT_SIZE, &CViewWindow::OnSize, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CViewWindow::OnCaptureLost, this);
  Bind(wxEVT_TIMER, &CViewWindow::OnTimer, this);
  for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION, wxEVT_RIGHT_DOWN,
                          wxEVT_RIGHT_UP})
    Bind(type, &CViewWindow::OnMouse, this);
  for (const auto type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
                          wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBRELEASE, wxEVT_SCROLLWIN_THUMBTRACK,
                          wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM})
    Bind(type, &CViewWindow::OnScroll, this);
  Bind(wxEVT_MOUSEWHEEL, &CViewWindow::OnWheel, this);
  Bind(wxEVT_CLIPBOARD_CHANGED, &CViewWindow::OnClipboardFormats, this);
  // Gives the toolkit both bars as bars_ describes them; a bar stays hidden while its range is
  // empty.
  ApplyBar(true);
  ApplyBar(false);
}

CViewWindow::~CViewWindow() {
  // Before the view goes, every timer is stopped, the mouse is released and the busy-cursor count
  // is unwound, so that each wxBeginBusyCursor made here gets its wxEndBusyCursor.
  for (auto& [id, timer] : timers_) timer->Stop();
  if (HasCapture()) ReleaseMouse();
  while (busy_ > 0) SetWaitCursor(false);
  // The view is destroyed here, before the window's members and the wxWindow base.
  view_.reset();
}

IntRect CViewWindow::ClientRect() const {
  const wxSize size = GetClientSize();
  return IntRect{0, 0, size.GetWidth(), size.GetHeight()};
}

void CViewWindow::CaptureStylus() {
  if (!HasCapture()) CaptureMouse();
}

void CViewWindow::ReleaseStylus() {
  if (HasCapture()) ReleaseMouse();
}

bool CViewWindow::HasCapture() const { return wxWindow::HasCapture(); }

void CViewWindow::StartTimer(int id, int milliseconds) {
  auto& timer = timers_[id];
  // The timer is made once per id, with this window as owner, so its events reach OnTimer carrying
  // that id. Calling Start on a running timer restarts it with the new period.
  if (!timer) timer = std::make_unique<wxTimer>(this, id);
  timer->Start(milliseconds);
}

void CViewWindow::KillTimer(int id) {
  // An unknown id is ignored; a stopped timer is kept for the next StartTimer.
  if (auto it = timers_.find(id); it != timers_.end()) it->second->Stop();
}

// erase is ignored because the background style is wxBG_STYLE_PAINT, under which the toolkit does
// no erasing.
void CViewWindow::Invalidate(bool /*erase*/) { Refresh(false); }

void CViewWindow::Present(const DibImage& windowPixels, const IntRect& area) {
  const wxBitmap bitmap = BitmapFromPixels(windowPixels, area);
  if (!bitmap.IsOk()) return;
  // paintDc_ is set only inside OnPaint; calls at any other time draw at once through a client DC.
  if (paintDc_) {
    paintDc_->DrawBitmap(bitmap, area.left, area.top);
  } else {
    wxClientDC dc(this);
    dc.DrawBitmap(bitmap, area.left, area.top);
  }
}

void CViewWindow::PostCommand(int id) {
  // The event is queued, not processed at once: the command reaches commandTarget_ after the
  // current handler returns, and wxQueueEvent takes ownership of the event.
  wxQueueEvent(commandTarget_, new wxCommandEvent(wxEVT_MENU, WxIdFromCommand(id)));
}

void CViewWindow::ApplyBar(bool horizontal) {
  const Bar& bar = bars_[horizontal ? 0 : 1];
  const int orient = horizontal ? wxHORIZONTAL : wxVERTICAL;
  // The toolkit's bars count from 0; an empty range hides the bar.
  if (bar.max <= bar.min) {
    SetScrollbar(orient, 0, 0, 0);
  } else {
    // Example: min -100, max 300 and position 50 give a toolkit position of 150, a thumb of 1 and
    // a range of 401, so every value from min to max has its own step.
    SetScrollbar(orient, bar.position - bar.min, 1, bar.max - bar.min + 1);
  }
}

void CViewWindow::SetScrollBarRange(bool horizontal, int min, int max) {
  Bar& bar = bars_[horizontal ? 0 : 1];
  bar.min = min;
  bar.max = max;
  ApplyBar(horizontal);
}

void CViewWindow::SetScrollBarPosition(bool horizontal, int position) {
  Bar& bar = bars_[horizontal ? 0 : 1];
  // The position is kept even for a hidden bar, and it shows once SetScrollBarRange applies the
  // bar again.
  bar.position = std::clamp(position, bar.min, bar.max);
  if (bar.max > bar.min) wxWindow::SetScrollPos(horizontal ? wxHORIZONTAL : wxVERTICAL, bar.position - bar.min);
}

bool CViewWindow::NewerInputWaiting() {
  // Newer input counts when the pointer has moved on from the position the
  // view is working with.
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (!loop || !loop->Pending()) return false;
  const wxPoint at = ScreenToClient(wxGetMouseState().GetPosition());
  // lastStylus_ is the point of the last mouse event, so a pending event with the pointer still at
  // that point is not treated as newer input.
  return at.x != lastStylus_.x || at.y != lastStylus_.y;
}

bool CViewWindow::IsKeyDown(HostKey key) const {
  // Reads the keyboard's state at this moment rather than from an event; any key other than Shift
  // is read as Control.
  return wxGetKeyState(key == HostKey::kShift ? WXK_SHIFT : WXK_CONTROL);
}

bool CViewWindow::TapAndHold(IntPoint p) {
  // A press with the right button counts as a hold at once.
  if (rightPress_) return true;
  // A press held still for half a second; moving away or lifting ends it.
  const wxLongLong end = wxGetLocalTimeMillis() + 500;
  // Polls the mouse every 10 ms without running the event loop, so the window handles no events
  // during the wait of up to 500 ms. A move of more than 2 pixels on either axis ends the hold.
  while (wxGetLocalTimeMillis() < end) {
    const wxMouseState state = wxGetMouseState();
    if (!state.LeftIsDown()) return false;
    const wxPoint at = ScreenToClient(state.GetPosition());
    if (std::abs(at.x - p.x) > 2 || std::abs(at.y - p.y) > 2) return false;
    wxMilliSleep(10);
  }
  return true;
}

int CViewWindow::ShowPopupMenu(const std::vector<PopupMenuItem>& items, IntPoint p) {
  // The menu built from items is owned here and freed when this returns.
  std::unique_ptr<wxMenu> menu(BuildNodePopupMenu(items));
  // The press that opened the menu is over; the stylus is free.
  if (HasCapture()) ReleaseMouse();
  const int id = GetPopupMenuSelectionFromUser(*menu, wxPoint(p.x, p.y));
  // A dismissed menu gives wxID_NONE, which is returned as 0 for no command.
  return id == wxID_NONE ? 0 : CommandFromWxId(id);
}

int CViewWindow::MessageBox(std::u16string_view text, int style) { return ShowMessageBox(this, text, style); }

bool CViewWindow::RunDialog(int commandId) {
  if (!view_) return false;
  // Library commands go to the library dialog and every other id goes to RunSheet; without a view,
  // the result is false.
  if (IsLibraryCommand(commandId)) return RunLibraryDialog(this, *view_, commandId);
  return RunSheet(this, *view_, commandId);
}

void CViewWindow::SetWaitCursor(bool on) {
  // busy_ counts the busy cursors begun and not yet ended, so an off call with none open does
  // nothing and the toolkit's busy-cursor nesting stays balanced.
  if (on) {
    ++busy_;
    wxBeginBusyCursor();
  } else if (busy_ > 0) {
    --busy_;
    wxEndBusyCursor();
  }
}

void CViewWindow::TrackPopup(int /*buttonCommand*/, const std::vector<PopupEntry>& entries) {
  // Opened at the pointer, which is on the button or the menu entry that
  // asked for it; the chosen entry reaches the frame as a menu command.
  wxMenu menu;
  for (const PopupEntry& e : entries) {
    if (e.command == 0) {
      menu.AppendSeparator();
    } else if (e.checked) {
      // A checked entry becomes a check item that shows its mark; unchecked entries become plain
      // items.
      menu.AppendCheckItem(WxIdFromCommand(e.command), ToWx(e.label))->Check(true);
    } else {
      menu.Append(WxIdFromCommand(e.command), ToWx(e.label));
    }
  }
  PopupMenu(&menu);
}

void CViewWindow::ShowHelp() {
  std::string error;
  // Only a failure to open the page is reported, using the text OpenHelpPage put in error.
  if (!OpenHelpPage(&error)) MessageBox(Utf16FromUtf8(error), MB_OK | MB_ICONEXCLAMATION);
}

void CViewWindow::OfferToDesktop(const Drawing& copied) {
  // Other programs simply do not get the shapes when this fails; the
  // program's own copy is there either way.
  (void)zel::OfferToDesktop(copied);
  // Clears the cached paste answer until the next background answer arrives.
  desktopPasteable_ = false;
}

bool CViewWindow::DesktopCanPaste() {
  // Asked on every menu update: the formats are fetched in the background,
  // at most once a second, and the last answer is given meanwhile.
  const wxLongLong now = wxGetLocalTimeMillis();
  if (!askingDesktop_ && now - desktopAsked_ >= 1000) {
    desktopAsked_ = now;
    // IsSupportedAsync returns whether the request started. If it did, askingDesktop_ blocks
    // further requests until OnClipboardFormats clears it; if not, another request can start a
    // second later.
    askingDesktop_ = wxTheClipboard->IsSupportedAsync(this);
  }
  return desktopPasteable_;
}

void CViewWindow::OnClipboardFormats(wxClipboardEvent& event) {
  askingDesktop_ = false;
  // Ends the pending request and stores the answer that DesktopCanPaste gives until the next one
  // arrives.
  desktopPasteable_ = OffersPasteable(event);
}

bool CViewWindow::TakeFromDesktop(bool ownHasShapes, Drawing& out) {
  ImportReport report;
  const PasteSource source = zel::TakeFromDesktop(ownHasShapes, out, report);
  // Only SVG or picture content counts as taken; the import report is not used here.
  return source == PasteSource::kSvg || source == PasteSource::kPicture;
}

void CViewWindow::OnWheel(wxMouseEvent& event) {
  if (!view_) return;
  uint32_t flags = 0;
  // Shift, or a horizontal wheel, sends the view the shift flag.
  if (event.ShiftDown() || event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) flags |= kStylusShift;
  if (event.ControlDown()) flags |= kStylusControl;
  int rotation = event.GetWheelRotation();
  // The toolkit counts a horizontal turn to the right as positive.
  if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) rotation = -rotation;
  view_->OnWheel(rotation, event.GetWheelDelta(), flags, IntPoint{event.GetX(), event.GetY()});
}

void CViewWindow::OnPaint(wxPaintEvent& /*event*/) {
  // The paint DC is made even without a view, since wxWidgets expects one in every paint handler.
  wxPaintDC dc(this);
  if (!view_) return;
  // paintDc_ points at this stack DC only while the view paints, which is when Present draws on
  // it.
  paintDc_ = &dc;
  view_->OnPaint();
  paintDc_ = nullptr;
}

void CViewWindow::OnSize(wxSizeEvent& event) {
  // Redraws the whole window without erasing; Skip lets the default size handling run as well.
  Refresh(false);
  event.Skip();
}

void CViewWindow::OnScroll(wxScrollWinEvent& event) {
  if (!view_) return;
  const bool horizontal = event.GetOrientation() == wxHORIZONTAL;
  const wxEventType type = event.GetEventType();
  int code = -1;
  if (type == wxEVT_SCROLLWIN_LINEUP) code = 0;
  else if (type == wxEVT_SCROLLWIN_LINEDOWN) code = 1;
  else if (type == wxEVT_SCROLLWIN_PAGEUP) code = 2;
  else if (type == wxEVT_SCROLLWIN_PAGEDOWN) code = 3;
  else if (type == wxEVT_SCROLLWIN_THUMBRELEASE) code = 4;
  // Thumb tracking, top and bottom do nothing.
  if (code < 0) return;
  // Adds min back to turn the toolkit's 0-based position into the view's range. Codes 0..4 are
  // line up, line down, page up, page down and thumb release.
  view_->OnScroll(horizontal, code, event.GetPosition() + bars_[horizontal ? 0 : 1].min);
}

void CViewWindow::OnTimer(wxTimerEvent& event) {
  if (view_) view_->OnTimer(event.GetId());
}

void CViewWindow::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/) {
  if (view_) view_->OnCaptureLost();
}

void CViewWindow::OnMouse(wxMouseEvent& event) {
  if (!view_) return;
  // The button flags a stylus message carries.
  constexpr uint32_t kLeft = 0x1, kRight = 0x2;
  uint32_t flags = 0;
  if (event.LeftIsDown()) flags |= kLeft;
  if (event.RightIsDown()) flags |= kRight;
  if (event.ShiftDown()) flags |= kStylusShift;
  if (event.ControlDown()) flags |= kStylusControl;
  const IntPoint p{event.GetX(), event.GetY()};
  const wxEventType type = event.GetEventType();
  // Kept for NewerInputWaiting, which compares the pointer's position against it.
  lastStylus_ = p;
  if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN) {
    // rightPress_ is true only between a right-button press and the next button release;
    // TapAndHold reads it.
    rightPress_ = type == wxEVT_RIGHT_DOWN;
    // A press gives this window the focus so that keys reach it.
    SetFocus();
    view_->OnStylusDown(flags, p);
  } else if (type == wxEVT_LEFT_UP || type == wxEVT_RIGHT_UP) {
    view_->OnStylusUp(flags, p);
    rightPress_ = false;
  } else if (type == wxEVT_LEFT_DCLICK) {
    view_->OnDoubleTap(flags, p);
  } else if (type == wxEVT_MOTION) {
    view_->OnStylusMove(flags, p);
  }
  // Only a left press is passed on to the toolkit's default handling; every other mouse event ends
  // here.
  event.Skip(type == wxEVT_LEFT_DOWN);
}

}  // namespace zel

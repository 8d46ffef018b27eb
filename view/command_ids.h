// Command identifiers of menus, toolbars, accelerators and posted commands.
#pragma once

namespace zel::cmd {

// File commands (document and application).
inline constexpr int kFileNew = 57600;
// These names live in zel::cmd; kNodeCusp and kAlignLeft below are command ids, distinct from the
// node flag and alignment constants of the same names in zel. A new id must differ from every
// value here, or a handler that switches on the number cannot tell the two commands apart.
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kAppExit = 57665;
inline constexpr int kTemplate = 32936;
inline constexpr int kImport = 32843;
inline constexpr int kExportBitmap = 32895;
inline constexpr int kSendMail = 32930;
inline constexpr int kSendFtp = 32931;

// Tools.
inline constexpr int kToolSelect = 32790;
inline constexpr int kToolZoom = 32791;
inline constexpr int kToolPan = 32792;
inline constexpr int kToolDraw = 32814;
inline constexpr int kToolLine = 32834;
inline constexpr int kToolRectangle = 32837;
inline constexpr int kToolEllipse = 32838;
inline constexpr int kToolBezier = 32846;
inline constexpr int kToolText = 32847;
inline constexpr int kToolShape = 32857;
inline constexpr int kProperties = 32795;

// Viewport.
inline constexpr int kFitDrawing = 32804;
inline constexpr int kZoomIn = 32805;
inline constexpr int kZoomOut = 32807;
inline constexpr int kFitToWindow = 32808;
inline constexpr int kZoomArea = 32809;
inline constexpr int kZoomOneToOne = 32889;
inline constexpr int kFitPage = 32914;
inline constexpr int kScrollLeft = 32885;
inline constexpr int kScrollRight = 32886;
inline constexpr int kScrollUp = 32887;
inline constexpr int kScrollDown = 32888;
inline constexpr int kGrid = 32892;
inline constexpr int kScrollBars = 32905;
// The value is out of order with its neighbours, as several are, so the list cannot be searched by
// value.
inline constexpr int kSmoothDisplay = 32960;  // "Smooth display": antialiased page
inline constexpr int kSettings = 32893;
inline constexpr int kHelp = 57670;

// Node editing (the Shape tool's node commands).
inline constexpr int kNodeAddPoint = 32861;
inline constexpr int kNodeDeletePoint = 32862;
// The node commands, like the rest, are not contiguous: 32864, 32867 and 32869 fall between the
// values and are not named here.
inline constexpr int kNodeLine = 32863;
inline constexpr int kNodeSmooth = 32865;
inline constexpr int kNodeCusp = 32866;
inline constexpr int kNodeSymmetrical = 32868;
inline constexpr int kNodeSplitCurve = 32870;
inline constexpr int kNodeCloseCurve = 32871;


// Edit menu: history, clipboard, selection, joining, grouping, order, align.
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
inline constexpr int kCopy = 57634;
inline constexpr int kCut = 57635;
inline constexpr int kPaste = 57637;
inline constexpr int kDelete = 32872;
inline constexpr int kSelectAll = 57642;
inline constexpr int kJoin = 32897;
inline constexpr int kBreakApart = 32898;
inline constexpr int kGroup = 32873;
inline constexpr int kUngroup = 32874;
inline constexpr int kBringToFront = 32875;
inline constexpr int kSendToBack = 32876;
inline constexpr int kAlignLeft = 32879;
inline constexpr int kAlignRight = 32880;
inline constexpr int kAlignCenter = 32881;
inline constexpr int kAlignTop = 32882;
inline constexpr int kAlignMiddle = 32883;
inline constexpr int kAlignBottom = 32884;

// Style and colour (the colour drop-down and the properties sheet).
inline constexpr int kNoFill = 32848;
inline constexpr int kNoLine = 32849;
inline constexpr int kWidthFine = 32850;
inline constexpr int kWidthNormal = 32851;
inline constexpr int kWidthBold = 32852;
inline constexpr int kWidthThick = 32853;
inline constexpr int kPickLineColor = 32854;
inline constexpr int kPickFillColor = 32855;
inline constexpr int kPickTextColor = 32901;
inline constexpr int kColor = 32844;

// Symbol library.
inline constexpr int kLibrary = 32890;
inline constexpr int kSendToLibrary = 32891;

// Pages toolbar.
inline constexpr int kPagePopup = 32943;
inline constexpr int kAddPage = 32906;
inline constexpr int kInsertPageBefore = 32915;
inline constexpr int kInsertPageAfter = 32921;
inline constexpr int kDeletePage = 32907;
inline constexpr int kFirstPage = 32908;
inline constexpr int kPreviousPage = 32909;
inline constexpr int kNextPage = 32910;
inline constexpr int kLastPage = 32911;

// Text toolbar.
inline constexpr int kBold = 32922;
inline constexpr int kItalic = 32923;
inline constexpr int kUnderline = 32924;
inline constexpr int kTextLeft = 32925;
inline constexpr int kTextCenter = 32926;
inline constexpr int kTextRight = 32927;
inline constexpr int kTextType = 32937;
inline constexpr int kArtistic = 32938;
inline constexpr int kParagraph = 32939;

}  // namespace zel::cmd

// The frame's own commands: About and the toolbar switches.
namespace zel::cmd {

// This block reopens the same namespace, so its names share one scope with those above, and a
// repeated name fails to compile.
inline constexpr int kAppAbout = 57664;
inline constexpr int kShowToolbar = 32796;
inline constexpr int kDrawingToolbar = 32912;
inline constexpr int kTextToolbar = 32928;
inline constexpr int kPagesToolbar = 32913;

}  // namespace zel::cmd

// The file dialogs' filters: display names and patterns separated by
// vertical bars, ended by two bars.
#pragma once

#include <string_view>

namespace zel {

// Entries alternate display name and pattern list, and one pattern list can hold several globs
// separated by semicolons. The first entry combines every format that the later entries list.
inline constexpr std::string_view kOpenFilter =
    "All (PDF,AI,DXF,EMF,WMF,PLT,SVG)|*.ai;*.dxf;*.emf;*.wmf;*.pdf;*.plt;*.svg|PDF Document (PDF)|*.pdf|"
    "Adobe Illustrator v10 (AI)|*.ai|AutoCAD 2002 (DXF)|*.dxf|Enhanced Metafile (EMF)|*.emf|"
    "Windows Metafile (WMF)|*.wmf|HPGL Plotter file (PLT)|*.plt|Scalable Vector Graphics (SVG)|*.svg||";

// Two combined entries come first, one for vector formats and one for bitmaps, then one entry per
// format. The JPG entry matches both the .jpg and .jpeg spellings.
inline constexpr std::string_view kImportFilter =
    "All Vector Files|*.ai;*.dxf;*.emf;*.wmf;*.pdf;*.plt;*.svg|All Bitmaps|*.bmp;*.jpg;*.jpeg;*.gif;*.png;*.2bp|"
    "PDF Document (PDF)|*.pdf|Adobe Illustrator v10 (AI)|*.ai|AutoCAD 2002 (DXF)|*.dxf|Enhanced Metafile (EMF)|*.emf|"
    "Windows Metafile (WMF)|*.wmf|HPGL Plotter file (PLT)|*.plt|Scalable Vector Graphics (SVG)|*.svg|"
    "BMP Bitmap|*.bmp|JPG Image|*.jpg;*.jpeg|"
    "GIF Bitmap|*.gif|PNG Bitmap|*.png|2BP Bitmap|*.2bp||";

// Save As has no combined entry and no WMF entry, but adds the bitmap formats and templates
// (*.tpl).
inline constexpr std::string_view kSaveAsFilter =
    "PDF Document (PDF)|*.pdf|Adobe Illustrator v7 (AI)|*.ai|AutoCAD 2002 (DXF)|*.dxf|"
    "Enhanced Metafile (EMF)|*.emf|HPGL Plotter file (PLT)|*.plt|Scalable Vector Graphics (SVG)|*.svg|"
    "BMP Bitmap|*.bmp|JPG Image|*.jpg|Template (TPL)|*.tpl||";

// Only the two bitmap formats, with BMP first.
inline constexpr std::string_view kBitmapFilter = "BMP Bitmap|*.bmp|JPG Image|*.jpg||";

}  // namespace zel

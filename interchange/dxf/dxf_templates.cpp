/*
 * Turns the fixed group texts below into the canonical lines of a written DXF file. AppendTemplate
 * splits each "code value" line and hands it to AppendCanonical, which pads the code and, for
 * 16-bit integer codes, the value. AppendLayout first fills the placeholders of the layout text,
 * then goes through AppendTemplate. The texts refer to one another by hexadecimal handle, so the
 * handles given to AppendLayout must match the ones the tables and dictionaries already name.
 */
#include "interchange/dxf/dxf_templates.h"

#include <charconv>
#include <cstdio>

namespace zel {

namespace {

// The 16-bit integer code ranges, the only codes whose values get padded; every other value is
// written as it stands.
bool IsShortIntegerCode(int code) {
  return (code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) ||
         (code >= 370 && code <= 389);
}

}  // namespace

void AppendCanonical(int code, std::string_view value, std::string* out) {
  char buf[32];
  // Codes are right-aligned in three characters: code 8 gives "  8" and code 370 stays "370".
  std::snprintf(buf, sizeof buf, "%3d\r\n", code);
  out->append(buf);
  if (IsShortIntegerCode(code)) {
    // The precision of value.size() bounds the read because a string_view need not end in a null.
    // Group "70 0" gives the value line "     0".
    std::snprintf(buf, sizeof buf, "%6.*s", int(value.size()), value.data());
    out->append(buf);
  } else {
    // Other values go out unchanged, including an empty one such as "3 ".
    out->append(value);
  }
  out->append("\r\n");
}

void AppendLayout(std::string_view handle, std::string_view name, int plotFlags, int order, std::string_view owner,
                  std::string* out) {
  // Works on a copy of the template, so the shared constant is never changed.
  std::string text(kDxfLayoutTemplate);
  // Replaces only the first occurrence of key, and does nothing if the key is absent; each
  // placeholder appears once in kDxfLayoutTemplate.
  auto put = [&](std::string_view key, std::string_view value) {
    const size_t at = text.find(key);
    if (at != std::string::npos) text.replace(at, key.size(), value);
  };
  put("{handle}", handle);
  put("{plot}", std::to_string(plotFlags));
  put("{name}", name);
  put("{order}", std::to_string(order));
  put("{owner}", owner);
  AppendTemplate(text, out);
}

void AppendTemplate(std::string_view groups, std::string* out) {
  while (!groups.empty()) {
    const size_t nl = groups.find('\n');
    std::string_view line = groups.substr(0, nl);
    // A last line with no newline is taken whole, which empties groups and ends the loop.
    groups.remove_prefix(nl == std::string_view::npos ? groups.size() : nl + 1);
    // Only fully empty lines are skipped; "3 " has a space and is still written, with an empty
    // value.
    if (line.empty()) continue;
    const size_t space = line.find(' ');
    int code = 0;
    // The code is the digits before the first space. The value is everything after that space, so
    // "2 Layer 1" gives the value "Layer 1"; a line with no space gets an empty value.
    std::from_chars(line.data(), line.data() + (space == std::string_view::npos ? line.size() : space), code);
    AppendCanonical(code, space == std::string_view::npos ? std::string_view() : line.substr(space + 1), out);
  }
}

// The layer records' group 390 names handle 1D, which is defined in kDxfObjectsHeadTemplate. The
// block records' group 340 names 1F and 20, the handles the layout dictionary in
// kDxfObjectsTailTemplate gives to "Model" and "Layout1".
const std::string_view kDxfTablesTemplate = R"(0 SECTION
2 TABLES
0 TABLE
2 VPORT
5 1
100 AcDbSymbolTable
70 1
0 VPORT
5 2
100 AcDbSymbolTableRecord
100 AcDbViewportTableRecord
2 *ACTIVE
70 0
10 0.0
20 0.0
11 1.0
21 1.0
12 50.0
22 50.0
13 0.0
23 0.0
14 1.0
24 1.0
15 0.0
25 0.0
16 0.0
26 0.0
36 1.0
17 0.0
27 0.0
37 0.0
40 200.0
41 1.647569444444444
42 50.0
43 0.0
44 0.0
50 0.0
51 0.0
71 0
72 100
73 1
74 1
75 0
76 0
77 0
78 0
281 0
65 0
110 0.0
120 0.0
130 0.0
111 1.0
121 0.0
131 0.0
112 0.0
122 1.0
132 0.0
345 0
346 0
79 0
146 0.0
0 ENDTAB
0 TABLE
2 LTYPE
5 3
100 AcDbSymbolTable
70 3
0 LTYPE
5 4
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 ByBlock
70 64
3 
72 65
73 0
40 0.0
0 LTYPE
5 5
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 ByLayer
70 64
3 
72 65
73 0
40 0.0
0 LTYPE
5 6
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 Continuous
70 64
3 Solid line
72 65
73 0
40 0.0
0 ENDTAB
0 TABLE
2 LAYER
5 7
100 AcDbSymbolTable
70 2
0 LAYER
5 8
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 0
70 0
62 7
6 Continuous
290 1
370 -3
390 1D
0 LAYER
5 9
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 Layer 1
70 0
62 160
6 Continuous
290 1
370 -3
390 1D
0 ENDTAB
0 TABLE
2 STYLE
5 A
100 AcDbSymbolTable
70 1
0 STYLE
5 B
100 AcDbSymbolTableRecord
100 AcDbTextStyleTableRecord
2 Standard
70 0
40 0.0
41 1.0
50 0.0
71 0
42 0.0
3 txt
4 
0 ENDTAB
0 TABLE
2 VIEW
5 C
100 AcDbSymbolTable
70 0
0 ENDTAB
0 TABLE
2 UCS
5 D
100 AcDbSymbolTable
70 0
0 ENDTAB
0 TABLE
2 APPID
5 E
100 AcDbSymbolTable
70 1
0 APPID
5 F
100 AcDbSymbolTableRecord
100 AcDbRegAppTableRecord
2 ACAD
70 0
0 ENDTAB
0 TABLE
2 DIMSTYLE
5 10
100 AcDbSymbolTable
70 1
100 AcDbDimStyleTable
71 0
0 DIMSTYLE
105 18
100 AcDbSymbolTableRecord
100 AcDbDimStyleTableRecord
2 Standard
70 0
40 1.0
41 0.18
42 0.0625
43 0.38
44 0.18
45 0.0
46 0.0
47 0.0
48 0.0
140 0.18
141 0.09
142 0.0
143 25.4
144 1.0
145 0.0
146 1.0
147 0.09
148 0.0
71 0
72 0
73 1
74 1
75 0
76 0
77 0
78 0
79 0
170 0
171 2
172 0
173 0
174 0
175 0
176 0
177 0
178 0
179 0
271 4
272 4
273 2
274 2
275 0
276 0
277 2
278 46
279 0
280 0
281 0
282 0
283 1
284 0
285 0
286 0
288 0
340 B
371 -2
372 -2
0 ENDTAB
0 TABLE
2 BLOCK_RECORD
5 11
100 AcDbSymbolTable
70 2
0 BLOCK_RECORD
5 12
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *MODEL_SPACE
340 1F
0 BLOCK_RECORD
5 13
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *PAPER_SPACE
340 20
0 ENDTAB
0 ENDSEC
)";

const std::string_view kDxfBlocksTemplate = R"(0 SECTION
2 BLOCKS
0 BLOCK
5 14
100 AcDbEntity
8 0
100 AcDbBlockBegin
2 *MODEL_SPACE
70 0
10 0.0
20 0.0
30 0.0
3 *MODEL_SPACE
1 
0 ENDBLK
5 15
100 AcDbEntity
8 0
100 AcDbBlockEnd
0 BLOCK
5 16
100 AcDbEntity
67 1
8 0
100 AcDbBlockBegin
2 *PAPER_SPACE
70 0
10 0.0
20 0.0
30 0.0
3 *PAPER_SPACE
1 
0 ENDBLK
5 17
100 AcDbEntity
67 1
8 0
100 AcDbBlockEnd
0 ENDSEC
)";

// Ends on the open ACDBPLACEHOLDER object 1E, so the LAYOUT objects can follow directly.
const std::string_view kDxfObjectsHeadTemplate = R"(0 SECTION
2 OBJECTS
0 DICTIONARY
5 19
100 AcDbDictionary
280 0
281 1
3 ACAD_GROUP
350 1A
3 ACAD_LAYOUT
350 21
3 ACAD_MLINESTYLE
350 1B
3 ACAD_PLOTSETTINGS
350 22
3 ACAD_PLOTSTYLENAME
350 1D
3 ACAD_WIPEOUT_VARS
350 23
0 DICTIONARY
5 1A
102 {ACAD_REACTORS
330 19
102 }
330 19
100 AcDbDictionary
280 0
281 1
0 DICTIONARY
5 1B
102 {ACAD_REACTORS
330 19
102 }
330 19
100 AcDbDictionary
280 0
281 1
3 Standard
350 1C
0 MLINESTYLE
5 1C
102 {ACAD_REACTORS
330 1B
102 }
330 1B
100 AcDbMlineStyle
2 Standard
70 0
3 
62 256
51 90.0
52 90.0
71 2
49 0.5
62 256
6 BYLAYER
49 -0.5
62 256
6 BYLAYER
0 ACDBDICTIONARYWDFLT
5 1D
102 {ACAD_REACTORS
330 19
102 }
330 19
100 AcDbDictionary
281 1
3 Normal
350 1E
100 AcDbDictionaryWithDefault
340 1E
0 ACDBPLACEHOLDER
5 1E
102 {ACAD_REACTORS
330 1D
102 }
330 1D
)";

// "{handle}", "{plot}", "{name}", "{order}" and "{owner}" are filled by AppendLayout. The reactor
// and owner groups (330 21) tie each layout to the layout dictionary in the tail.
const std::string_view kDxfLayoutTemplate = R"(0 LAYOUT
5 {handle}
102 {ACAD_REACTORS
330 21
102 }
330 21
100 AcDbPlotSettings
1 
2 
4 
6 
40 0.0
41 0.0
42 0.0
43 0.0
44 0.0
45 0.0
46 0.0
47 0.0
48 0.0
49 0.0
140 0.0
141 0.0
142 1.0
143 1.0
70 {plot}
72 0
73 0
74 0
7 
75 0
147 1.0
148 0.0
149 0.0
100 AcDbLayout
1 {name}
70 1
71 {order}
10 0.0
20 0.0
11 0.0
21 0.0
12 0.0
22 0.0
32 0.0
14 0.0
24 0.0
34 0.0
15 0.0
25 0.0
35 0.0
146 0.0
13 0.0
23 0.0
33 0.0
16 1.0
26 0.0
36 0.0
17 0.0
27 1.0
37 0.0
76 0
330 {owner}
)";

// Dictionary 21 maps "Layout1" to 20 and "Model" to 1F. The layouts appended between head and tail
// must carry these handles for those entries and the block records to resolve.
const std::string_view kDxfObjectsTailTemplate = R"(0 DICTIONARY
5 21
102 {ACAD_REACTORS
330 19
102 }
330 19
100 AcDbDictionary
281 1
3 Layout1
350 20
3 Model
350 1F
0 DICTIONARY
5 22
102 {ACAD_REACTORS
330 19
102 }
330 19
100 AcDbDictionary
281 1
0 WIPEOUTVARIABLES
5 23
102 {ACAD_REACTORS
330 19
102 }
330 19
100 AcDbWipeoutVariables
70 1
)";

}  // namespace zel

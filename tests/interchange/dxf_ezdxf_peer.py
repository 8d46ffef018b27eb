# Reads a DXF file with ezdxf (the Debian python3-ezdxf package), audits it
# and prints what it holds, one line per item:
#   audit ERRORS FIXES
#   stroke COLOR x,y x,y ...        (a flattened SPLINE, millimetres)
#   fill INDEX COLOR x,y x,y ...    (one flattened boundary of HATCH INDEX)
#   text X Y HEIGHT PLAIN-TEXT
#   image X Y WIDTH HEIGHT FILENAME
import sys

import ezdxf
from ezdxf import path

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("audit", len(auditor.errors), len(auditor.fixes))
for message in auditor.errors:
    print("error", message.message)


def points(p):
    return " ".join("%.4f,%.4f" % (v.x, v.y) for v in p.flattening(0.005))


for index, e in enumerate(doc.modelspace()):
    kind = e.dxftype()
    if kind == "SPLINE":
        print("stroke", e.dxf.color, points(path.make_path(e)))
    elif kind == "HATCH":
        for p in path.from_hatch(e):
            print("fill", index, e.dxf.color, points(p))
    elif kind == "MTEXT":
        i = e.dxf.insert
        print("text", "%.4f" % i.x, "%.4f" % i.y, "%.4f" % e.dxf.char_height, e.plain_text().replace("\n", "|"))
    elif kind == "IMAGE":
        i = e.dxf.insert
        w = e.dxf.u_pixel.magnitude * e.dxf.image_size.x
        h = e.dxf.v_pixel.magnitude * e.dxf.image_size.y
        print("image", "%.4f" % i.x, "%.4f" % i.y, "%.4f" % w, "%.4f" % h, e.image_def.dxf.filename)

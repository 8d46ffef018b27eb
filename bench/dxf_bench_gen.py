# Writes the DXF file of the import benchmark with ezdxf (python3-ezdxf):
# N entities cycling LINE, CIRCLE, ARC, LWPOLYLINE (6 vertices), TEXT and
# SPLINE (5 control points) on 4 layers, colours 1 ... 9, within
# 1000 x 1000 mm, from a fixed seed.
#   usage: dxf_bench_gen.py N OUT.dxf
import random
import sys

import ezdxf

count, out = int(sys.argv[1]), sys.argv[2]
rng = random.Random(20240607)
doc = ezdxf.new("R2000")
doc.header["$INSUNITS"] = 4
for k in range(4):
    doc.layers.add("L%d" % k, color=k + 1)
msp = doc.modelspace()


def p():
    return (rng.uniform(0, 1000), rng.uniform(0, 1000))


for i in range(count):
    attribs = {"layer": "L%d" % (i % 4), "color": rng.randint(1, 9)}
    kind = i % 6
    x, y = p()
    if kind == 0:
        msp.add_line((x, y), (x + rng.uniform(-20, 20), y + rng.uniform(-20, 20)), dxfattribs=attribs)
    elif kind == 1:
        msp.add_circle((x, y), rng.uniform(1, 10), dxfattribs=attribs)
    elif kind == 2:
        msp.add_arc((x, y), rng.uniform(1, 10), rng.uniform(0, 360), rng.uniform(0, 360), dxfattribs=attribs)
    elif kind == 3:
        msp.add_lwpolyline([(x + rng.uniform(-10, 10), y + rng.uniform(-10, 10)) for _ in range(6)], dxfattribs=attribs)
    elif kind == 4:
        msp.add_text("T%d" % i, dxfattribs=dict(attribs, height=2.5, insert=(x, y)))
    else:
        msp.add_open_spline([(x + 5 * k, y + rng.uniform(-10, 10)) for k in range(5)], dxfattribs=attribs)
doc.saveas(out)

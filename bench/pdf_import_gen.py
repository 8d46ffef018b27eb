#!/usr/bin/python3
"""Writes an SVG of N shapes (paths, rectangles, ellipses, polylines and a
text every hundred shapes) from a fixed seed, for the PDF import benchmark.

usage: pdf_import_gen.py N OUT.svg"""
import random
import sys

n, out = int(sys.argv[1]), sys.argv[2]
rnd = random.Random(31)
w, h = 2000, 1400
parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">']
for i in range(n):
    colour = '#%06x' % rnd.randrange(1 << 24)
    x, y = rnd.uniform(0, w - 60), rnd.uniform(0, h - 60)
    kind = i % 5
    if i % 100 == 99:
        parts.append(f'<text x="{x:.1f}" y="{y:.1f}" font-family="DejaVu Sans" font-size="12" fill="{colour}">Label {i}</text>')
    elif kind == 0:
        parts.append(f'<rect x="{x:.1f}" y="{y:.1f}" width="{rnd.uniform(5, 60):.1f}" height="{rnd.uniform(5, 60):.1f}" '
                     f'fill="{colour}" stroke="#000" stroke-width="0.5"/>')
    elif kind == 1:
        parts.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{rnd.uniform(3, 30):.1f}" ry="{rnd.uniform(3, 30):.1f}" '
                     f'fill="{colour}"/>')
    elif kind == 2:
        pts = ' '.join(f'{x + rnd.uniform(0, 60):.1f},{y + rnd.uniform(0, 60):.1f}' for _ in range(6))
        parts.append(f'<polyline points="{pts}" fill="none" stroke="{colour}" stroke-width="1"/>')
    elif kind == 3:
        parts.append(f'<path d="M{x:.1f},{y:.1f} c20,-30 40,30 60,0 s20,30 10,40 z" fill="{colour}" stroke="#333"/>')
    else:
        pts = ' '.join(f'{x + rnd.uniform(0, 50):.1f},{y + rnd.uniform(0, 50):.1f}' for _ in range(4))
        parts.append(f'<polygon points="{pts}" fill="{colour}" fill-opacity="0.8"/>')
parts.append('</svg>')
open(out, 'w').write('\n'.join(parts) + '\n')

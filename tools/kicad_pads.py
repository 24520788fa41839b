#!/usr/bin/python3
"""Pads of KiCad footprints as KiCad itself reads them.

Run with the Python that carries KiCad's pcbnew module (/usr/bin/python3 on
Debian). Arguments: .pretty folders and/or .kicad_mod files. For every
footprint it prints, tab-separated:

  FP   <file>  <pad count>  <reference shown>  <value shown>
  PAD  <number>  <x> <y> <angle> <width> <height> <shape>
       <drill x> <drill y> <offset x> <offset y> <layers>

(one PAD line per pad, in KiCad's order, after its footprint's FP line)
and ERR <file> when KiCad cannot load it. Lengths are mils with six decimals
(KiCad's nanometres / 25400), the angle is KiCad's pad orientation in degrees
(counter-clockwise, as in the file), the shape is KiCad's shape name (circle,
rect, oval, trapezoid, roundrect, chamfered_rect, custom) taken on F.Cu, and
the layers are KiCad's layer names, sorted, joined by commas. "Shown" is 1
when KiCad shows the footprint's reference (value) text, else 0. In the pad
number a backslash, tab and line feed are written as \\\\, \\t and \\n.

Exit status: 0 when every footprint loaded, 1 when one did not, 2 on bad use.
"""

import os
import sys

try:
    import pcbnew
except ImportError:
    sys.stderr.write("kicad_pads.py: KiCad's pcbnew module is not available\n")
    sys.exit(2)

SHAPES = {
    pcbnew.PAD_SHAPE_CIRCLE: "circle",
    pcbnew.PAD_SHAPE_RECTANGLE: "rect",
    pcbnew.PAD_SHAPE_OVAL: "oval",
    pcbnew.PAD_SHAPE_TRAPEZOID: "trapezoid",
    pcbnew.PAD_SHAPE_ROUNDRECT: "roundrect",
    pcbnew.PAD_SHAPE_CHAMFERED_RECT: "chamfered_rect",
    pcbnew.PAD_SHAPE_CUSTOM: "custom",
}

NM_PER_MIL = 25400.0


def mils(nm):
    return "%.6f" % (nm / NM_PER_MIL)


def escaped(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def footprint_files(args):
    """(folder, name, file) for each footprint named by the arguments."""
    for arg in args:
        if os.path.isdir(arg):
            for entry in sorted(os.listdir(arg)):
                if entry.endswith(".kicad_mod"):
                    yield arg, entry[: -len(".kicad_mod")], os.path.join(arg, entry)
        elif arg.endswith(".kicad_mod") and os.path.isfile(arg):
            folder = os.path.dirname(arg) or "."
            yield folder, os.path.basename(arg)[: -len(".kicad_mod")], arg
        else:
            sys.stderr.write("kicad_pads.py: not a footprint folder or file: %s\n" % arg)
            sys.exit(2)


def main(args):
    if not args:
        sys.stderr.write("usage: kicad_pads.py FOLDER.pretty|FILE.kicad_mod...\n")
        return 2
    # One plugin for the whole run: it keeps each folder it has read.
    io = pcbnew.PCB_IO_MGR.PluginFind(pcbnew.PCB_IO_MGR.KICAD_SEXP)
    out = sys.stdout
    failed = False
    for folder, name, path in footprint_files(args):
        fp = io.FootprintLoad(folder, name)
        if fp is None:
            out.write("ERR\t%s\n" % path)
            failed = True
            continue
        pads = list(fp.Pads())
        out.write(
            "FP\t%s\t%d\t%d\t%d\n"
            % (path, len(pads), int(fp.Reference().IsVisible()), int(fp.Value().IsVisible()))
        )
        for pad in pads:
            pos = pad.GetFPRelativePosition()
            size = pad.GetSize(pcbnew.F_Cu)
            drill = pad.GetDrillSize()
            offset = pad.GetOffset(pcbnew.F_Cu)
            layers = sorted(pcbnew.LSET.Name(layer) for layer in pad.GetLayerSet().Seq())
            out.write(
                "\t".join(
                    [
                        "PAD",
                        escaped(pad.GetNumber()),
                        mils(pos.x),
                        mils(pos.y),
                        "%.6f" % pad.GetFPRelativeOrientation().AsDegrees(),
                        mils(size.x),
                        mils(size.y),
                        SHAPES.get(pad.GetShape(pcbnew.F_Cu), "unknown"),
                        mils(drill.x),
                        mils(drill.y),
                        mils(offset.x),
                        mils(offset.y),
                        ",".join(layers),
                    ]
                )
                + "\n"
            )
    out.flush()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Writes the .cfg fixtures of every file version into this folder.

Written apart from the editor's reader: each version's layout is spelled out
here field by field. Run it again only when a fixture is meant to change.
"""
import os
import struct

ENABLES = [1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 1]


def image(version):
    """The bytes of a file of this version; version 0 is the old format."""
    out = b""
    if version:
        out += struct.pack("<Hh", version, 1)  # version, base model 1
    enables = ENABLES if version >= 302 else ENABLES[:7] + ENABLES[8:]
    out += struct.pack("<%dh" % len(enables), *enables)
    out += struct.pack("<hfhhfhf", 52, 31.25, 1, 13, 24.5, 1, 123.5)  # position, altitude
    out += struct.pack("<h", 0)  # reserved
    out += struct.pack("<ddfff", 6378388.0, 297.0, -87.0, -98.0, -121.0)  # datum shape and shift
    out += struct.pack("<6h", 1, 4, 27, 0, 2, 0)  # diff, baud, datum, field 11, fix, pps
    if version >= 300:
        out += struct.pack("<h", 9)  # pps length
        out += struct.pack("<f", 2.5) if version >= 403 else struct.pack("<H", 12)  # dead reckoning
        out += struct.pack("<hh", 5, 0)  # output time, phase output
    if version >= 301:
        out += struct.pack("<h", 1)  # configuration-1 field 3
    if version >= 302:
        out += struct.pack("<f5h", 300.5, 100, 1, 1, 1, 2)  # beacon, rate, field 6, 2.30, power, dgps
    if version >= 401:
        out += struct.pack("<3h", 1, 1, 1)  # configuration-1 fields 10..12
    if version >= 402:
        out += struct.pack("<h", 1)  # pps auto off
    out += struct.pack("<h", 0)  # configuration-1 field 14
    return out


SIZES = {0: 90, 300: 102, 301: 104, 302: 120, 401: 126, 402: 128, 403: 130}

here = os.path.dirname(os.path.abspath(__file__))
for version, size in SIZES.items():
    data = image(version)
    assert len(data) == size, (version, len(data))
    name = "old-format.cfg" if version == 0 else "version-%d.cfg" % version
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)

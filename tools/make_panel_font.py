#!/usr/bin/env python3
"""Writes src/app/panel_font.cpp from an 8 x 16 PSF console font.

Usage: make_panel_font.py FONT.psf[.gz] OUTPUT.cpp

To remake the shipped table:
    apt-get download console-setup-linux && dpkg-deb -x console-setup-linux_*.deb pkg
    tools/make_panel_font.py pkg/usr/share/consolefonts/Lat15-Terminus16.psf.gz src/app/panel_font.cpp

The shipped table came from Lat15-Terminus16.psf.gz of Debian's console-setup-linux
package 1.221 (Terminus Font, SIL Open Font License 1.1). Code points 0x20..0x7e and 0xa0..0xff
take the glyph that the font's Unicode table gives for the same Latin-1 code point; control
codes and code points the font lacks stay blank.

Panel layout of the 4096 bytes: the glyph of code ch is the 16 bytes at
(ch / 16) * 256 + 16 * r + (15 - ch % 16), r = 0..15 top first; bit 0 is the leftmost
pixel and a 0 bit is ink. PSF stores one byte per row with bit 7 leftmost and 1 = ink.
"""
import gzip
import struct
import sys

HEADER = """\
// The panel's 8 x 16 bitmap font: 256 glyphs, written by tools/make_panel_font.py.
//
// Glyphs: Terminus Font, Copyright (c) 2010 Dimitar Toshkov Zhekov, licensed under the SIL
// Open Font License, Version 1.1 (https://openfontlicense.org), as converted from
// Lat15-Terminus16.psf.gz of Debian's console-setup-linux package. This table is a
// conversion of that font and stays under the same licence; the licence text follows the table.
//
// Layout: the glyph of code ch is the 16 bytes at (ch / 16) * 256 + 16 * r + (15 - ch % 16),
// rows r = 0..15 top first; bit 0 is the leftmost pixel, a 0 bit is ink. Each line below is
// one row r of sixteen codes, stored from the highest code of the group down to the lowest.
// Printable Latin-1 has glyphs; control codes are blank (0xff).
#include "app/panel.h"

const uint8_t PanelFont[4096] = {
"""

OFL = """\
/*
Copyright (c) 2010 Dimitar Toshkov Zhekov,
with Reserved Font Name "Terminus Font".

This Font Software is licensed under the SIL Open Font License, Version 1.1.
This license is copied below, and is also available with a FAQ at:
https://openfontlicense.org

-----------------------------------------------------------
SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007
-----------------------------------------------------------

PREAMBLE
The goals of the Open Font License (OFL) are to stimulate worldwide
development of collaborative font projects, to support the font creation
efforts of academic and linguistic communities, and to provide a free and
open framework in which fonts may be shared and improved in partnership
with others.

The OFL allows the licensed fonts to be used, studied, modified and
redistributed freely as long as they are not sold by themselves. The
fonts, including any derivative works, can be bundled, embedded,
redistributed and/or sold with any software provided that any reserved
names are not used by derivative works. The fonts and derivatives,
however, cannot be released under any other type of license. The
requirement for fonts to remain under this license does not apply
to any document created using the fonts or their derivatives.

DEFINITIONS
"Font Software" refers to the set of files released by the Copyright
Holder(s) under this license and clearly marked as such. This may
include source files, build scripts and documentation.

"Reserved Font Name" refers to any names specified as such after the
copyright statement(s).

"Original Version" refers to the collection of Font Software components as
distributed by the Copyright Holder(s).

"Modified Version" refers to any derivative made by adding to, deleting,
or substituting -- in part or in whole -- any of the components of the
Original Version, by changing formats or by porting the Font Software to a
new environment.

"Author" refers to any designer, engineer, programmer, technical
writer or other person who contributed to the Font Software.

PERMISSION & CONDITIONS
Permission is hereby granted, free of charge, to any person obtaining
a copy of the Font Software, to use, study, copy, merge, embed, modify,
redistribute, and sell modified and unmodified copies of the Font
Software, subject to the following conditions:

1) Neither the Font Software nor any of its individual components,
in Original or Modified Versions, may be sold by itself.

2) Original or Modified Versions of the Font Software may be bundled,
redistributed and/or sold with any software, provided that each copy
contains the above copyright notice and this license. These can be
included either as stand-alone text files, human-readable headers or
in the appropriate machine-readable metadata fields within text or
binary files as long as those fields can be easily viewed by the user.

3) No Modified Version of the Font Software may use the Reserved Font
Name(s) unless explicit written permission is granted by the corresponding
Copyright Holder. This restriction only applies to the primary font name as
presented to the users.

4) The name(s) of the Copyright Holder(s) and the Author(s) of the Font
Software shall not be used to promote, endorse or advertise any
Modified Version, except to acknowledge the contribution(s) of the
Copyright Holder(s) and the Author(s) or with their explicit written
permission.

5) The Font Software, modified or unmodified, in part or in whole,
must be distributed entirely under this license, and must not be
distributed under any other license. The requirement for fonts to
remain under this license does not apply to any document created
using the Font Software.

TERMINATION
This license becomes null and void if any of the above conditions are
not met.

DISCLAIMER
THE FONT SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND,
EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO ANY WARRANTIES OF
MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT
OF COPYRIGHT, PATENT, TRADEMARK, OR OTHER RIGHT. IN NO EVENT SHALL THE
COPYRIGHT HOLDER BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY,
INCLUDING ANY GENERAL, SPECIAL, INDIRECT, INCIDENTAL, OR CONSEQUENTIAL
DAMAGES, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING
FROM, OUT OF THE USE OR INABILITY TO USE THE FONT SOFTWARE OR FROM
OTHER DEALINGS IN THE FONT SOFTWARE.
*/
"""


def read_psf(path):
    """Returns (glyph rows per code point) from a PSF1 or PSF2 font of 8-pixel-wide glyphs."""
    data = open(path, 'rb').read()
    if data[:2] == b'\x1f\x8b':
        data = gzip.decompress(data)
    if data[:2] == b'\x36\x04':
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        offset, size, width = 4, height, 8
        has_table = bool(mode & 2)
    elif data[:4] == b'\x72\xb5\x4a\x86':
        _, offset, flags, count, size, height, width = struct.unpack_from('<7I', data, 4)
        has_table = bool(flags & 1)
    else:
        sys.exit(f'{path}: not a PSF font')
    if width != 8 or height != 16:
        sys.exit(f'{path}: glyphs are {width} x {height}, not 8 x 16')
    if not has_table:
        sys.exit(f'{path}: no Unicode table')
    glyphs = [data[offset + i * size: offset + (i + 1) * size] for i in range(count)]
    pos = offset + count * size
    by_code = {}
    psf1 = data[:2] == b'\x36\x04'
    for index in range(count):
        sequence = False
        while True:
            if psf1:
                (code,) = struct.unpack_from('<H', data, pos)
                pos += 2
                if code == 0xFFFF:
                    break
                if code == 0xFFFE:
                    sequence = True
                    continue
            else:
                byte = data[pos]
                if byte == 0xFF:
                    pos += 1
                    break
                if byte == 0xFE:
                    pos += 1
                    sequence = True
                    continue
                length = 1 if byte < 0x80 else 2 if byte < 0xE0 else 3 if byte < 0xF0 else 4
                code = ord(data[pos:pos + length].decode('utf-8'))
                pos += length
            if not sequence:
                by_code.setdefault(code, glyphs[index])
    return by_code


def panel_bytes(by_code):
    out = bytearray(b'\xff' * 4096)
    for ch in range(256):
        if ch < 0x20 or 0x7f <= ch < 0xa0 or ch not in by_code:
            continue
        rows = by_code[ch]
        for r in range(16):
            mirrored = int(f'{rows[r]:08b}'[::-1], 2)  # leftmost pixel to bit 0
            out[(ch // 16) * 256 + 16 * r + (15 - ch % 16)] = ~mirrored & 0xff
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    table = panel_bytes(read_psf(sys.argv[1]))
    lines = [HEADER]
    for line in range(256):
        group, r = divmod(line, 16)
        chunk = table[line * 16:(line + 1) * 16]
        values = ', '.join(f'0x{b:02x}' for b in chunk)
        lines.append(f'    {values}, // {group * 16 + 15:#04x}..{group * 16:#04x} row {r}\n')
    lines.append('};\n\n')
    lines.append(OFL)
    with open(sys.argv[2], 'w') as f:
        f.write(''.join(lines))


if __name__ == '__main__':
    main()

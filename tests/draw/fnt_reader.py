"""Independent reader of METAFONT font files: header fields, slots, and text rendered to a 0/1 grid."""
import struct


class Font:
    def __init__(self, data):
        self.data = data
        if data[50:58] != b"METAFONT":
            raise ValueError("no METAFONT mark")
        u16 = lambda o: struct.unpack_from("<H", data, o)[0]
        s16 = lambda o: struct.unpack_from("<h", data, o)[0]
        u32 = lambda o: struct.unpack_from("<I", data, o)[0]
        self.last, self.first = u16(64), u16(66)
        self.face = u16(70)
        self.proportional = bool(data[72] & 0x80 or data[74] & 0x08)
        self.mode8 = bool(data[74] & 2)
        self.first8, self.last8 = data[84], data[85]
        self.cell_width, self.glyph_rows = s16(86), s16(88)
        self.ascent, self.descent, self.line_height = s16(92), s16(94), s16(96)
        self.default = u16(98)
        loc, wid, sh, data_ofs = u32(110), u32(114), u32(126), u32(134)
        self.bpr = u16(sh + 8)
        self.data_ofs = data_ofs + u32(sh + 200)
        nslots = (self.last8 - self.first8 + 2) if self.mode8 else (self.last - self.first + 1)
        self.loc = [u16(loc + 2 * i) for i in range(nslots + 1)]
        self.widths = [u16(wid + 2 * i) for i in range(nslots)]
        self.ranges = []
        if u16(190) and u16(194):
            rt = u32(196)
            self.ranges = [struct.unpack_from("<HHHH", data, rt + 8 * i) for i in range(u16(194))]

    def slot(self, code):
        """Slot drawn for a code (default character for a missing one), None for none."""
        n = len(self.widths)
        if self.mode8:
            c = code - self.first8
            if c < 0 or c > self.last8 - self.first8 or self.widths[c] == 0xFFFF:
                c = self.last8 + 1 - self.first8
        else:
            c = code - self.first
            if c < 0 or c > self.last - self.first or self.widths[c] == 0xFFFF:
                c = self.default - self.first
        if c < 0 or c >= n or self.widths[c] == 0xFFFF:
            return None
        return c

    def advance(self, slot, proportional, bold=False):
        a = 0 if slot is None else (self.widths[slot] & 0xFF if proportional else self.cell_width)
        return a + (1 if bold else 0)

    def bit(self, page, row, col):
        byte = self.data[self.data_ofs + (page * self.glyph_rows + row) * self.bpr + col // 8]
        return (byte >> (7 - (col & 7))) & 1

    def text_width(self, codes, proportional):
        return sum(self.advance(self.slot(c), proportional) for c in codes)

    def render(self, codes, proportional, page=0):
        """Grid of rows (ascent + descent) x width: 1 where ink falls, pen at x 0."""
        width = self.text_width(codes, proportional)
        rows = self.ascent + self.descent
        grid = [[0] * width for _ in range(rows)]
        x = 0
        for c in codes:
            s = self.slot(c)
            adv = self.advance(s, proportional)
            if s is not None:
                bearing = struct.unpack("b", bytes([self.widths[s] >> 8]))[0]
                for r in range(min(rows, self.glyph_rows)):
                    for col in range(self.loc[s], self.loc[s + 1]):
                        if self.bit(page, r, col):
                            gx = x + bearing + col - self.loc[s]
                            if gx < 0 or gx >= width:
                                raise ValueError("ink outside the text box")
                            grid[r][gx] = 1
            x += adv
        return grid


def load(path):
    with open(path, "rb") as f:
        return Font(f.read())

"""Workbook states built step by step through the module from a seed, with a
model of what each step set. A step is one Python statement (what a user
would type, and what a failing seed prints to rebuild the state) and what
it does to the model; a step the library refuses is kept as refused and
leaves the model as it was. `AVOIDED_STATES` names the states the generator
keeps away from, each with its reason (a workbook without sheets, which its
own test covers; a width past 10 decimal places, which a file reads back
rounded): a step that reaches one of them is taken back (the state is built
again without it)."""
import copy
import datetime
import math
import random
from contextlib import suppress
from decimal import Decimal

import handmade_xlsx
from colour_refs import AUTO, indexed, theme

MAX_ROW, MAX_COLUMN = 1048575, 16383
D, T = datetime.datetime, datetime.time
UTC = datetime.timezone.utc

# What the names of the rebuilding statements stand for.
PRELUDE = ["import datetime, io, math", "from contextlib import suppress", "from decimal import Decimal",
           "import varnox.tabrix as t", "from varnox.kelvash import Color", "from file_states import colour_source, theme_colour",
           "src = t.Workbook(io.BytesIO(colour_source()))", "wb = t.Workbook()"]

CALCULATIONS = ["NONE", "AVERAGE", "COUNT", "COUNT_NUMS", "MAX", "MIN", "SUM", "STD_DEV", "VAR", "CUSTOM"]
ALIGNMENTS = ["GENERAL", "LEFT", "CENTER", "RIGHT", "FILL", "JUSTIFY", "CENTER_ACROSS", "DISTRIBUTED",
              "TOP", "BOTTOM", "JUSTIFIED_LOW", "THAI_DISTRIBUTED"]
# The horizontal alignments a file has no word for: they read back as GENERAL.
UNCARRIED_ALIGNMENTS = {"TOP", "BOTTOM", "JUSTIFIED_LOW", "THAI_DISTRIBUTED"}
# Built-in number formats by what they show of a serial number.
NUMBER_FORMATS = {"number": [1, 2, 3, 4, 9, 10, 11, 12, 13, 37, 38, 39, 40, 48, 49],
                  "date": [14, 15, 16, 17, 22], "time": [18, 19, 20, 21, 45, 46, 47]}
FORMAT_CODES = {"number": ["0.000", "#,##0.0;[Red]-#,##0.0", '"x"0', "0%", "[h]", "\u20ac 0.00"],
                "date": ["yyyy-mm-dd", "d/m/yy h:mm", "[$-409]mmm d"], "time": ["hh:mm:ss", "h:mm AM/PM", "mm:ss.000"]}
CORE_TEXTS = ["title", "subject", "author", "keywords", "comments", "last_saved_by", "revision_number", "category",
              "content_status", "content_type", "language", "version"]
CORE_DATES = ["created_time", "last_saved_time", "last_printed"]
THEME_TYPES = ["BACKGROUND1", "TEXT1", "BACKGROUND2", "TEXT2", "ACCENT1", "ACCENT2", "ACCENT3", "ACCENT4", "ACCENT5",
               "ACCENT6", "HYPERLINK", "FOLLOWED_HYPERLINK", "STYLE_COLOR"]
TINTS = [0.0, 0.0, 0.4, -0.25, 0.39997558519241921, -0.499984740745262, 0.8, 1.0, -1.0]
# The cells of the colour source (a file built by hand, opened as `src`):
# their fonts' and solid fills' palette and automatic colours, and a theme
# colour a file names with a tint.
COLOUR_SOURCE = {"A1": (indexed(12), indexed(10)), "A2": (AUTO, AUTO), "A3": (indexed(64), indexed(40)),
                 "A4": (indexed(3), indexed(63)), "A5": (theme(1, -0.35), theme(9, 0.6))}


def colour_source():
    """The bytes of the colour source: an XLSX file of the cells COLOUR_SOURCE lists."""
    formats = [(font, fill, indexed(64)) for font, fill in COLOUR_SOURCE.values()]
    rows = "".join(f'<row r="{n}"><c r="{name}" s="{n}"/></row>' for n, name in enumerate(COLOUR_SOURCE, 1))
    return handmade_xlsx.packed(handmade_xlsx.parts_of({"Colours": rows}, styles=handmade_xlsx.colour_styles(formats)))


def theme_colour(tabrix, kind, tint):
    """A ThemeColor of the type and tint (its constructor keeps the tint only, so far)."""
    made = tabrix.ThemeColor(kind, tint)
    made.color_type, made.tint = kind, tint
    return made


class Sheet:
    def __init__(self, name):
        self.name, self.visibility = name, "VISIBLE"
        self.cells = {}  # (row, column) -> [value, formula, style fields]
        self.widths, self.heights = {}, {}
        self.hidden_rows, self.hidden_columns = set(), set()
        self.standard_width, self.standard_height = 8.43, 12.75
        self.merges = []  # (first row, first column, last row, last column)
        self.tables = []  # [name, (area), header, totals, [[name, calculation, label, formula]]]

    def cell(self, row, column):
        return self.cells.setdefault((row, column), [None, None, {}])


def own_style(m, s, row, column):
    """The style fields of a cell's own style; a cell without one starts
    from the workbook's default style, which it showed."""
    style = m.sheets[s].cell(row, column)[2]
    if not style:
        style["name"], style["size"] = m.default_font
        style.update(m.default_fields)
    return style


class Book:
    def __init__(self):
        self.date1904 = False
        self.sheets = [Sheet("Sheet1")]
        self.active = 0  # the active sheet's index, kept as set whatever the sheets do but removals
        self.properties = {}  # built-in property -> value
        self.custom = []  # [name, value, type name]
        self.default_font = ("Calibri", 11.0)
        self.default_fields = {}  # the default style's other settings (style fields), beside its font's name and size
        self.palette = None  # the 56 colours as ARGB values, read from the first workbook
        self.theme = None  # the 12 theme colours as ARGB values, read from the first workbook

    def sheet_named(self, name):
        return next((s for s in self.sheets if s.name.lower() == name.lower()), None)


class Step:
    """One statement and what it does to the model (`apply(model, wb)`: it may
    read back from the workbook what the library derives, such as a copy's
    name or a table's column names). A step may carry `refusal(model)`: why
    the library refuses it in the model's state, None when it takes it,
    which the run holds the library to."""

    def __init__(self, code, apply, kind):
        self.code, self.apply, self.kind = code, apply, kind
        self.refused = None  # the error's text, once the library refused it

    def line(self):
        return f"with suppress(RuntimeError): {self.code}  # refused" if self.refused else self.code


# --- what the library derives: read back from the workbook after a step ---

def read_table(table):
    columns = [[c.name, c.totals_calculation.name, c.totals_row_label, c.get_custom_totals_row_formula(False, False) or None]
               for c in table.list_columns]
    return [table.display_name, (table.start_row, table.start_column, table.end_row, table.end_column),
            table.show_header_row, table.show_totals, columns]


def observe_tables(model, wb, index):
    model.sheets[index].tables = [read_table(t) for t in wb.worksheets[index].list_objects]


def observe_cell(model, wb, index, row, column):
    cell = wb.worksheets[index].cells.get(row, column)
    entry = model.sheets[index].cell(row, column)
    entry[0], entry[1] = cell.value, cell.formula


def observe_header_cells(model, wb, index):
    """The header cells of the sheet's tables, which adding, resizing and
    renaming write."""
    for _, (r0, c0, _, c1), header, _, _ in model.sheets[index].tables:
        if header:
            for column in range(c0, c1 + 1):
                observe_cell(model, wb, index, r0, column)


# --- tables follow their cells: the model's rules ---

def dotnet_double(x):
    """A double's text as a cell shows it: the shortest digits that read
    back, fixed from 1E-04 to below 1E+17, else with an exponent."""
    if math.isnan(x):
        return "NaN"
    if math.isinf(x):
        return "Infinity" if x > 0 else "-Infinity"
    sign = "-" if math.copysign(1, x) < 0 else ""
    if x == 0:
        return sign + "0"
    t = Decimal(repr(abs(x))).normalize().as_tuple()
    digits = "".join(map(str, t.digits))
    e = len(digits) + t.exponent - 1
    if e < -4 or e > 16:
        mantissa = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
        return f"{sign}{mantissa}E{'-' if e < 0 else '+'}{abs(e):02d}"
    if e < 0:
        return f"{sign}0.{'0' * (-e - 1)}{digits}"
    whole = digits[:e + 1].ljust(e + 1, "0")
    return sign + whole + ("." + digits[e + 1:] if len(digits) > e + 1 else "")


def shown(value):
    """The text a cell shows of a stored value, which names a column when
    the cell is a header cell."""
    if value is None:
        return ""
    if isinstance(value, bool):
        return "TRUE" if value else "FALSE"
    if isinstance(value, float):
        return dotnet_double(value)
    if isinstance(value, D):
        return f"{value.year:04d}-{value.month:02d}-{value.day:02d} {value:%H:%M:%S}"
    return str(value)


def name_key(name):
    """A column name as names are told apart: regardless of case, char by char."""
    return "".join(c.upper() if len(c.upper()) == 1 else c for c in name)


def free_name(k, text, taken):
    """The name column k takes from a text beside the names taken (their
    keys): the text, or "Column<k+1>" for none; a name taken becomes its
    stem followed by the first free number from 2."""
    stem, name, n = text or "Column", text or f"Column{k + 1}", 2
    while name_key(name) in taken:
        name, n = f"{stem}{n}", n + 1
    return name


def header_at(sheet, row, column):
    """The table whose header row holds the cell, and the column's index; None for none."""
    for table in sheet.tables:
        r0, c0, _, c1 = table[1]
        if table[2] and row == r0 and c0 <= column <= c1:
            return table, column - c0
    return None


def put_header(sheet, row, column, text):
    """A text written into a header cell (the text the cell shows of the
    value written) names its column, unique in its table, and the cell
    keeps the name as text, with no formula; False for a cell of no header row."""
    found = header_at(sheet, row, column)
    if found is None:
        return False
    table, k = found
    columns = table[4]
    name = free_name(k, text, {name_key(c[0]) for i, c in enumerate(columns) if i != k})
    columns[k][0] = name
    entry = sheet.cell(row, column)
    entry[0], entry[1] = name, None
    return True


def shift_refusal(sheet, rows, at, count):
    """Why the library refuses the shift (count < 0: a delete); None when it takes it."""
    limit = MAX_ROW + 1 if rows else MAX_COLUMN + 1
    if count > 0:
        first = max(at, limit - count)
        if any(((r if rows else c) >= first) and (v is not None or f is not None) for (r, c), (v, f, _) in sheet.cells.items()):
            return "a value pushed off the sheet"
        for a in sheet.merges:
            if (a[2] if rows else a[3]) >= max(at, limit - count):
                return "a merged area pushed off the sheet"
        for table in sheet.tables:
            if (table[1][2] if rows else table[1][3]) >= max(at, limit - count):
                return "a table pushed off the sheet"
        return None
    deleted_end = at - count
    for table in sheet.tables:
        r0, _, r1, _ = table[1]
        if rows and table[2] and at <= r0 < deleted_end <= r1:
            return "a table's header row deleted, its other rows kept"
    return None


def shift_tables(sheet, rows, at, count):
    """The tables follow rows or columns inserted (count > 0) or deleted
    (count < 0) at `at`, once the cells have moved: moved, grown (columns
    inserted inside named as emptied header cells are, their header cells
    written), shrunk (the totals row deleted, no totals shown; deleted
    columns gone) or removed when all their rows or columns are deleted."""
    deleted_end = at - min(count, 0)
    kept = []
    for table in sheet.tables:
        r0, c0, r1, c1 = table[1]
        first, last = (r0, r1) if rows else (c0, c1)
        if at > last:
            kept.append(table)
            continue
        if (at <= first) if count > 0 else (deleted_end <= first):
            first, last = first + count, last + count
        elif count > 0:
            last += count
            if not rows:
                columns = table[4]
                for _ in range(count):
                    columns.insert(at - first, [None, "NONE", None, None])
                taken = {name_key(c[0]) for c in columns if c[0] is not None}
                for k, c in enumerate(columns):
                    if c[0] is None:
                        c[0] = free_name(k, None, taken)
                        taken.add(name_key(c[0]))
        elif at <= first and deleted_end > last:
            continue  # nothing of it is left: it goes
        else:
            if rows and table[3] and last < deleted_end:
                table[3] = False
            if not rows:
                del table[4][max(at, first) - first:min(deleted_end, last + 1) - first]
            first, last = (at if at <= first else first), (last + count if last >= deleted_end else at - 1)
        table[1] = (first, c0, last, c1) if rows else (r0, first, r1, last)
        kept.append(table)
        if table[2]:
            r0, c0, _, _ = table[1]
            for k, c in enumerate(table[4]):
                entry = sheet.cell(r0, c0 + k)
                entry[0], entry[1] = c[0], None
    sheet.tables = kept


# Each text put_converted puts, and the text the cell shows of the value it becomes.
CONVERTED = {"1.5": "1.5", " 42 ": "42", "-0": "0", "1e5": "100000", "true": "TRUE", "FALSE": "FALSE", "abc": "abc",
             "": "", "2147483648": "2147483648", "NaN": "NaN", "Infinity": "Infinity"}


# --- the steps ---

class Generator:
    def __init__(self, rng):
        self.rng = rng

    def chance(self, p):
        return self.rng.random() < p

    def pick(self, seq):
        return self.rng.choice(list(seq))

    def row(self):
        return MAX_ROW - self.rng.randrange(3) if self.chance(0.04) else self.rng.randrange(10)

    def column(self):
        return MAX_COLUMN - self.rng.randrange(3) if self.chance(0.04) else self.rng.randrange(6)

    def text(self, longest=40):
        r = self.rng
        kind = r.randrange(12)
        if kind == 0:
            return ""
        if kind == 1:
            return "".join(r.choice("ab_x0041\u00e9\u4e2d\U0001F600 ") for _ in range(r.randrange(1, longest)))
        if kind == 2:
            return "".join(chr(r.choice([1, 9, 10, 13, 27, 0x7f, 0xfffe, 0xffff, 0xd800, 0x41])) for _ in range(r.randrange(1, 5)))
        if kind == 3:
            return "".join(chr(r.choice([9, 10, 13, 0x7f, 0x85, 0x2028, 0x41])) for _ in range(r.randrange(1, 5)))
        if kind == 4:
            return " " * r.randrange(1, 3) + "pad" + "\n" * r.randrange(2)
        if kind == 5:
            return "long " * r.randrange(50, 300)
        return r.choice(["North", "Tea", "x", "=not a formula", "#N/A", "_x0041_", "1.5", "TRUE", "Ünïcødé"])

    def name(self):
        r = self.rng
        if self.chance(0.1):
            return r.choice(["", "a" * 31, "a" * 32, "bad[name]", "Sheet1", "sheet1", "'quoted", "\x01ctl", "_x0041_"])
        return r.choice(["Data", "S", "Über", "Sales 2024", "\u4e2d\u6587", "Tab"]) + str(r.randrange(100))

    def number(self):
        r = self.rng
        return r.choice([0, 1, -1, 2**31 - 1, -2**31, 2**31, 2**53, 2**53 + 1, 2**62, 2**63 - 1, -2**63, r.randrange(-10**6, 10**6),
                         0.0, -0.0, 0.5, 3.0, 1e300, -1e-300, 2.0**53, math.nan, math.inf, -math.inf,
                         r.uniform(-1e6, 1e6), float(2**63), Decimal("1.25"), Decimal("-0.1")])

    def date(self):
        r = self.rng
        if self.chance(0.2):
            return datetime.date(r.randrange(1800, 10000), r.randrange(1, 13), r.randrange(1, 29))
        return D(r.choice([1, 2, 100, 1850, 1899, 1900, 1903, 1904, 2024, 9999]), r.randrange(1, 13), r.randrange(1, 29),
                 r.randrange(24), r.randrange(60), r.randrange(60), r.randrange(1000) * 1000)

    def time(self):
        r = self.rng
        return T(r.randrange(24), r.randrange(60), r.randrange(60), r.randrange(1000) * 1000)

    def value(self, shows):
        """A value for a cell whose number format shows numbers, dates or times."""
        r = self.rng
        if shows == "date":
            return self.date()
        if shows == "time":
            return self.time()
        kind = r.randrange(6)
        return [None, self.text(), self.number(), r.choice([True, False]), self.number(), self.text()][kind]

    def step(self, model):
        """A step for the model's current state; None when the one drawn does not apply."""
        makers = [(self.put_value, 14), (self.put_converted, 1), (self.copy_cell, 1), (self.default_font, 1), (self.palette, 1),
                  (self.put_formula, 5), (self.put_style, 10), (self.size, 6), (self.hide, 4),
                  (self.standard_size, 1), (self.merge, 3), (self.shift, 4), (self.add_sheet, 2), (self.rename, 1),
                  (self.copy_sheet, 1), (self.remove_sheet, 1), (self.move_sheet, 1), (self.visibility, 2),
                  (self.add_table, 3), (self.table_change, 6), (self.header_put, 3), (self.property, 3), (self.custom_property, 3),
                  (self.date_system, 1), (self.copy_colours, 2), (self.theme_change, 1), (self.active_sheet, 3)]
        maker = self.rng.choices([m for m, _ in makers], [w for _, w in makers])[0]
        return maker(model)

    def sheet_index(self, model):
        return self.rng.randrange(len(model.sheets))

    def cell_place(self, model):
        """A sheet and a cell: often one the model already holds."""
        s = self.sheet_index(model)
        held = list(model.sheets[s].cells)
        if held and self.chance(0.4):
            return (s, *self.pick(held))
        return s, self.row(), self.column()

    @staticmethod
    def shows(model, s, row, column):
        style = model.sheets[s].cells.get((row, column), [None, None, {}])[2]
        if "custom" in style:
            return next((k for k, codes in FORMAT_CODES.items() if style["custom"] in codes), "number")
        return next((k for k, ids in NUMBER_FORMATS.items() if style.get("number") in ids), "number")

    def put_value(self, model):
        s, row, column = self.cell_place(model)
        value = self.value(self.shows(model, s, row, column))

        def apply(m, wb):
            if put_header(m.sheets[s], row, column, shown(stored(value))):
                return
            entry = m.sheets[s].cell(row, column)
            entry[0], entry[1] = stored(value), None  # a value takes the formula's place

        return Step(f"wb.worksheets[{s}].cells.get({row}, {column}).put_value({lit(value)})", apply, "value")

    def put_converted(self, model):
        s, row, column = self.cell_place(model)
        text = self.pick(list(CONVERTED))

        def apply(m, wb):
            if put_header(m.sheets[s], row, column, CONVERTED[text]):
                return
            m.sheets[s].cell(row, column)[1] = None
            observe_cell(m, wb, s, row, column)
        return Step(f"wb.worksheets[{s}].cells.get({row}, {column}).put_value({lit(text)}, True)", apply, "value")

    def copy_cell(self, model):
        s, row, column = self.cell_place(model)
        t, from_row, from_column = self.cell_place(model)

        def apply(m, wb):
            source = copy.deepcopy(m.sheets[t].cells.get((from_row, from_column), [None, None, {}]))
            if put_header(m.sheets[s], row, column, shown(source[0])):
                m.sheets[s].cell(row, column)[2] = source[2]
                return
            m.sheets[s].cells[(row, column)] = source
        return Step(f"wb.worksheets[{s}].cells.get({row}, {column}).copy(wb.worksheets[{t}].cells.get({from_row}, {from_column}))",
                    apply, "copy cell")

    def default_font(self, model):
        name = self.pick(["Arial", "Verdana", "\u5b8b\u4f53", "Calibri", "", "a" * 31])
        size = self.pick([8, 11, 14.5, 20, 1, 409.5, 0, 500, math.nan])
        if self.chance(0.5):
            def apply(m, wb):
                m.default_font = (name, float(size))
            return Step(f"wb.default_style.font.name = {lit(name)}; wb.default_style.font.double_size = {lit(float(size))}",
                        apply, "default font")
        # A new style (a copy of the default one) of another font, and maybe bold or filled, set as the default.
        fields = {}
        if self.chance(0.5):
            fields["is_bold"] = self.chance(0.5)
        if self.chance(0.4):
            fields["pattern"], fields["foreground_argb_color"] = "SOLID", self.pick([-256, -16776961, 0x11223344])
        parts = ["style = wb.create_style()", f"style.font.name = {lit(name)}", f"style.font.double_size = {lit(float(size))}"]
        parts += [f"style.font.is_bold = {v}" if k == "is_bold" else f"style.pattern = t.BackgroundType.{v}" if k == "pattern"
                  else f"style.{k} = {lit(v)}" for k, v in fields.items()]

        def apply_style(m, wb):
            m.default_font = (name, float(size))
            m.default_fields.update(fields)
        return Step("; ".join(parts + ["wb.default_style = style"]), apply_style, "default style")

    def palette(self, model):
        argb, index = self.pick([-16777216, -1, 0x00123456, -65536, 0x7F00FF00]), self.rng.randrange(56)

        def apply(m, wb):
            m.palette[index] = argb
        return Step(f"wb.change_palette(Color.from_argb({argb}), {index})", apply, "palette")

    def theme_colour(self):
        """A theme colour's type and tint: now and then one no file names."""
        if self.chance(0.03):
            return self.pick([("STYLE_COLOR", 0.0), ("ACCENT1", 1.5), ("TEXT2", math.nan)])
        return self.pick(THEME_TYPES[:-1]), self.pick(TINTS)

    def theme_change(self, model):
        kind = self.pick(THEME_TYPES) if self.chance(0.1) else self.pick(THEME_TYPES[:-1])
        argb = self.pick([-16777216, -1, 0x00123456, -65536, -13408615, 0x7F00FF00])

        def apply(m, wb):
            m.theme[THEME_TYPES.index(kind)] = argb | -16777216  # a theme colour is opaque
        return Step(f"wb.set_theme_color(t.ThemeColorType.{kind}, Color.from_argb({argb}))", apply, "theme")

    def copy_colours(self, model):
        """The font colour or the fill of a cell of the colour source, given to a cell by a StyleFlag."""
        s, row, column = self.cell_place(model)
        source = self.pick(COLOUR_SOURCE)
        font = self.chance(0.5)
        part = "font_color" if font else "cell_shading"
        code = (f"flag = t.StyleFlag(); flag.{part} = True; "
                f"wb.worksheets[{s}].cells.get({row}, {column}).set_style(src.worksheets[0].cells.get({source!r}).get_style(), flag)")

        def apply(m, wb):
            style = own_style(m, s, row, column)
            font_colour, fill = COLOUR_SOURCE[source]
            if font:
                style["argb_color"] = font_colour
            else:
                style["pattern"], style["foreground_argb_color"] = "SOLID", fill
        return Step(code, apply, "style")

    def put_formula(self, model):
        s, row, column = self.cell_place(model)
        formula = self.pick(["=SUM(A1:B2)", "A1+1", '="x"&"y"', "=1/0", "=", "", "=" + "+1" * self.rng.randrange(1, 400),
                             '="\u00fc\x01"', "=Table1[[#Totals],[Column1]]"])
        target = f"wb.worksheets[{s}].cells.get({row}, {column})"
        if self.chance(0.5):
            def apply(m, wb):
                if header_at(m.sheets[s], row, column) is None:  # a header cell keeps no formula
                    m.sheets[s].cell(row, column)[1] = stored_formula(formula)
            return Step(f"{target}.formula = {lit(formula)}", apply, "formula")
        cached = self.value(self.shows(model, s, row, column))

        def apply_cached(m, wb):
            if put_header(m.sheets[s], row, column, shown(stored(cached))):
                return
            entry = m.sheets[s].cell(row, column)
            entry[0], entry[1] = stored(cached), stored_formula(formula)
        return Step(f"{target}.set_formula({lit(formula)}, {lit(cached)})", apply_cached, "formula")

    def put_style(self, model):
        s, row, column = self.cell_place(model)
        r = self.rng
        shows = self.shows(model, s, row, column)
        value = model.sheets[s].cells.get((row, column), [None])[0]
        if isinstance(value, D):
            shows = "time" if value.year == 1 else "date"
        elif value is not None:
            shows = "number"
        settings = {}
        for _ in range(r.randrange(1, 4)):
            field = r.choice(["name", "size", "double_size", "bold", "italic", "color", "fill", "pattern", "horizontal",
                              "number", "custom", "theme font", "theme fill"])
            if field == "name":
                settings["font.name"] = r.choice(["Arial", "Calibri", "\u5b8b\u4f53", "Font_x0041_", "", "a" * 31, "Tab\tName"]
                                                 if self.chance(0.97) else ["a" * 32, "\x01" * 5])
            elif field == "size":
                settings["font.size"] = r.choice([1, 8, 11, 14, 72, 409, 410, 0, -3, 1000])
            elif field == "double_size":
                settings["font.double_size"] = r.choice([1.0, 10.5, 409.5, 409.55, 409.6, 0.5, math.nan, 12.25])
            elif field in ("bold", "italic"):
                settings[f"font.is_{field}"] = r.choice([True, False])
            elif field == "color":
                settings["font.argb_color"] = r.choice([0, -16777216, -65536, 0x00123456, -1, 0x7FFFFFFF])
            elif field == "fill":
                settings["pattern"] = "SOLID"
                settings["foreground_argb_color"] = r.choice([-256, -16776961, 0x11223344, -1])
            elif field == "pattern":
                settings["pattern"] = r.choice(["NONE", "SOLID"])
            elif field == "theme font":
                settings["font.theme_color"] = self.theme_colour()
            elif field == "theme fill":
                settings["pattern"] = "SOLID"
                settings["foreground_theme_color"] = self.theme_colour()
            elif field == "horizontal":
                settings["horizontal_alignment"] = r.choice(ALIGNMENTS)
            elif field == "number":
                settings["number"] = r.choice(NUMBER_FORMATS[shows] + [0, 0, 164, 200, -1, 1000]
                                              + ([5, 6, 7, 8, 23, 30, 41, 44, 50, 100, 163] if shows == "number" else []))
            else:
                settings["custom"] = r.choice(FORMAT_CODES[shows] if self.chance(0.97) else ["0.0" * 100])
        if shows != "number" and settings.get("number") not in (None, *NUMBER_FORMATS[shows]):
            del settings["number"]  # a date keeps a format that shows it
        cell = f"wb.worksheets[{s}].cells.get({row}, {column})"
        parts = [f"style = {cell}.get_style()"]
        for field, v in settings.items():
            if field in ("pattern", "horizontal_alignment"):
                enum = "BackgroundType" if field == "pattern" else "TextAlignmentType"
                parts.append(f"style.{field} = t.{enum}.{v}")
            elif field.endswith("theme_color"):
                parts.append(f"style.{field} = theme_colour(t, t.ThemeColorType.{v[0]}, {lit(v[1])})")
            else:
                parts.append(f"style.{field} = {lit(v)}")
        parts.append(f"{cell}.set_style(style)")

        def apply(m, wb):
            style = own_style(m, s, row, column)
            for field, v in settings.items():
                key = field.split(".")[-1]
                if key in ("size", "double_size"):
                    style["size"] = float(v)
                elif key.endswith("theme_color"):  # the colour a theme colour names, in the colour's place
                    style["foreground_argb_color" if key.startswith("foreground") else "argb_color"] = \
                        theme(THEME_TYPES.index(v[0]), v[1])
                else:
                    style[key] = v
        return Step("; ".join(parts), apply, "style")

    def size(self, model):
        s, r = self.sheet_index(model), self.rng
        cells = f"wb.worksheets[{s}].cells"
        if self.chance(0.5):
            column = self.column()
            width = r.choice([0.0, 1.0, 8.43, 20.5, 100.25, 254.0, 254.29, 255.0, 255.5, -1.0, math.nan,
                              round(r.uniform(0, 254), 2), r.uniform(0, 250),
                              0.1, 0.5, 0.75, 0.99, round(r.uniform(0, 1), 3)])  # under one character: twelfths of one

            def apply(m, wb):
                m.sheets[s].widths[column] = width
            return Step(f"{cells}.set_column_width({column}, {lit(width)})", apply, "width")
        row = self.row()
        height = r.choice([0.0, 1.0, 12.75, 30.0, 409.5, 410.0, -1.0, math.nan, round(r.uniform(0, 409), 2), r.uniform(0, 409)])

        def apply_height(m, wb):
            m.sheets[s].heights[row] = height
        return Step(f"{cells}.set_row_height({row}, {lit(height)})", apply_height, "height")

    def hide(self, model):
        s, r = self.sheet_index(model), self.rng
        rows = self.chance(0.5)
        index = self.row() if rows else self.column()
        what = "row" if rows else "column"
        cells = f"wb.worksheets[{s}].cells"
        if self.chance(0.7):
            def apply(m, wb):
                (m.sheets[s].hidden_rows if rows else m.sheets[s].hidden_columns).add(index)
            return Step(f"{cells}.hide_{what}({index})", apply, "hide")
        size = r.choice([12.75, 20.0, 0.0]) if rows else r.choice([8.43, 15.0, 0.0, 0.5])

        def apply_unhide(m, wb):
            sheet = m.sheets[s]
            (sheet.hidden_rows if rows else sheet.hidden_columns).discard(index)
            (sheet.heights if rows else sheet.widths)[index] = size
        return Step(f"{cells}.unhide_{what}({index}, {lit(size)})", apply_unhide, "hide")

    def standard_size(self, model):
        s, r = self.sheet_index(model), self.rng
        if self.chance(0.5):
            value = r.choice([0.0, 5.0, 8.43, 20.0, 254.0, 255.0, math.nan, -1.0, 0.5, 0.25])
            field = "standard_width"
        else:
            value = r.choice([0.0, 9.0, 12.75, 30.0, 409.5, math.nan, -1.0])
            field = "standard_height"

        def apply(m, wb):
            setattr(m.sheets[s], field, value)
        return Step(f"wb.worksheets[{s}].cells.{field} = {lit(value)}", apply, "standard size")

    def merge(self, model):
        s, r = self.sheet_index(model), self.rng
        cells = f"wb.worksheets[{s}].cells"
        merges = model.sheets[s].merges
        if merges and self.chance(0.3):
            area = self.pick(merges)

            def apply_un(m, wb):
                sheet = m.sheets[s]
                sheet.merges = [a for a in sheet.merges if not overlaps(a, (area[0], area[1], area[0], area[1]))]
            return Step(f"{cells}.un_merge({area[0]}, {area[1]}, 1, 1)", apply_un, "merge")
        row, column = self.row(), self.column()
        rows, columns = r.randrange(1, 4), r.randrange(1, 4)

        def apply(m, wb):
            if rows > 1 or columns > 1:
                m.sheets[s].merges.append((row, column, row + rows - 1, column + columns - 1))
        return Step(f"{cells}.merge({row}, {column}, {rows}, {columns})", apply, "merge")

    def shift(self, model):
        s, r = self.sheet_index(model), self.rng
        rows = self.chance(0.5)
        at = r.choice([0, 1, 2, 5]) if self.chance(0.9) else (MAX_ROW if rows else MAX_COLUMN)
        if model.sheets[s].tables and self.chance(0.5):  # at a table's edges, inside it or just after it
            r0, c0, r1, c1 = self.pick(model.sheets[s].tables)[1]
            first, last = (r0, r1) if rows else (c0, c1)
            at = max(0, self.pick([first - 1, first, first + 1, last, last + 1]))
        count = r.randrange(1, 4)
        insert = self.chance(0.5)
        what = "rows" if rows else "columns"
        verb = "insert" if insert else "delete"
        extra = ", True" if not insert and not rows else ""

        def refusal(m):
            return shift_refusal(m.sheets[s], rows, at, count if insert else -count)

        def apply(m, wb):
            if refusal(m) is None:  # else the library should have refused it, and the model says so
                shift_sheet(m.sheets[s], rows, at, count if insert else -count)
                shift_tables(m.sheets[s], rows, at, count if insert else -count)
        step = Step(f"wb.worksheets[{s}].cells.{verb}_{what}({at}, {count}{extra})", apply, "shift")
        step.shift = (s, rows, at, count if insert else -count)
        step.refusal = refusal
        return step

    def add_sheet(self, model):
        name = self.name()

        def apply(m, wb):
            m.sheets.append(Sheet(name))
        return Step(f"wb.worksheets.add({lit(name)})", apply, "add sheet")

    def rename(self, model):
        s, name = self.sheet_index(model), self.name()

        def apply(m, wb):
            m.sheets[s].name = name
        return Step(f"wb.worksheets[{s}].name = {lit(name)}", apply, "rename")

    def copy_sheet(self, model):
        s = self.sheet_index(model)
        if self.chance(0.5):
            def apply(m, wb):
                copy_of = copy.deepcopy(m.sheets[s])
                m.sheets.append(copy_of)
                copy_of.name = wb.worksheets[len(m.sheets) - 1].name
                copy_of.visibility = wb.worksheets[len(m.sheets) - 1].visibility_type.name
                observe_tables(m, wb, len(m.sheets) - 1)
            return Step(f"wb.worksheets.add_copy({s})", apply, "copy sheet")
        target = self.sheet_index(model)

        def apply_into(m, wb):
            name = m.sheets[target].name
            m.sheets[target] = copy.deepcopy(m.sheets[s])
            m.sheets[target].name = name
            m.sheets[target].visibility = wb.worksheets[target].visibility_type.name
            observe_tables(m, wb, target)
        return Step(f"wb.worksheets[{target}].copy(wb.worksheets[{s}])", apply_into, "copy sheet")

    def remove_sheet(self, model):
        s = self.sheet_index(model)

        def apply(m, wb):
            del m.sheets[s]
            # the same sheet stays active; a removed active last sheet gives its place to the one before it
            if m.active > s or (m.active == s and m.active >= len(m.sheets) and m.sheets):
                m.active -= 1
        if self.chance(0.5):
            return Step(f"wb.worksheets.remove_by_index({s})", apply, "remove sheet")
        return Step(f"wb.worksheets.remove_at({lit(model.sheets[s].name)})", apply, "remove sheet")

    def move_sheet(self, model):
        s, to = self.sheet_index(model), self.sheet_index(model)

        def apply(m, wb):
            m.sheets.insert(to, m.sheets.pop(s))
        return Step(f"wb.worksheets[{s}].move_to({to})", apply, "move sheet")

    def visibility(self, model):
        s = self.sheet_index(model)
        if self.chance(0.3):
            shown = self.chance(0.5)

            def apply_flag(m, wb):
                sheet = m.sheets[s]
                if shown:
                    sheet.visibility = "VISIBLE"
                elif sheet.visibility == "VISIBLE":
                    sheet.visibility = "HIDDEN"
            return Step(f"wb.worksheets[{s}].is_visible = {shown}", apply_flag, "visibility")
        kind = self.pick(["VISIBLE", "HIDDEN", "VERY_HIDDEN"])

        def apply(m, wb):
            m.sheets[s].visibility = kind
        return Step(f"wb.worksheets[{s}].visibility_type = t.VisibilityType.{kind}", apply, "visibility")

    def add_table(self, model):
        s, r = self.sheet_index(model), self.rng
        row, column = r.randrange(8), r.randrange(5)
        rows = r.randrange(0, 5)
        columns = r.randrange(0, 4)
        header = self.chance(0.8)

        def apply(m, wb):
            observe_tables(m, wb, s)
            observe_header_cells(m, wb, s)
        return Step(f"wb.worksheets[{s}].list_objects.add({row}, {column}, {row + rows}, {column + columns}, {header})",
                    apply, "table")

    def table_change(self, model):
        tables = [(s, k) for s, sheet in enumerate(model.sheets) for k in range(len(sheet.tables))]
        if not tables:
            return self.add_table(model)
        s, k = self.pick(tables)
        name, (r0, c0, r1, c1), header, totals, columns = model.sheets[s].tables[k]
        r = self.rng
        table = f"wb.worksheets[{s}].list_objects[{k}]"
        j = r.randrange(len(columns))
        column = f"{table}.list_columns[{j}]"
        kind = r.randrange(12)

        def observe(m, wb):
            observe_tables(m, wb, s)
            observe_header_cells(m, wb, s)
        if kind == 10:  # the roads by which a totals cell gets both a label and a formula
            formula, offset = f"SUBTOTAL(109,[{columns[j][0]}])", r1 - r0 + (0 if totals else 1)
            code = self.pick([
                f"{column}.totals_row_label = 'Total'; {column}.set_custom_totals_row_formula({lit(formula)}, False, False); "
                f"{column}.totals_calculation = t.tables.TotalsCalculation.CUSTOM",
                f"{table}.show_totals = True; {table}.put_cell_formula({offset}, {j}, {lit('=' + formula)}, True); "
                f"{table}.put_cell_value({offset}, {j}, 'Total', True)",
                f"{column}.totals_row_label = 'Total'; {column}.totals_calculation = t.tables.TotalsCalculation.SUM; "
                f"{column}.set_custom_totals_row_formula({lit(formula)}, False, False); "
                f"{column}.totals_calculation = t.tables.TotalsCalculation.CUSTOM"])

            def observe_totals(m, wb):
                observe(m, wb)
                observe_cell(m, wb, s, r0 + offset, c0 + j)
            return Step(code, observe_totals, "table")
        if kind == 11:  # a table whose header row would meet its totals row (refused), by way of its totals row
            code = f"{table}.resize({r0}, {c0}, {r0}, {c1}, True)" if totals else f"{table}.show_totals = True"
        elif kind == 0:
            code = f"{table}.show_totals = {self.chance(0.7)}"
        elif kind == 1:
            code = f"{column}.totals_calculation = t.tables.TotalsCalculation.{self.pick(CALCULATIONS)}"
        elif kind == 2:
            code = f"{column}.totals_row_label = {lit(self.pick(['Total', '', 'Σ', 'x' * 300, None]))}"
        elif kind == 3:
            code = f"{column}.set_custom_totals_row_formula({lit(self.pick(['SUBTOTAL(109,[' + columns[j][0] + '])', 'SUM(A1:A2)', '=1', '']))}, False, False)"
        elif kind == 4 and totals:
            offset = r1 - r0
            if self.chance(0.5):
                code = f"{table}.put_cell_value({offset}, {j}, {lit(self.pick(['Total', 'Sum', 7]))}, True)"
            else:
                code = f"{table}.put_cell_formula({offset}, {j}, {lit(self.pick(['=SUBTOTAL(109,[' + columns[j][0] + '])', '=1+1']))}, True)"

            def observe_cell_too(m, wb):
                observe(m, wb)
                observe_cell(m, wb, s, r0 + offset, c0 + j)
            return Step(code, observe_cell_too, "table")
        elif kind == 5:
            nr0, nc0 = r0 + r.randrange(-1, 2), c0 + r.randrange(-1, 2)
            code = f"{table}.resize({max(nr0, 0)}, {max(nc0, 0)}, {r1 + r.randrange(-2, 3)}, {c1 + r.randrange(-1, 2)}, {self.chance(0.8)})"
        elif kind == 6:
            code = f"{table}.display_name = {lit(self.pick(['Sales', 'Table1', 'T' + str(r.randrange(9)), 'bad name', '']))}"
        elif kind == 7:
            new_name = self.pick(["Amount", "Region", columns[j][0], "Ünï", "", "a\x01b", "[x]", "\U0001F600" * 3])
            code = f"{column}.name = {lit(new_name)}"
        elif kind == 8 and self.chance(0.3):
            code = f"{table}.convert_to_range()"
        elif kind == 8 and self.chance(0.5):
            code = f"{table}.show_header_row = {self.chance(0.5)}"
        elif kind == 8:
            code = f"wb.worksheets[{s}].cells.get({r0}, {c0 + j}).put_value({lit(self.pick(['Renamed', '', 'x' * 300, 'a[b]#', '_x0041_']))}); {table}.update_column_name()"

            def observe_header(m, wb):
                observe(m, wb)
                observe_cell(m, wb, s, r0, c0 + j)
            return Step(code, observe_header, "table")
        else:
            offset_row, value = r.randrange(0, r1 - r0 + 1), self.value("number")
            code = f"{table}.put_cell_value({offset_row}, {j}, {lit(value)})"

            def apply_value(m, wb):
                observe(m, wb)
                observe_cell(m, wb, s, r0 + offset_row, c0 + j)
            return Step(code, apply_value, "table")
        return Step(code, observe, "table")

    def header_put(self, model):
        """A value put into a header cell of a table: it names the column."""
        headers = [(s, t) for s, sheet in enumerate(model.sheets) for t in sheet.tables if t[2]]
        if not headers:
            return self.add_table(model)
        s, (_, (r0, c0, _, c1), _, _, columns) = self.pick(headers)
        j = self.rng.randrange(c1 - c0 + 1)
        other = self.pick(columns)[0]
        value = self.pick([self.text(12), self.number(), self.pick([True, False]), None, "", other, other.upper(), other.lower(),
                           columns[j][0], self.date()])
        cell = f"wb.worksheets[{s}].cells.get({r0}, {c0 + j})"
        code = self.pick([f"{cell}.put_value({lit(value)})", f"{cell}.value = {lit(value)}"])

        def apply(m, wb):
            put_header(m.sheets[s], r0, c0 + j, shown(stored(value)))
        return Step(code, apply, "table")

    def property(self, model):
        r = self.rng
        if self.chance(0.7):
            name = self.pick(CORE_TEXTS)
            value = self.text(60) if self.chance(0.8) else self.pick(["", " ", "\t\n", "\r\n"])
        else:
            name = self.pick(CORE_DATES)
            value = D(r.choice([1, 1600, r.randrange(1601, 9999), 9999]), r.randrange(1, 13), r.randrange(1, 29),
                      r.randrange(24), r.randrange(60), r.randrange(60), r.choice([0, 0, 999999]),
                      tzinfo=UTC if self.chance(0.5) else None)

        def apply(m, wb):
            m.properties[name] = value
        return Step(f"wb.built_in_document_properties.{name} = {lit(value)}", apply, "property")

    def custom_property(self, model):
        r = self.rng
        name = self.pick(["Client", "client", "Units", "Ratio", "Due", "Ok", "Ünï", ""] if self.chance(0.97) else ["\x01"])
        value = self.pick([self.text(30), r.randrange(-2**31, 2**31), 2**31, r.uniform(-1e9, 1e9), math.nan, True, False,
                           D(2024, 2, 29, 12, 0, 1), D(2026, 3, 1, 9, 30, 15, tzinfo=UTC), None, math.inf, 1e308, -0.0,
                           D(1, 1, 2), D(1600, 12, 31, 23, 59, 59), D(9999, 12, 31, 23, 59, 59)])

        def apply(m, wb):
            made = wb.custom_document_properties.get(name)
            entry = [made.name, made.value, made.type.name]
            for i, (n, _, _) in enumerate(m.custom):
                if n.lower() == name.lower():
                    m.custom[i] = entry
                    break
            else:
                m.custom.append(entry)
        return Step(f"wb.custom_document_properties.add({lit(name)}, {lit(value)})", apply, "custom property")

    def active_sheet(self, model):
        """The active sheet set by its index (now and then one of no sheet, which the save refuses) or by its
        name (in capitals too; now and then one of no sheet, which is refused)."""
        if self.chance(0.6):
            index = self.sheet_index(model) if self.chance(0.9) else self.pick([len(model.sheets), -1, 2**31 - 1])

            def apply(m, wb):
                m.active = index
            return Step(f"wb.worksheets.active_sheet_index = {index}", apply, "active sheet")
        s = self.sheet_index(model)
        name = model.sheets[s].name
        if all(ord(c) < 128 for c in name) and self.chance(0.3):  # ASCII only (str.isascii, 3.7)
            name = name.upper()
        if self.chance(0.1):
            name = "Nowhere"

        def refusal(m):
            return None if m.sheet_named(name) is not None else "no sheet has the name"

        def apply_name(m, wb):
            m.active = m.sheets.index(m.sheet_named(name))
        step = Step(f"wb.worksheets.active_sheet_name = {lit(name)}", apply_name, "active sheet")
        step.refusal = refusal
        return step

    def date_system(self, model):
        on = self.chance(0.6)

        def apply(m, wb):
            m.date1904 = on
        return Step(f"wb.settings.date1904 = {on}", apply, "date system")


def lit(value):
    """The Python literal of a value in a rebuilding statement."""
    if isinstance(value, float) and not math.isfinite(value):
        return "math.nan" if math.isnan(value) else "math.inf" if value > 0 else "-math.inf"
    return repr(value)


def stored(value):
    """A value as a cell keeps it: a date as a DateTime, a time of day as a
    DateTime of the first day of year 1."""
    if isinstance(value, T):
        return D(1, 1, 1, value.hour, value.minute, value.second, value.microsecond)
    if isinstance(value, datetime.date) and not isinstance(value, D):
        return D(value.year, value.month, value.day)
    return value


def stored_formula(formula):
    return None if not formula else formula if formula.startswith("=") else "=" + formula


def overlaps(a, b):
    return a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]


def shift_sheet(sheet, rows, at, count):
    """Rows or columns inserted (count > 0) or deleted (count < 0) at `at`:
    what lies from there on moves, what lies in the deleted ones goes, and so
    does what an insert pushes past the sheet's end (the library refuses an
    insert that would push a value, a formula or a merged area there)."""
    deleted_end = at - min(count, 0)
    limit = MAX_ROW if rows else MAX_COLUMN

    def moved(index):
        return index if index < at else None if index < deleted_end or index + count > limit else index + count

    cells = {}
    for (r, c), entry in sheet.cells.items():
        place = (moved(r), c) if rows else (r, moved(c))
        if None not in place:
            cells[place] = entry
    sheet.cells = cells
    sizes = sheet.heights if rows else sheet.widths
    kept = {moved(i): v for i, v in sizes.items() if moved(i) is not None}
    sizes.clear()
    sizes.update(kept)
    hidden = sheet.hidden_rows if rows else sheet.hidden_columns
    kept_hidden = {moved(i) for i in hidden} - {None}
    hidden.clear()
    hidden.update(kept_hidden)

    def first(i):
        return i if i < at else i + count if count > 0 or i >= deleted_end else at

    def last(i):
        return i if i < at else i + count if count > 0 or i >= deleted_end else at - 1

    merges = []
    for r0, c0, r1, c1 in sheet.merges:
        a = (first(r0), c0, last(r1), c1) if rows else (r0, first(c0), r1, last(c1))
        if a[0] <= a[2] and a[1] <= a[3] and (a[0] < a[2] or a[1] < a[3]):
            merges.append(a)
    sheet.merges = merges


# --- the states the generator keeps away from ---

# Each: a short reason, when it is looked for, and a predicate. A "step"
# state is looked for as each step is taken, over (model before, step, model
# after), and the step is taken back; a "state" one over the model of the
# state saved, and the step that led into it for good is taken back, so that
# states on the way may pass through it.
AVOIDED_STATES = [
    ("a workbook whose only sheet is removed is refused at the save (a test of its own covers it), and the "
     "generator would have no sheet to go on with", "step", lambda b, s, a: not a.sheets),
    ("a width reads back to 10 decimal places (the file's width adds a padding that a double cannot always "
     "take off exactly)", "state",
     lambda m: any(w != round(w, 10) for sheet in m.sheets for w in (*sheet.widths.values(), sheet.standard_width))),
]


def avoided_step(before, step, after):
    """The reason the step is avoided for; None for none."""
    return next((reason for reason, on, hits in AVOIDED_STATES if on == "step" and hits(before, step, after)), None)


def avoided_state(model):
    """The first avoided state the model is in, (reason, predicate); None for none."""
    return next(((reason, hits) for reason, on, hits in AVOIDED_STATES if on == "state" and hits(model)), None)


def seed_steps(seed):
    """How many steps a seed takes, and its generator."""
    rng = random.Random(seed)
    return rng.randrange(4, 30), Generator(rng)


def rebuild_text(steps):
    return "\n".join(PRELUDE + [s.line() for s in steps])


__all__ = ["Book", "Step", "AVOIDED_STATES", "avoided_step", "avoided_state", "seed_steps", "rebuild_text", "UNCARRIED_ALIGNMENTS",
           "NUMBER_FORMATS", "FORMAT_CODES", "THEME_TYPES", "colour_source", "theme_colour", "suppress"]

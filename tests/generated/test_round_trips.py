"""What is set is what is read back, over the whole surface: one table,
generated from the API description, of every settable property, every
`set_X(v)` method paired with a reader of its kind and every constructor
parameter that a property of its class reports. Each row sets values of its
kind at their edges and reads each back through its reader, compared by the
kind's own rule: scalars exactly (a float's sign too), arrays by length and
elements in order, however they were given (list, tuple, array wrapper),
objects by .NET identity (`==` asks .NET), a derived object read back as the
declared class. The reference library's documented rules stand in the table
as named exceptions, each with its reason.

Instances: a constructor without arguments, else an object of a populated
workbook reached through readable properties and collection items (so that
the library's own behaviours act), else a new object of the reference
host's factory.
"""
import datetime
import io
import math
import uuid
from typing import Callable, Optional

import pytest
from generated_support import description

import pairing  # noqa: E402 (tools/bindgen, on the path generated_support sets)
from dataclass_compat import dataclass  # noqa: E402 (the same)


# ---------------------------------------------------------------------------
# Named exceptions: the reference library's documented rules, each for the
# rows of its members (type name below Varnox.Tabrix, writer). `values`
# (surface, kind) gives the values to set where the member takes fewer than
# its kind; `read` (value, object, row) the value read back; `agree` (given, got)
# compares where the read-back is another object; `args` (surface) gives the
# other arguments of a constructor.

@dataclass
class Rule:
    reason: str
    members: tuple
    values: Optional[Callable] = None
    read: Optional[Callable] = None
    agree: Optional[Callable] = None
    args: Optional[Callable] = None


RULES = {}


def rule(name, reason, *members, **how):
    RULES[name] = Rule(reason, members, **how)


def formula(text, *_):
    return None if not text else text if text.startswith("=") else "=" + text


def whole_pixels(width, *_):
    """A width set in inches or pixels, as the store keeps it: whole pixels
    (rounded half to even, within 32 bits), none for no pixels or fewer."""
    if isinstance(width, int):
        pixels = width
    else:
        scaled = width * 96
        pixels = 2 ** 31 - 1 if scaled >= 2 ** 31 else -2 ** 31 if scaled < -2 ** 31 else round(scaled)
    if pixels <= 0:
        return 0 if isinstance(width, int) else 0.0
    return pixels if isinstance(width, int) else pixels / 96


def a_style(surface, _):
    style = surface.tabrix.Style()
    style.custom = "0.00\U0001F600"
    return [style]


def signed(surface, _):
    signatures = surface.tabrix.digitalsignatures
    collection = signatures.DigitalSignatureCollection()
    collection.add(signatures.DigitalSignature(b"\x01", "signed", datetime.datetime(2020, 1, 2)))
    return [collection]


def saved_workbook(surface):
    stream = io.BytesIO()
    surface.tabrix.Workbook().save(stream, surface.tabrix.SaveFormat.XLSX)
    path = surface.tmp_path / "metadata.xlsx"
    path.write_bytes(stream.getvalue())
    return {"file_name": str(path), "stream": io.BytesIO(stream.getvalue())}


rule("a formula gains its '='", "the text of a formula is read back with the '=' it starts with; an empty one "
     "clears the formula", ("Cell", "formula"), ("Cell", "formula_local"), read=formula)
def filled_block(value, r, _):
    """The rows of a range whose cells were each given the value, but for a
    table's header cell, which holds its column's name: the value's text
    ("Column<n>" for none), the first free number from 2 appended where a
    column filled before has that name. A cell shows the samples (texts,
    integers, -0.5, booleans, None) as Python writes them, the booleans aside."""
    text = "" if value is None else ("TRUE" if value else "FALSE") if isinstance(value, bool) else str(value)
    rows = []
    for i in range(r.row_count):
        row, taken = [], set()
        for j in range(r.column_count):
            table = r.get(i, j).get_table()
            if table is None or not table.show_header_row or table.start_row != r.first_row + i:
                row.append(value)
                continue
            k = r.first_column + j - table.start_column
            name, n = text or f"Column{k + 1}", 2
            while name.lower() in taken:
                name, n = f"{text or 'Column'}{n}", n + 1
            taken.add(name.lower())
            row.append(name)
        rows.append(row)
    return rows


rule("Range.value reads back a block", "a value set on a range fills each of its cells, a table's header cell "
     "taking its column's name from it; the range reads back the rows of its cells", ("Range", "value"),
     read=filled_block)
rule("a width in inches is rounded", "a standard width set in inches or pixels is kept in whole pixels (under 12 "
     "pixels, twelfths of a character), and no pixels or fewer are no width", ("Cells", "standard_width_inch"), ("Cells", "standard_width_pixels"),
     read=whole_pixels)
rule("sizes are not negative", "a row height (at most 409.5 points), a column width (at most 255 characters) and "
     "a standard size are finite and not negative",
     ("Row", "height"), ("Column", "width"), ("Range", "row_height"), ("Range", "column_width"),
     ("Cells", "standard_width"), ("Cells", "standard_height"), ("Cells", "standard_height_inch"),
     ("Cells", "standard_height_pixels"),
     values=lambda surface, kind: [255, 0] if kind.name == "int32" else [255.0, 0.0, 12.75])
rule("margins are finite centimetres", "a page margin is a finite width of zero or more, kept in centimetres: "
     "one set in inches reads back through them",
     *[("PageSetup", f"{side}_margin{unit}") for side in ("footer", "header", "left", "right", "top", "bottom")
       for unit in ("", "_inch")],
     values=lambda surface, kind: [255.0, 0.0, 12.75],
     read=lambda value, _, trip: value * 2.54 / 2.54 if trip.writer.endswith("_inch") else value)
rule("names are checked", "a sheet, table, table column or defined name is a valid name of its sort, never empty",
     ("Worksheet", "name"), ("Name", "text"), ("Tables.ListColumn", "name"), ("Tables.ListObject", "display_name"),
     values=lambda surface, kind: ["Costs", "Units_2"])
rule("the active sheet is one of the sheets", "the active sheet's name is the name of one of the workbook's sheets, "
     "which setting it makes active", ("WorksheetCollection", "active_sheet_name"),
     values=lambda surface, kind: ["Second", "Sheet1"])
rule("cell references lie in the sheet", "a cell, an area or a row and column named by a reference exists on the "
     "sheet", ("CellWatch", "cell_name"), ("CellWatch", "row"), ("CellWatch", "column"), ("AutoFilter", "range"),
     ("Charts.Series", "values"), ("Charts.SeriesCollection", "category_data"),
     values=lambda surface, kind: [16383, 0] if kind.name == "int32" else ["XFD1048576", "B2"])
rule("an encoding is a name .NET knows", "an encoding name is checked when it is set",
     ("AbstractTextLoadOptions", "encoding"), ("TxtSaveOptions", "encoding"),
     values=lambda surface, kind: ["utf-16", "us-ascii", None])
rule("a separator is not empty", "a text file's separator is one or more characters",
     ("TxtLoadOptions", "separator_string"), ("TxtSaveOptions", "separator_string"),
     values=lambda surface, kind: ["a\U0001F600\x00b", ";"])
rule("a style is handed out as a copy", "the style of a cell, row or column reads back as a new style with the "
     "settings of the one set; None is refused", ("Cell", "set_style"), ("Row", "set_style"), ("Column", "set_style"),
     values=a_style, agree=lambda given, got: got != given and got.custom == given.custom)
rule("a theme colour is kept by value", "a style or font keeps the type and tint of the theme colour set, and "
     "reads back a new ThemeColor of them (None for none)", ("Style", "foreground_theme_color"),
     ("Style", "background_theme_color"), ("Font", "theme_color"),
     agree=lambda given, got: (given is None and got is None) or (
         got is not None and given is not None and got != given
         and (got.color_type, got.tint) == (given.color_type, given.tint)))
rule("a workbook keeps its own signatures", "setting a signature collection gives the workbook's own collection "
     "its signatures; None is refused", ("Workbook", "set_digital_signature"),
     values=signed, agree=lambda given, got: got != given and list(got) == list(given))
rule("metadata is read from a workbook file", "workbook metadata is made from an XLSX file",
     ("Metadata.WorkbookMetadata", "options"), args=saved_workbook)


# ---------------------------------------------------------------------------
# The table.

@dataclass
class Trip:
    """One row: `writer` stores a value of `kind` that `reader` reads back.
    `route`: 'property', 'static property', 'method pair' (a setter method
    and a reader method or property) or 'constructor' (`writer` is the
    keyword of the constructor overload `ctor`)."""
    type_name: str
    route: str
    writer: str
    reader: str
    kind: object
    reader_is_method: bool = False
    ctor: object = None
    rule: Optional[str] = None

    @property
    def member(self):
        """(type name below Varnox.Tabrix, writer): how a rule names the row."""
        return self.type_name.replace("Varnox.Tabrix.", ""), self.writer

    @property
    def id(self):
        return f"{self.member[0]}.{self.writer}>{self.reader}"


def trips(api):
    out = []
    for t in api.types:
        if t.is_enum:
            continue
        for p in t.props:
            if p.writable:
                out.append(Trip(t.full_name, "static property" if p.static else "property", p.py_name, p.py_name,
                                p.kind))
        for pair in pairing.method_pairs(t):
            reader = pair.getter.py_name if pair.getter else pair.prop.py_name
            out.append(Trip(t.full_name, "method pair", pair.setter.py_name, reader, pair.setter.params[0].kind,
                            reader_is_method=pair.getter is not None))
        for keeps in pairing.ctor_keeps(t):
            for param, prop in zip(keeps.ctor.params, keeps.props):
                if prop is not None:
                    out.append(Trip(t.full_name, "constructor", param.name, prop.py_name, param.kind,
                                    ctor=keeps.ctor))
    ruled = {}
    for name, r in RULES.items():
        for member in r.members:
            ruled[member] = name
    for trip in out:
        trip.rule = ruled.get(trip.member)
    return out


TABLE = trips(description())


def by_class():
    classes = {}
    for trip in TABLE:
        classes.setdefault(trip.type_name, []).append(trip)
    return [pytest.param(name, rows, id=name.replace("Varnox.Tabrix.", "")) for name, rows in classes.items()]


def test_every_named_exception_holds_for_rows_of_the_table():
    rows = {trip.member for trip in TABLE}
    for name, r in RULES.items():
        assert r.members and set(r.members) <= rows, name


def test_the_table_holds_the_pairs_seen_losing_their_value():
    pairs = {(*trip.member, trip.reader) for trip in TABLE
             if trip.route in ("method pair", "constructor")}
    assert {("Cell", "set_characters", "get_characters"),
            ("IndividualFontConfigs", "set_font_sources", "get_font_sources"),
            ("Pivot.PivotTableFormat", "set_style", "get_style"), ("Tables.ListColumn", "set_data_style", "get_data_style"),
            ("Tables.TableStyleElement", "set_element_style", "get_element_style"), ("FindOptions", "set_range", "get_range"),
            ("HtmlLoadOptions", "load_format", "load_format"),
            ("ThreadInterruptMonitor", "terminate_without_exception", "terminate_without_exception"),
            ("ThemeColor", "tint", "tint"), ("StreamProviderOptions", "default_path", "default_path"),
            ("FileFontSource", "file_path", "file_path"), ("MemoryFontSource", "font_data", "font_data"),
            ("FolderFontSource", "folder_path", "folder_path"),
            ("FolderFontSource", "scan_subfolders", "scan_sub_folders")} <= pairs
    assert {field for (t, field, _) in pairs if t.endswith("DateTimeGroupItem")} == \
        {"type", "year", "month", "day", "hour", "minute", "second"}
    assert len({t for (t, w, _) in pairs if w in ("save_format", "load_format")} - {"HtmlLoadOptions"}) >= 12
    # arguments named otherwise than the property they set
    assert {("ThemeColor", "type", "color_type"),
            ("StreamProviderOptions", "loading_type", "resource_loading_type"),
            ("LoadFilter", "opts", "load_data_filter_options"), ("XmlLoadOptions", "type", "load_format"),
            ("OdsLoadOptions", "type", "load_format"), ("Workbook", "file_format_type", "file_format")} <= pairs


# Arguments named otherwise than the property they set, given by position as
# a script writes them, each a member other than its kind's first (which an
# unset property reads too).
NAMED_OTHERWISE = [
    ("ThemeColor", lambda t: t.ThemeColor(t.ThemeColorType.ACCENT3, -0.25), "color_type",
     lambda t: t.ThemeColorType.ACCENT3),
    ("DateTimeGroupItem", lambda t: t.DateTimeGroupItem(t.DateTimeGroupingType.MONTH, 2024, 2, 29, 0, 0, 0),
     "date_time_grouping_type", lambda t: t.DateTimeGroupingType.MONTH),
    ("StreamProviderOptions", lambda t: t.StreamProviderOptions(t.ResourceLoadingType.SKIP, "images"),
     "resource_loading_type", lambda t: t.ResourceLoadingType.SKIP),
    ("LoadFilter", lambda t: t.LoadFilter(t.LoadDataFilterOptions.CELL_STRING | t.LoadDataFilterOptions.CELL_BOOL),
     "load_data_filter_options", lambda t: t.LoadDataFilterOptions.CELL_STRING | t.LoadDataFilterOptions.CELL_BOOL),
    ("XmlLoadOptions", lambda t: t.XmlLoadOptions(t.LoadFormat.XLSX), "load_format", lambda t: t.LoadFormat.XLSX),
    ("OdsLoadOptions", lambda t: t.OdsLoadOptions(t.LoadFormat.ODS), "load_format", lambda t: t.LoadFormat.ODS),
]


@pytest.mark.parametrize("make, reader, expected", [pytest.param(*case[1:], id=case[0]) for case in NAMED_OTHERWISE])
def test_an_argument_named_otherwise_reads_back_through_the_property_it_sets(tabrix, make, reader, expected):
    obj = make(tabrix)
    assert getattr(obj, reader) == expected(tabrix)


# ---------------------------------------------------------------------------
# Values of each kind, and how each reads back.

INTEGERS = {"int16": 16, "int32": 32, "int64": 64}
DOUBLES = [1.7976931348623157e308, -5e-324, -0.0, 0.1]
FLOATS = [3.4028234663852886e38, -1.401298464324817e-45, -0.0, 0.15625]  # float32 values, exactly


class Surface:
    """The Python types of the description, new objects of its classes and
    the values of its kinds."""

    def __init__(self, tabrix, wrap, api, tmp_path):
        self.tabrix, self.wrap, self.api, self.tmp_path = tabrix, wrap, api, tmp_path
        self.kelvash = pytest.importorskip("varnox.kelvash")

    def python_type(self, t):
        module = self.tabrix
        for part in t.module.split(".")[2:]:
            module = getattr(module, part)
        return getattr(module, t.name)

    def concrete(self, t):
        """`t`, or its first concrete descendant, or None."""
        if not t.abstract:
            return t
        for d in self.api.types:
            c = self.concrete(d) if d.base is t else None
            if c is not None:
                return c
        return None

    def derived(self, t):
        return next((d for d in self.api.types if d.base is t and not d.abstract), None)

    def new(self, t):
        """A fresh object of the class: its constructor without arguments,
        else the factory's."""
        c = self.concrete(t) or t
        if not c.abstract and any(not o.params for o in c.ctors):
            return self.python_type(c)()
        return self.wrap(self.python_type(c), c.full_name)

    def values(self, kind):
        """The values a row of the kind sets, in order; each differs from the
        one before it."""
        if kind.category == "array":
            items = [v for v in self.values(kind.element) if v is not None][:2]
            return [list(items), tuple(items[:1]), ArrayWrapperOf(list(items)), [], items[-1:], None]
        if kind.category == "type":
            return self.typed(kind.type)
        n = kind.name
        if n == "bool":
            return [True, False]
        if n in INTEGERS:
            bits = INTEGERS[n]
            return [-2 ** (bits - 1), 2 ** (bits - 1) - 1]
        if n == "uint8":
            return [255, 0]
        if n == "double":
            return list(DOUBLES)
        if n == "float32":
            return list(FLOATS)
        if n == "char":
            return ["\uffff", "\x00", "é"]
        if n == "str":
            return ["a\U0001F600\x00b", "", None]
        if n == "bytes":
            return [b"\x00\xffab", b"", None]
        if n == "object":
            return ["o\U0001F600\x00", 2 ** 31 - 1, -2 ** 63, -0.5, True, None]
        if n == "DateTime":
            return [datetime.datetime(1, 1, 1), datetime.datetime(9999, 12, 31, 23, 59, 59, 999999)]
        if n == "Guid":
            return [uuid.UUID(int=2 ** 128 - 1), uuid.UUID(int=0x0123456789ABCDEF_FEDCBA9876543210)]
        if n == "Color":
            return [self.kelvash.Color.from_argb(0x80102030), self.kelvash.Color.from_argb(0xFFFFFFFF)]
        if n == "Stream":
            return [io.BytesIO(b"ab"), None]
        raise NotImplementedError(f"no values of kind {n}")

    def typed(self, t):
        cls = self.python_type(t)
        if t.kind == "enum":
            members = list(cls)
            return [members[-1], members[len(members) // 2]] if len(members) > 2 else members[::-1]
        if t.kind == "flags":
            bits = [m for m in cls if m.value]
            return [bits[-1], bits[0] | bits[-1]] if len(bits) > 1 else bits
        if t.kind == "struct":  # its integer properties hold values of their own
            value = self.wrap(cls, t.full_name)
            for i, p in enumerate(p for p in t.props if p.writable and p.kind.name == "int32"):
                setattr(value, p.py_name, 3 + i)
            return [value]
        if t.kind == "interface":
            return [self.wrap(cls, t.full_name), None]
        values = [self.new(t)]
        d = self.derived(t)
        if d is not None:
            values.append(self.new(d))  # read back as the declared class
        return values + [None]


@dataclass
class ArrayWrapperOf:
    """An array wrapper of these items: the array a list set reads back as,
    set again."""
    items: list


def same(kind, given, got, surface):
    """Whether `got` is what the reader of the kind gives for `given`."""
    if given is None:
        return got is None
    if kind.category == "array":
        wrapper = surface.api.array_of(kind.element).wrapper_name
        if type(got).__name__ != wrapper or len(got) != len(given):
            return False
        views = (list(got), got[:], [got[i] for i in range(len(got))], got[::-1][::-1])
        return wrapper in str(got) and all(
            len(v) == len(given) and all(same(kind.element, g, x, surface) for g, x in zip(given, v)) for v in views)
    if kind.category == "type" and kind.type.kind in ("class", "interface"):
        return isinstance(got, surface.python_type(kind.type)) and got == given
    if kind.name == "Stream":
        return got is given
    if isinstance(given, float):
        return type(got) is float and got == given and math.copysign(1, got) == math.copysign(1, given)
    if kind.name == "object":
        return type(got) is type(given) and got == given
    return got == given


# ---------------------------------------------------------------------------
# Instances.

def populated_workbook(tabrix):
    """A workbook with a bit of everything the library models, and the
    objects reached through methods only."""
    wb = tabrix.Workbook()
    wb.worksheets.add("Second")  # so that the first can be hidden
    sheet = wb.worksheets[0]
    cells = sheet.cells
    for r, row in enumerate([["Region", "Sales", "Day"], ["north", 3, 1.5], ["south", 4, 2.5], ["east", 5, 3.5]]):
        for c, value in enumerate(row):
            cells.get(r, c).put_value(value)
    sheet.charts.add(tabrix.charts.ChartType.COLUMN, "A1:B4", True, 6, 0, 16, 6)
    sheet.list_objects.add("A1", "C4", True)
    sheet.pivot_tables.add("=Sheet1!A1:C4", "H3", "Pivot")
    sheet.comments.add("A1")
    sheet.hyperlinks.add("A2", 1, 1, "https://example.com")
    sheet.validations.add(tabrix.CellArea.create_cell_area(0, 0, 1, 1))
    sheet.conditional_formattings.add()
    wb.worksheets.names.add("Total")
    sheet.sparkline_groups.add(tabrix.charts.SparklineType.LINE, "A2:B4", False,
                               tabrix.CellArea.create_cell_area(1, 4, 3, 4))
    sheet.shapes.add_text_box(1, 0, 1, 0, 50, 100)
    sheet.horizontal_page_breaks.add(2)
    return {"workbook": wb, "row": cells.rows[0], "column": cells.columns.get(0)}


PATHS = {}  # .NET type name: (seed, step...) from a populated workbook; found once per process


def follow(seeds, path):
    obj = seeds[path[0]]
    for step in path[1:]:
        obj = obj[step] if isinstance(step, int) else getattr(obj, step)
    return obj


def find_paths(surface):
    """The shortest path from a seed to an object of each class reached
    through readable object properties and the first items of collections;
    a class is explored at the first object met."""
    seeds = populated_workbook(surface.tabrix)
    by_type = {surface.python_type(t): t for t in surface.api.types if t.kind in ("class", "struct")}
    for name in seeds:
        queue = [(seeds[name], (name,))]
        while queue:
            obj, path = queue.pop(0)
            t = by_type.get(type(obj))
            if t is None or t.full_name in PATHS:
                continue
            PATHS[t.full_name] = path
            for owner in pairing.lineage(t):
                for p in owner.props:
                    if p.readable and not p.static and p.kind.category == "type" and \
                            p.kind.type.kind in ("class", "struct"):
                        try:
                            queue.append((getattr(obj, p.py_name), path + (p.py_name,)))
                        except Exception:  # a read the library refuses in this state
                            pass
                if owner.element is not None:
                    for i in range(3):
                        try:
                            queue.append((obj[i], path + (i,)))
                        except IndexError:
                            break


def instance(surface, t):
    """An object of the class to set on, and what keeps it alive."""
    c = surface.concrete(t) or t
    if not c.abstract and any(not o.params for o in c.ctors):
        return surface.python_type(c)(), None
    if not PATHS:
        find_paths(surface)
    if t.full_name in PATHS:
        seeds = populated_workbook(surface.tabrix)
        return follow(seeds, PATHS[t.full_name]), seeds
    return surface.wrap(surface.python_type(c), c.full_name), None


# ---------------------------------------------------------------------------
# The test.

@pytest.fixture
def surface(tabrix, wrap, api, tmp_path):
    return Surface(tabrix, wrap, api, tmp_path)


def read(obj, trip):
    got = getattr(obj, trip.reader)
    return got() if trip.reader_is_method else got


def write(obj, trip, value):
    if trip.route == "static property":
        getattr(obj, "set_" + trip.writer)(value)
    elif trip.route == "method pair":
        getattr(obj, trip.writer)(value)
    else:
        setattr(obj, trip.writer, value)


def run_row(surface, trip, make):
    """The mismatches of one row: (value, what was read back or raised), as text."""
    r = RULES.get(trip.rule) or Rule("", ())
    values = r.values(surface, trip.kind) if r.values else surface.values(trip.kind)
    wrong = []
    for value in values:
        obj = None
        if trip.route == "constructor":
            def set_and_read(v):
                nonlocal obj
                cls, args = make(trip, r)
                obj = cls(**{**args, trip.writer: v})
                return read(obj, trip)
        else:
            def set_and_read(v):
                nonlocal obj
                obj = make(trip, r)
                write(obj, trip, v)
                return read(obj, trip)
        try:
            # an array wrapper: the array its items read back as, set as a list
            setting = set_and_read(value.items) if isinstance(value, ArrayWrapperOf) else value
            got = set_and_read(setting)
        except Exception as e:  # noqa: BLE001 (reported with the row)
            wrong.append((repr(value), f"{type(e).__name__}: {e}"))
            continue
        expected = value.items if isinstance(value, ArrayWrapperOf) else setting
        if r.read:
            expected = r.read(expected, obj, trip)
        if not (r.agree(expected, got) if r.agree else same(trip.kind, expected, got, surface)):
            wrong.append((repr(value), repr(got)))
    return wrong


class Subject:
    """What a class's rows set on: the class itself for static properties,
    an instance made on first need (with what keeps it alive) for the
    others; the static values found are put back afterwards."""

    def __init__(self, surface, t, rows):
        self.surface, self.t = surface, t
        self.cls = surface.python_type(t)
        self.obj = self.keep = None
        self.statics = {trip.reader: getattr(self.cls, trip.reader) for trip in rows
                        if trip.route == "static property"}

    def __call__(self, trip, r):
        if trip.route == "static property":
            return self.cls
        if trip.route == "constructor":  # the class, and samples of the other arguments
            args = {p.name: self.surface.values(p.kind)[0] for p in trip.ctor.params}
            if r.args:
                args.update({k: v for k, v in r.args(self.surface).items() if k in args})
            return self.cls, args
        if self.obj is None:
            self.obj, self.keep = instance(self.surface, self.t)
        return self.obj

    def close(self):
        for name, value in self.statics.items():
            getattr(self.cls, "set_" + name)(value)
        self.obj = self.keep = None


@pytest.mark.parametrize("type_name, rows", by_class())
def test_what_is_set_is_read_back(surface, api, type_name, rows):
    subject = Subject(surface, api.type(type_name), rows)
    try:
        failures = {}
        for trip in rows:
            wrong = run_row(surface, trip, subject)
            if wrong:
                failures[trip.id] = wrong
    finally:
        subject.close()
    assert not failures, "\n".join(f"{k}: {v}" for k, v in failures.items())

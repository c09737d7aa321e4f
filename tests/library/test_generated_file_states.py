"""Workbook states generated from seeds (file_states.py) through every member
the file layer writes: each state is saved as XLSX, checked by the Open XML
validator, opened through the module and compared with the model of what
was set (as far as the file carries it), opened by openpyxl, and saved and
opened once more, reading back the same. A refused step leaves the state as
it was. A failing seed prints the statements that rebuild its state.
VARNOX_FILE_STATE_SEEDS sets how many seeds run (30 by default) and
VARNOX_FILE_STATE_FIRST the first of them."""
import copy
import datetime
import io
import math
import os
import warnings
from decimal import Decimal

import openpyxl
import pytest
from openpyxl.utils import get_column_letter

Color = pytest.importorskip("varnox.kelvash").Color
from file_states import FORMAT_CODES, NUMBER_FORMATS, UNCARRIED_ALIGNMENTS, Book, rebuild_text, seed_steps, avoided_state, avoided_step, suppress
from file_states import THEME_TYPES, colour_source, theme_colour
from colour_refs import shown
from openpyxl_compat import sheet_tables

SEEDS = int(os.environ.get("VARNOX_FILE_STATE_SEEDS", "30"))
FIRST = int(os.environ.get("VARNOX_FILE_STATE_FIRST", "0"))
OLD = b"the old file, which a refused save leaves as it was\n"
STYLE_FIELDS = ["name", "size", "is_bold", "is_italic", "argb_color", "pattern", "foreground_argb_color",
                "horizontal_alignment", "number", "custom", "font_theme", "fill_theme"]
# The fields of a style's font, which a file carries of the default style.
FONT_FIELDS = {"name", "size", "is_bold", "is_italic", "argb_color", "font_theme"}


# --- what the module reads ---

def signed(argb):
    """An ARGB value as the Int32 a colour is set from."""
    return argb - (1 << 32) if argb >= 1 << 31 else argb


def value_key(value):
    """A value as compared: a float's sign, NaN and the kind of number count."""
    if isinstance(value, float):
        return ("float", "nan" if math.isnan(value) else repr(value))
    if isinstance(value, (bool, int, str, Decimal)):
        return (type(value).__name__, value)
    if isinstance(value, datetime.datetime):
        return ("datetime", value.isoformat())
    return None if value is None else (type(value).__name__, repr(value))


def theme_of(theme_color):
    return None if theme_color is None else (int(theme_color.color_type), theme_color.tint)


def style_key(style):
    font = style.font
    return (font.name, font.double_size, font.is_bold, font.is_italic, font.argb_color, style.pattern.name,
            style.foreground_argb_color, style.horizontal_alignment.name, style.number, style.custom,
            theme_of(font.theme_color), theme_of(style.foreground_theme_color))


def theme_colours(wb, tabrix):
    return [signed(wb.get_theme_color(getattr(tabrix.ThemeColorType, t)).to_argb()) for t in THEME_TYPES[:-1]]


def read_sheet(sheet, probe, default_style):
    cells = sheet.cells
    read = {}
    for cell in cells:
        value, formula, style = cell.value, cell.formula, style_key(cell.get_style())
        if value is not None or formula is not None or not same(style, default_style):
            read[(cell.row, cell.column)] = (cell.type.name, value_key(value), formula, style)
    columns, rows = probe
    tables = [[t.display_name, (t.start_row, t.start_column, t.end_row, t.end_column), t.show_header_row, t.show_totals,
               [(c.name, c.totals_calculation.name, c.totals_row_label, c.get_custom_totals_row_formula(False, False) or None)
                for c in t.list_columns]] for t in sheet.list_objects]
    return {"name": sheet.name, "visibility": sheet.visibility_type.name,
            "standard sizes": (cells.standard_width, cells.standard_height), "cells": read,
            "widths": {c: cells.get_column_width(c) for c in columns},
            "hidden columns": sorted(c for c in columns if cells.is_column_hidden(c)),
            "heights": {r: cells.get_row_height(r) for r in rows},
            "hidden rows": sorted(r for r in rows if cells.is_row_hidden(r)),
            "merged areas": sorted((a.start_row, a.start_column, a.end_row, a.end_column) for a in cells.get_merged_areas()),
            "tables": tables}


def probes(model):
    """The columns and rows of each sheet of the model whose sizes and flags are read."""
    return [(sorted({0, 1} | set(s.widths) | s.hidden_columns), sorted({0, 1} | set(s.heights) | s.hidden_rows))
            for s in model.sheets]


def read_book(wb, model, default_style, tabrix):
    custom = [(p.name, value_key(p.value), p.type.name) for p in wb.custom_document_properties]
    built_in = wb.built_in_document_properties
    sheets, probe = list(wb.worksheets), probes(model)
    font = wb.default_style.font
    return {"date1904": wb.settings.date1904, "properties": {n: getattr(built_in, n) for n in model.properties},
            "active": (wb.worksheets.active_sheet_index, wb.worksheets.active_sheet_name),
            "default font": (font.name, font.double_size), "default style": style_key(wb.default_style),
            "palette": [signed(c.to_argb()) for c in wb.colors], "theme": theme_colours(wb, tabrix),
            "custom properties": custom,
            "sheets": [read_sheet(s, probe[i] if i < len(probe) else ([0], [0]), default_style) for i, s in enumerate(sheets)]}


# --- what the model says the module reads, in memory and from a file ---

def type_of(value):
    if value is None:
        return "IS_NULL"
    if isinstance(value, bool):
        return "IS_BOOL"
    if isinstance(value, str):
        return "IS_STRING"
    if isinstance(value, datetime.datetime):
        return "IS_DATE_TIME"
    return "IS_NUMERIC"


def carried_value(value):
    """A cell's value as a file carries it: NaN and the infinities as #NUM!,
    numbers as doubles (whole ones read back as integers, -0.0 a float)."""
    if isinstance(value, (float, int, Decimal)) and not isinstance(value, bool):
        number = float(value)
        if not math.isfinite(number):
            return "IS_ERROR", "#NUM!"
        if number == int(number) and -2.0**63 <= number < 2.0**63 and not (number == 0 and math.copysign(1, number) < 0):
            return "IS_NUMERIC", int(number)
        return "IS_NUMERIC", number
    return type_of(value), value


def default_of(model, base, carried):
    """The style a cell without one of its own shows: the workbook's default
    style (a new workbook's, `base`, with what was set on it); of a file, its
    font only."""
    s = dict(zip(STYLE_FIELDS, base))
    s["name"], s["size"] = model.default_font
    s.update({k: v for k, v in model.default_fields.items() if not carried or k in FONT_FIELDS})
    return tuple(s[f] for f in STYLE_FIELDS)


def style_of(fields, default, value, carried, colours):
    s = dict(zip(STYLE_FIELDS, default))
    s.update({k: v for k, v in fields.items()})
    if "size" in fields:
        s["size"] = float(fields["size"])
    if carried:
        if s["horizontal_alignment"] in UNCARRIED_ALIGNMENTS:
            s["horizontal_alignment"] = "GENERAL"
        if s["custom"] is not None:
            s["number"] = 0  # the format code wins
        if s["pattern"] != "SOLID":
            s["pattern"], s["foreground_argb_color"] = "NONE", default[6]
        elif "foreground_argb_color" not in fields:
            s["foreground_argb_color"] = -1  # a solid fill without a colour of its own is white
        if isinstance(value, datetime.datetime) and s["number"] == 0 and s["custom"] is None:
            s["number"] = 21 if value.year == 1 else 22  # the built-in time or date-time format
    # A colour a theme or palette names shows what the workbook's theme and
    # palette give it; a theme colour reads back its type and tint too.
    for field, theme_field in (("argb_color", "font_theme"), ("foreground_argb_color", "fill_theme")):
        if isinstance(s[field], tuple):
            kind, index, tint = s[field]
            s[theme_field] = (index, tint) if kind == "theme" else None
            s[field] = signed(shown(s[field], *colours) or 0)
    return tuple(s[f] for f in STYLE_FIELDS)


def expected_sheet(sheet, probe, base, default, carried, colours):
    cells = {}
    for place, (value, formula, fields) in sheet.cells.items():
        # A cell's own style holds what the default style held when it was made.
        style = style_of(fields, base if fields else default, value, carried, colours)
        if carried:
            kind, value = carried_value(value)
        else:
            kind = type_of(value)
        if value is not None or formula is not None or not same(style, default):
            cells[place] = (kind, value_key(value), formula, style)
    columns, rows = probe
    return {"name": sheet.name, "visibility": sheet.visibility,
            "standard sizes": (sheet.standard_width, sheet.standard_height), "cells": cells,
            "widths": {c: sheet.widths.get(c, sheet.standard_width) for c in columns},
            "hidden columns": sorted(c for c in columns if c in sheet.hidden_columns),
            "heights": {r: sheet.heights.get(r, sheet.standard_height) for r in rows},
            "hidden rows": sorted(r for r in rows if r in sheet.hidden_rows),
            "merged areas": sorted(sheet.merges),
            "tables": [[name, area, header, totals, [tuple(c) for c in columns]]
                       for name, area, header, totals, columns in sheet.tables]}


def names_active(model):
    """Whether the model's active index names one of its sheets."""
    return 0 <= model.active < len(model.sheets)


def file_active(model):
    """The sheet a file of the model opens on: the active sheet, or where it is hidden the next visible
    sheet, else the last visible one before it."""
    shown = [s.visibility == "VISIBLE" for s in model.sheets]
    after = (i for i in range(model.active, len(shown)) if shown[i])
    return next(after, next((i for i in range(model.active - 1, -1, -1) if shown[i]), model.active))


def expected_active(model, carried):
    """The active sheet's index and name: as set in memory (no name for an index of no sheet), the
    sheet the file opens on once saved."""
    index = file_active(model) if carried else model.active
    return index, model.sheets[index].name if 0 <= index < len(model.sheets) else None


def expected_book(model, base, carried):
    custom = [(n, value_key(v), t) for n, v, t in model.custom]
    properties = dict(model.properties)
    palette = model.palette
    if carried:  # dates to the second; palette colours opaque
        properties = {n: v.replace(microsecond=0) if isinstance(v, datetime.datetime) else v for n, v in properties.items()}
        palette = [signed(c & 0xFFFFFFFF | 0xFF000000) for c in palette]
    colours = ([c & 0xFFFFFFFF for c in model.theme], [c & 0xFFFFFFFF for c in palette])
    return {"date1904": model.date1904, "properties": properties, "custom properties": custom,
            "active": expected_active(model, carried),
            "default font": model.default_font, "default style": default_of(model, base, carried), "palette": palette,
            "theme": model.theme,
            "sheets": [expected_sheet(s, p, base, default_of(model, base, carried), carried, colours)
                       for s, p in zip(model.sheets, probes(model))]}


def differences(expected, read, path="", found=None):
    """The places where two readings differ, each with both sides."""
    found = [] if found is None else found
    if isinstance(expected, dict) and isinstance(read, dict):
        for key in sorted(set(expected) | set(read), key=repr):
            if key not in read or key not in expected:
                found.append(f"{path}[{key!r}]: expected {expected.get(key, '<none>')!r}, read {read.get(key, '<none>')!r}")
            else:
                differences(expected[key], read[key], f"{path}[{key!r}]", found)
    elif isinstance(expected, list) and isinstance(read, list) and len(expected) == len(read):
        for i, (e, r) in enumerate(zip(expected, read)):
            differences(e, r, f"{path}[{i}]", found)
    elif not same(expected, read):
        found.append(f"{path}: expected {expected!r}, read {read!r}")
    return found


def same(a, b):
    """Equal, NaN equal to NaN."""
    if isinstance(a, float) and isinstance(b, float):
        return a == b or (math.isnan(a) and math.isnan(b))
    if isinstance(a, (tuple, list)) and isinstance(b, (tuple, list)):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    return a == b


# --- what another reader finds in the file ---

STATES = {"VISIBLE": "visible", "HIDDEN": "hidden", "VERY_HIDDEN": "veryHidden"}
# The number formats both readers take for numbers (openpyxl reads the
# built-in 27 to 36 and 50 to 58, and [h], as dates or durations).
OPENPYXL_NUMBERS = {0, *NUMBER_FORMATS["number"]}
OPENPYXL_CODES = {None, *FORMAT_CODES["number"]} - {"[h]"}


# Widths in characters above this take the file's last padding at half scale.
BAND = 255 - 2 * 5 / 7


def file_width(width):
    """A column's width in characters as a file carries it (what openpyxl
    reads): under one character its pixels over 7 (it is twelfths of a
    character), else the width and 5/7 of padding."""
    if width <= 0:
        return 0.0
    if width < 1:
        return width * 12 / 7
    return width + 5 / 7 if width <= BAND else BAND + 5 / 7 + (width - BAND) / 2


def plain(text):
    """Text that reaches openpyxl as it is (no file escape)."""
    return "_x" not in text and all(ch in "\t\n" or " " <= ch < "\x7f" or "\xa0" <= ch < "\ud800" for ch in text)


def seen(text):
    """A text as compared with what openpyxl reads: plain text, or None."""
    return text if isinstance(text, str) and plain(text) else None


def openpyxl_tables(their):
    """The tables openpyxl reads of a sheet: name, area, header row, column
    names and the texts of the header cells, as the model's are compared."""
    tables = []
    for t in sheet_tables(their).values():
        first, last = t.ref.split(":")
        row, columns = their[first].row, range(their[first].column, their[last].column + 1)
        header = t.headerRowCount != 0
        cells = [seen(their._cells[(row, c)].value) if (row, c) in their._cells else None for c in columns] if header else None
        tables.append((seen(t.displayName), t.ref, header, [seen(c.name) for c in t.tableColumns], cells))
    return tables


def model_tables(sheet):
    """The model's tables of a sheet in the form of openpyxl_tables: a
    header row's cells hold the column names (but under a merged area's
    first cell, where openpyxl keeps no value)."""
    def ref(r0, c0, r1, c1):
        return f"{get_column_letter(c0 + 1)}{r0 + 1}:{get_column_letter(c1 + 1)}{r1 + 1}"

    def merged(r, c):
        return any(a[0] <= r <= a[2] and a[1] <= c <= a[3] and (r, c) != a[:2] for a in sheet.merges)
    return [(seen(name), ref(*area), header, [seen(c[0]) for c in columns],
             [None if merged(area[0], area[1] + k) else seen(c[0]) for k, c in enumerate(columns)] if header else None)
            for name, area, header, _, columns in sheet.tables]


def openpyxl_differences(model, theirs):
    """Where openpyxl reads other than the model says: the sheet the file
    opens on and the selected tab (none of a file that opens on its first
    sheet), the sheets' names and states, merged areas, hidden rows and columns and the widths set
    on columns (to nine decimal places), the cells whose value or formula
    both readers take alike (plain text, integers, truth values, errors,
    formulas), and the tables with their header cells."""
    expected, read = [], []
    for sheet, their in zip(model.sheets, theirs.worksheets):
        cells = {}
        for (r, c), (value, formula, style) in sheet.cells.items():
            kind, value = carried_value(value)
            if style.get("number", 0) not in OPENPYXL_NUMBERS or style.get("custom") not in OPENPYXL_CODES:
                continue  # a format openpyxl takes for a date or a duration
            if any(a[0] <= r <= a[2] and a[1] <= c <= a[3] and (r, c) != a[:2] for a in sheet.merges):
                continue  # openpyxl keeps no value under a merged area's first cell
            if formula is not None and plain(formula):
                cells[(r, c)] = formula
            elif formula is None and (kind == "IS_ERROR" or isinstance(value, (bool, int))
                                      or isinstance(value, str) and value and plain(value)):
                cells[(r, c)] = value
        expected.append({"name": sheet.name if plain(sheet.name) else their.title, "state": STATES[sheet.visibility],
                         "merged": sorted(sheet.merges), "hidden rows": sorted(sheet.hidden_rows),
                         "hidden columns": sorted(sheet.hidden_columns),
                         "widths": {c: round(file_width(w), 9) for c, w in sheet.widths.items()}, "cells": cells,
                         "tables": model_tables(sheet)})
        theirs_cells = their._cells  # openpyxl's cells by (row, column), without making the ones between
        their_widths = {i - 1: d.width for d in their.column_dimensions.values() for i in range(d.min, d.max + 1)}
        read.append({"name": their.title, "state": their.sheet_state,
                     "merged": sorted((m.min_row - 1, m.min_col - 1, m.max_row - 1, m.max_col - 1)
                                      for m in their.merged_cells.ranges),
                     "hidden rows": sorted(r - 1 for r, d in their.row_dimensions.items() if d.hidden),
                     "hidden columns": sorted(i - 1 for d in their.column_dimensions.values() if d.hidden
                                              for i in range(d.min, d.max + 1)),
                     "widths": {c: None if their_widths.get(c) is None else round(their_widths[c], 9) for c in sheet.widths},
                     "cells": {place: theirs_cells[(place[0] + 1, place[1] + 1)].value
                               if (place[0] + 1, place[1] + 1) in theirs_cells else None for place in cells},
                     "tables": openpyxl_tables(their)})
    if len(model.sheets) != len(theirs.worksheets):
        return [f"openpyxl reads {len(theirs.worksheets)} sheets, not {len(model.sheets)}"]
    active = file_active(model)
    their_active = None if theirs.active is None else theirs.worksheets.index(theirs.active)
    selected = [i for i, their in enumerate(theirs.worksheets) if their.sheet_view.tabSelected]
    return differences({"active": active, "selected": [active] if active else [], "sheets": expected},
                       {"active": their_active, "selected": selected, "sheets": read})


# --- building a state ---

SOURCES = {}


def colour_workbook(tabrix):
    """The colour source the steps take palette and automatic colours from, opened once."""
    if "src" not in SOURCES:
        SOURCES["src"] = tabrix.Workbook(io.BytesIO(colour_source()))
    return SOURCES["src"]

REFUSALS = (RuntimeError, TypeError, ValueError, OverflowError)


class Failure(AssertionError):
    pass


class State:
    """A workbook built from a seed's steps, with its model."""

    def __init__(self, tabrix, seed):
        self.tabrix, self.seed = tabrix, seed
        self.default = style_key(tabrix.Workbook().create_style())
        self.steps, self.taken_back = [], []
        count, generator = seed_steps(seed)
        self.fresh()
        for _ in range(3 * count):
            if len(self.steps) >= count:
                break
            step = generator.step(self.model)
            if step is not None and self.take(step) and avoided_step(self.before, step, self.model):
                self.taken_back.append(avoided_step(self.before, step, self.model))
                self.steps.pop()
                self.replay()
        self.settle()

    def fresh(self):
        self.model, self.wb = Book(), self.tabrix.Workbook()
        self.model.palette = [signed(c.to_argb()) for c in self.wb.colors]
        self.model.theme = theme_colours(self.wb, self.tabrix)
        self.names = {"t": self.tabrix, "wb": self.wb, "datetime": datetime, "math": math, "Decimal": Decimal,
                      "suppress": suppress, "Color": Color, "src": colour_workbook(self.tabrix), "theme_colour": theme_colour}

    def fail(self, what, problems=()):
        shown = "\n".join(p if len(p) < 800 else p[:800] + " ..." for p in list(problems)[:12])
        raise Failure(f"seed {self.seed}: {what}\n{shown}\n--- statements that rebuild the state ---\n"
                      f"{rebuild_text(self.steps)}\nwb.save('book.xlsx')")

    def read(self, wb=None, carried=False):
        return read_book(wb or self.wb, self.model, default_of(self.model, self.default, carried), self.tabrix)

    def check_memory(self, what):
        problems = differences(expected_book(self.model, self.default, False), self.read())
        if problems:
            self.fail(what, problems)

    def take(self, step):
        """Runs the step and keeps it; False when the library refused it
        (which must leave the state as it was)."""
        self.before = copy.deepcopy(self.model)
        step.refused = None
        self.steps.append(step)
        try:
            exec(step.code, self.names)
        except IndexError:  # a sheet or table that a step taken back made is gone: the step goes too
            self.steps.pop()
            self.check_memory(f"the step `{step.code}` of a sheet or table that is gone changed the state")
            return False
        except REFUSALS as error:
            step.refused = f"{type(error).__name__}: {error}"
            self.check_memory(f"the refused step `{step.code}` ({step.refused}) changed the state")
            if getattr(step, "refusal", None) and step.refusal(self.before) is None:
                self.fail(f"the step `{step.code}` was refused ({step.refused}), which the model takes")
            return False
        reason = step.refusal(self.before) if getattr(step, "refusal", None) else None
        if reason:
            self.fail(f"the step `{step.code}` was taken, which the model refuses ({reason})")
        step.apply(self.model, self.wb)
        self.check_memory(f"after `{step.code}` the workbook holds other than what was set")
        return True

    def replay(self, until=None):
        """The state built again from its steps (those before `until`); the
        index of the step from which on `until`'s predicate holds for good."""
        steps, self.steps = self.steps, []
        self.fresh()
        holds_from = None
        for index, step in enumerate(steps):
            self.take(step)
            if until is not None:
                holds_from = (index if holds_from is None else holds_from) if until(self.model) else None
        return holds_from

    def settle(self):
        """Takes back the steps that led into a state fault for good."""
        fault = avoided_state(self.model)
        while fault is not None:
            reason, hits = fault
            index = self.replay(hits)
            self.taken_back.append(reason)
            del self.steps[index]
            self.replay()
            fault = avoided_state(self.model)


def save(state, path):
    """Saves the state's workbook; the error when the file layer refuses it (the old file kept)."""
    path.write_bytes(OLD)
    try:
        state.wb.save(str(path))
    except RuntimeError as error:
        if not str(error).startswith("Proxy error(System.NotSupportedException): "):
            state.fail(f"the save failed: {error}")
        if path.read_bytes() != OLD:
            state.fail(f"the refused save ({error}) changed the old file")
        return str(error)
    return None


def check_seed(tabrix, seed, tmp_path, schema_errors):
    state = State(tabrix, seed)
    state.check_memory("the workbook does not hold what was set")
    path = tmp_path / "book.xlsx"
    refused = save(state, path)
    if not names_active(state.model):
        active = ("Proxy error(System.NotSupportedException): The workbook cannot be saved: its active sheet index "
                  f"{state.model.active} names none of its {len(state.model.sheets)} worksheets.")
        if refused != active:
            state.fail(f"the save of an active sheet index of no sheet was not refused as such: {refused}")
        return refused
    if refused and "active sheet" in refused:
        state.fail(f"the save of an active sheet index of a sheet was refused: {refused}")
    if refused:
        return refused
    if not any(s.visibility == "VISIBLE" for s in state.model.sheets):
        state.fail("the workbook has no visible sheet")
    errors = schema_errors(path)
    if errors:
        state.fail("the validator rejects the file", errors)
    try:
        opened = tabrix.Workbook(str(path))
    except RuntimeError as error:
        state.fail(f"the module cannot open the file: {error}")
    first = state.read(opened, carried=True)
    problems = differences(expected_book(state.model, state.default, True), first)
    if problems:
        state.fail("the file reads back other than what was set", problems)
    try:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            theirs = openpyxl.load_workbook(path)
    except Exception as error:  # noqa: BLE001 (whatever openpyxl raises is the finding)
        state.fail(f"openpyxl cannot open the file: {type(error).__name__}: {error}")
    problems = openpyxl_differences(state.model, theirs)
    if problems:
        state.fail("openpyxl reads the file other than what was set", problems)
    again = tmp_path / "again.xlsx"
    opened.save(str(again))
    problems = differences(first, state.read(tabrix.Workbook(str(again)), carried=True))
    if problems:
        state.fail("a second round trip changes the workbook", problems)
    return "saved"


@pytest.mark.parametrize("seed", range(FIRST, FIRST + SEEDS))
def test_a_generated_state_saves_validly_and_reads_back_as_set(tabrix, tmp_path, schema_errors, seed):
    check_seed(tabrix, seed, tmp_path, schema_errors)

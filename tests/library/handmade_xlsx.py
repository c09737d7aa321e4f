"""XLSX packages built by hand, in the forms other programs write them (the
default namespace, no prefixes, only the parts that are given), and the
round of a test over one: opened through the module, saved, validated and
opened again.

    path = handmade_xlsx.write(tmp_path / "book.xlsx",
                               sheets={"Data": '<row r="1"><c r="A1"><v>1</v></c></row>'},
                               shared_strings=["first", "second"])

A sheet is the XML of its sheetData, or a whole worksheet element where it
starts with "<worksheet"; the styles and theme are whole parts' XML (a
styles part of fonts and solid fills of given colours: `colour_styles`, one
of number formats: `number_styles`); any
other part goes in `parts` by its name in the package (its content type in
`content_types`, its relationship from the workbook in `workbook_rels` or
from the package in `package_rels`, the relationships of its own in a part
that `relationships_part` makes). Parts
named in `missing` are left out of the package while the relationships that
name them stay, and `strict` gives every part the namespaces of the strict
form, as a file saved in it has them (the values given stay as they are)."""
import datetime
import io
import sys
import zipfile
from xml.sax.saxutils import escape, quoteattr

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
DRAWING = "http://schemas.openxmlformats.org/drawingml/2006/main"
# The quickest deflating; 3.6, whose zipfile has no compresslevel, deflates
# at zlib's default level.
FASTEST = {"compresslevel": 1} if sys.version_info >= (3, 7) else {}


# The namespaces of the strict form in place of the transitional ones (REL
# names the relationship types too).
STRICT = {MAIN: "http://purl.oclc.org/ooxml/spreadsheetml/main",
          REL: "http://purl.oclc.org/ooxml/officeDocument/relationships",
          DRAWING: "http://purl.oclc.org/ooxml/drawingml/main"}
PACKAGE_REL = "http://schemas.openxmlformats.org/package/2006/relationships"
CT = "application/vnd.openxmlformats-officedocument."
KINDS = {
    "sheet": (CT + "spreadsheetml.worksheet+xml", REL + "/worksheet"),
    "shared": (CT + "spreadsheetml.sharedStrings+xml", REL + "/sharedStrings"),
    "styles": (CT + "spreadsheetml.styles+xml", REL + "/styles"),
    "theme": (CT + "theme+xml", REL + "/theme"),
}


def worksheet(sheet_data, before="", after=""):
    """A worksheet part of the sheet data's XML, with elements before and after it."""
    return f'<worksheet xmlns="{MAIN}" xmlns:r="{REL}">{before}<sheetData>{sheet_data}</sheetData>{after}</worksheet>'


def shared_strings_part(items):
    """A shared strings part: each item a text (a plain <t>) or the XML inside its <si>."""
    def item(i):
        return i if i.lstrip().startswith("<") else f'<t xml:space="preserve">{escape(i)}</t>'
    body = "".join(f"<si>{item(i)}</si>" for i in items)
    return f'<sst xmlns="{MAIN}" count="{len(items)}" uniqueCount="{len(items)}">{body}</sst>'


def color_element(tag, color):
    """The element of a colour named as openpyxl reads it, (type, value,
    tint): ("theme", 4, 0.4) is <tag theme="4" tint="0.4"/>, ("indexed", 10,
    0.0) <tag indexed="10"/>, ("auto", True, 0.0) <tag auto="1"/>."""
    kind, value, tint = color
    extra = f' tint="{tint!r}"' if tint else ""
    return f'<{tag} {kind}="{1 if kind == "auto" else value}"{extra}/>'


def colour_styles(formats, first_font=None, indexed_colors=None):
    """A styles part whose cell format n (from 1) is formats[n - 1], (font
    colour, fill colour, fill background colour) as color_element takes
    them: a Calibri font of that colour and a solid fill of those. Its first
    font, the default, has the colour `first_font` (None: no color element),
    and the part holds the palette `indexed_colors` (64 ARGB values) when given."""
    formats = list(formats)

    def font(color):
        return f'<font><sz val="11"/>{"" if color is None else color_element("color", color)}<name val="Calibri"/></font>'
    fonts = "".join(font(c) for c in [first_font] + [f for f, _, _ in formats])
    fills = "".join(f'<fill><patternFill patternType="solid">{color_element("fgColor", fg)}{color_element("bgColor", bg)}'
                    "</patternFill></fill>" for _, fg, bg in formats)
    xfs = "".join(f'<xf numFmtId="0" fontId="{n}" fillId="{n + 1}" borderId="0" xfId="0" applyFont="1" applyFill="1"/>'
                  for n in range(1, len(formats) + 1))
    colors = "" if indexed_colors is None else (
        "<colors><indexedColors>" + "".join(f'<rgbColor rgb="{c:08X}"/>' for c in indexed_colors) + "</indexedColors></colors>")
    return (f'<styleSheet xmlns="{MAIN}"><fonts count="{len(formats) + 1}">{fonts}</fonts>'
            f'<fills count="{len(formats) + 2}"><fill><patternFill patternType="none"/></fill>'
            f'<fill><patternFill patternType="gray125"/></fill>{fills}</fills>'
            '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
            '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
            f'<cellXfs count="{len(formats) + 1}"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>{xfs}</cellXfs>'
            f'<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>{colors}</styleSheet>')


def number_styles(formats):
    """A styles part whose cell format n (from 1) shows numbers in
    formats[n - 1]: a built-in format by its id, or a format code (a custom
    format, numbered from 164)."""
    formats = list(formats)
    custom = {code: 164 + n for n, code in enumerate(dict.fromkeys(f for f in formats if isinstance(f, str)))}
    codes = "".join(f'<numFmt numFmtId="{i}" formatCode={quoteattr(code)}/>' for code, i in custom.items())
    numbers = f'<numFmts count="{len(custom)}">{codes}</numFmts>' if custom else ""
    xfs = "".join(f'<xf numFmtId="{custom.get(f, f)}" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
                  for f in formats)
    return (f'<styleSheet xmlns="{MAIN}">{numbers}'
            '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
            '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
            '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
            '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
            f'<cellXfs count="{len(formats) + 1}"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>{xfs}</cellXfs>'
            '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>')


def relationships_part(relationships):
    """A part of relationships, each (id, type, target) or (id, type, target, "External")."""
    def element(rid, kind, target, mode=None):
        return (f'<Relationship Id="{rid}" Type="{kind}" Target={quoteattr(target)}'
                + ("" if mode is None else f' TargetMode="{mode}"') + "/>")
    return f'<Relationships xmlns="{PACKAGE_REL}">' + "".join(element(*r) for r in relationships) + "</Relationships>"


def parts_of(sheets, shared_strings=None, styles=None, theme=None, parts=None, content_types=None, workbook_rels=None,
             workbook_extra="", missing=(), strict=False, package_rels=None):
    """The package's parts, by name: the sheets in order, then what is given."""
    files, overrides, rels = {}, [], []
    for n, (name, data) in enumerate(sheets.items(), 1):
        files[f"xl/worksheets/sheet{n}.xml"] = data if data.lstrip().startswith("<worksheet") else worksheet(data)
        overrides.append((f"/xl/worksheets/sheet{n}.xml", KINDS["sheet"][0]))
        rels.append((f"rId{n}", KINDS["sheet"][1], f"worksheets/sheet{n}.xml"))
    for kind, data, target in (("shared", None if shared_strings is None else shared_strings_part(shared_strings), "sharedStrings.xml"),
                               ("styles", styles, "styles.xml"), ("theme", theme, "theme/theme1.xml")):
        if data is not None:
            files["xl/" + target] = data
            overrides.append(("/xl/" + target, KINDS[kind][0]))
            rels.append((f"rId{len(rels) + 1}", KINDS[kind][1], target))
    for name, data in (parts or {}).items():
        files[name] = data
    for name, kind in (content_types or {}).items():
        overrides.append((name, kind))
    for target, kind in (workbook_rels or {}).items():
        rels.append((f"rId{len(rels) + 1}", kind, target))
    for name in missing:
        del files[name]
    overrides = [(n, k) for n, k in overrides if n[1:] not in missing]
    entries = "".join(f'<sheet name={quoteattr(name)} sheetId="{n}" r:id="rId{n}"/>' for n, name in enumerate(sheets, 1))
    conformance = ' conformance="strict"' if strict else ""
    files["xl/workbook.xml"] = (f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"{conformance}>{workbook_extra}'
                                f'<sheets>{entries}</sheets></workbook>')
    files["xl/_rels/workbook.xml.rels"] = relationships_part(rels)
    files["_rels/.rels"] = relationships_part([("rId1", f"{REL}/officeDocument", "xl/workbook.xml")] + [
        (f"rId{n}", kind, target) for n, (target, kind) in enumerate((package_rels or {}).items(), 2)])
    files["[Content_Types].xml"] = (
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        f'<Override PartName="/xl/workbook.xml" ContentType="{CT}spreadsheetml.sheet.main+xml"/>'
        + "".join(f'<Override PartName="{n}" ContentType="{k}"/>' for n, k in overrides) + "</Types>")
    return {name: strict_form(data) for name, data in files.items()} if strict else files


def strict_form(data):
    """A part's XML with the strict form's namespaces (bytes stay as they are)."""
    if isinstance(data, str):
        for transitional, strict in STRICT.items():
            data = data.replace(transitional, strict)
    return data


def pack(target, parts, method=zipfile.ZIP_DEFLATED):
    """Writes a zip package of the parts to `target` (a path or a binary
    file): a dict of name: data, or (name, data) pairs written in their order
    and with their names as they stand; data is bytes or text (UTF-8)."""
    with zipfile.ZipFile(target, "w", method, **FASTEST) as package:
        for name, data in (parts.items() if isinstance(parts, dict) else parts):
            package.writestr(name, data)


def packed(parts, method=zipfile.ZIP_DEFLATED):
    """The bytes of a zip package of the parts (as `pack` takes them)."""
    out = io.BytesIO()
    pack(out, parts, method)
    return out.getvalue()


def write(path, sheets, **given):
    """Writes the package of the sheets (and what `parts_of` takes) to the path; the path."""
    path.write_bytes(packed(parts_of(sheets, **given)))
    return path


def as_module_reads(value):
    """A value openpyxl reads, as the module gives it: a date at midnight, a
    time of day on the first day of year 1."""
    if isinstance(value, datetime.time):
        return datetime.datetime(1, 1, 1, value.hour, value.minute, value.second, value.microsecond)
    if isinstance(value, datetime.date) and not isinstance(value, datetime.datetime):
        return datetime.datetime(value.year, value.month, value.day)
    return value


def cells_of(sheet):
    """{name: (value, formula)} of the sheet's cells that hold a value or a formula, read through the module."""
    out = {}
    for cell in sheet.cells:
        value, formula = cell.value, cell.formula or None
        if value is not None or formula is not None:
            out[cell.name] = (value, formula)
    return out


def openpyxl_formulas(path, sheet=0):
    """{name: formula} of the cells openpyxl reads a formula in (shared formulas
    translated to each cell of the group), with the leading "="."""
    import openpyxl
    book = openpyxl.load_workbook(path)
    ws = book.worksheets[sheet]
    return {c.coordinate: c.value for row in ws.iter_rows() for c in row
            if isinstance(c.value, str) and c.data_type == "f"}


def saved_again(tabrix, book, tmp_path, schema_errors, name="again.xlsx"):
    """Saves the workbook, checks the file is valid, and opens it again through the module."""
    path = tmp_path / name
    book.save(str(path))
    assert schema_errors(path) == []
    return tabrix.Workbook(str(path))

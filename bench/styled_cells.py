"""The five styles of the benchmarks of styled cells, each made once a
workbook, and what a reader finds of them: built-in number 2 ("0.00"),
custom "#,##0.000", custom "yyyy-mm-dd", a bold font, and an italic font
with built-in number 3 ("#,##0"). A cell at column c takes the style c % 5."""

STYLES = 5


def module_styles(book):
    """The five styles of a workbook of the module."""
    styles = [book.create_style() for _ in range(STYLES)]
    styles[0].number = 2
    styles[1].custom = "#,##0.000"
    styles[2].custom = "yyyy-mm-dd"
    styles[3].font.is_bold = True
    styles[4].font.is_italic = True
    styles[4].number = 3
    return styles


def openpyxl_styles():
    """The five as openpyxl sets them on a cell: (number format or None, font or None)."""
    from openpyxl.styles import Font
    bold, italic = Font(bold=True), Font(italic=True)
    return [("0.00", None), ("#,##0.000", None), ("yyyy-mm-dd", None), (None, bold), ("#,##0", italic)]


# The five as XlsxWriter's add_format takes them. The built-in number
# formats go by their ids, as the module's styles name them (XlsxWriter
# writes any format code as a custom format).
XLSXWRITER_FORMATS = [{"num_format": 2}, {"num_format": "#,##0.000"}, {"num_format": "yyyy-mm-dd"},
                      {"bold": True}, {"italic": True, "num_format": 3}]

# The number format a reader finds in a cell of each style: for the module
# the style's custom format, else its built-in number; for openpyxl the
# cell's format code. A cell without a style has the general format.
READ_FORMATS = {"ours": [2, "#,##0.000", "yyyy-mm-dd", 0, 3],
                "openpyxl": ["0.00", "#,##0.000", "yyyy-mm-dd", "General", "#,##0"]}
GENERAL_FORMAT = {"ours": 0, "openpyxl": "General"}


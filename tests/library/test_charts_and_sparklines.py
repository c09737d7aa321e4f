"""Charts and sparklines on a worksheet of the reference library: charts added
by type and position, series whose points read the cells of their range,
child objects that keep what is set, charts rendered to real PNG, JPEG and
PDF bytes in a file or a Python stream, sparkline groups with their ranges;
and the chart collections refusing results too large to hold."""
import io
import re
import sys

import pytest
from cell_rows import put_rows

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# A column of the standard width is 64 pixels wide, a row of the standard
# height 17 pixels high.
COLUMN_PX, ROW_PX = 64, 17
TABLE = [("North", 3, 1.5), ("South", 5, 2.5), ("East", 2, 4.0)]


@pytest.fixture
def charts(tabrix):
    return tabrix.charts


@pytest.fixture
def Image():
    """PIL's Image, which reads the rendered images back."""
    return pytest.importorskip("PIL.Image", reason="PIL, a compiled package, is Debian's for its own python3 only")


@pytest.fixture
def sheet(tabrix):
    """A sheet with TABLE in A1:C3."""
    sheet = tabrix.Workbook().worksheets[0]
    put_rows(sheet.cells, TABLE)
    return sheet


@pytest.fixture
def chart(charts, sheet):
    """A column chart over A6:E15 (five columns, ten rows)."""
    return sheet.charts[sheet.charts.add(charts.ChartType.COLUMN, 5, 0, 14, 4)]


def y_values(series):
    return [series.points[i].y_value for i in range(series.count_of_data_values)]


def test_a_users_chart_script(tabrix, charts, sheet):
    index = sheet.charts.add(charts.ChartType.COLUMN, 5, 0, 20, 8)
    chart = sheet.charts[index]
    series = chart.n_series[chart.n_series.add("B1:B3", True)]
    assert y_values(series) == [3, 5, 2]
    chart.title.text = "Sales by region"
    chart.legend.position = charts.LegendPositionType.BOTTOM
    assert (chart.title.text, chart.legend.position) == ("Sales by region", charts.LegendPositionType.BOTTOM)
    stream = io.BytesIO()
    chart.to_image(stream, tabrix.drawing.ImageType.PNG)
    assert stream.getvalue().startswith(PNG_SIGNATURE)
    location = tabrix.CellArea.create_cell_area(0, 4, 0, 4)
    group = sheet.sparkline_groups[sheet.sparkline_groups.add(charts.SparklineType.LINE, "B1:B3", True, location)]
    assert group.type == charts.SparklineType.LINE
    assert [(s.data_range, s.row, s.column) for s in group.sparklines] == [("B1:B3", 0, 4)]


# How a chart is added, the series it starts with (their values) and its size in pixels.
@pytest.mark.parametrize("add, values, size", [
    (lambda c, t: c.add(t, 0, 0, 9, 4), [], (5 * COLUMN_PX, 10 * ROW_PX)),
    (lambda c, t: c.add(t, 9, 4, 0, 0), [], (5 * COLUMN_PX, 10 * ROW_PX)),  # corners either way round
    (lambda c, t: c.add(t, "B1:C3", 0, 0, 1, 1), [[3, 5, 2], [1.5, 2.5, 4.0]], (2 * COLUMN_PX, 2 * ROW_PX)),
    (lambda c, t: c.add(t, "Sheet1!$B$1:$C$3", False, 0, 0, 1, 1), [[3, 1.5], [5, 2.5], [2, 4.0]],
     (2 * COLUMN_PX, 2 * ROW_PX)),
    (lambda c, t: c.add_floating_chart(t, 10, 20, 300, 200), [], (300, 200)),
], ids=["cells", "reversed corners", "data range", "data range by rows", "floating"])
def test_a_chart_is_stored_with_its_type_series_and_size(charts, sheet, Image, add, values, size):
    first = sheet.charts.add(charts.ChartType.PIE, 0, 0, 0, 0)
    index = add(sheet.charts, charts.ChartType.LINE)
    assert (first, index, len(sheet.charts)) == (0, 1, 2)
    chart = sheet.charts.get(index)
    assert chart == sheet.charts[1] == sheet.charts.get("chart 2") and sheet.charts.get("Chart 3") is None
    assert (chart.type, chart.name, chart.worksheet == sheet) == (charts.ChartType.LINE, "Chart 2", True)
    assert [y_values(s) for s in chart.n_series] == values
    assert all(s.type == charts.ChartType.LINE for s in chart.n_series)
    stream = io.BytesIO()
    chart.to_image(stream, 100)
    assert Image.open(stream).size == size


@pytest.mark.parametrize("add, message", [
    (lambda c, t: c.get(1), "ArgumentOutOfRangeException"),
    (lambda c, t: c.add(t, -1, 0, 3, 3), "Invalid row index: -1"),
    (lambda c, t: c.add(t, "B1:", 0, 0, 3, 3), "'' is not a valid cell name"),
    (lambda c, t: c.add(t, "Other!B1:B3", True, 0, 0, 3, 3), "There is no worksheet named 'Other'"),
    (lambda c, t: c.add(b"template", "B1:B3", True, 0, 0, 3, 3), "Chart templates are not supported"),
    (lambda c, t: c.add_floating_chart(t, 0, 0, 0, 100), "The width of a chart must be positive"),
])
def test_a_chart_the_library_cannot_add_is_refused_and_not_added(charts, sheet, add, message):
    sheet.charts.add(charts.ChartType.BAR, 0, 0, 3, 3)
    with pytest.raises(RuntimeError, match=re.escape(message)):
        add(sheet.charts, charts.ChartType.BAR)
    assert len(sheet.charts) == 1


def test_series_points_read_their_cells_when_made_set_and_calculated(tabrix, sheet, chart):
    series = chart.n_series
    assert series.add("B1:C3", True) == 0 and len(series) == 2
    first = series[0]
    assert (first.values, series[1].values) == ("B1:B3", "C1:C3")
    assert [first.points[i].y_value_type for i in range(3)] == [tabrix.CellValueType.IS_NUMERIC] * 3
    sheet.cells.get("B2").put_value("changed")
    assert y_values(first) == [3, 5, 2]  # the points keep what they read until the chart is calculated
    chart.calculate()
    assert y_values(first) == [3, "changed", 2] and first.points[1].y_value_type == tabrix.CellValueType.IS_STRING
    first.values = "=Sheet1!$C$2:$C$3"
    assert (first.values, y_values(first)) == ("=Sheet1!$C$2:$C$3", [2.5, 4.0])
    series.category_data = "A1:A3"
    assert [first.points[i].x_value for i in range(2)] == ["North", "South"]
    with pytest.raises(IndexError):
        first.points[2]
    assert list(first.points) == [first.points[0], first.points[1]]


def test_checked_labels_name_the_series_and_the_values_start_after_them(sheet, chart):
    sheet.cells.get("B1").put_value("Sales")
    series = chart.n_series
    assert series.add("B1:C3", True, True) == 0
    assert [(s.name, s.values, y_values(s)) for s in series] == [
        ("Sales", "B2:B3", [5, 2]), (None, "C1:C3", [1.5, 2.5, 4.0])]
    chart.set_chart_data_range("A1:C2", False)  # the chart's series are replaced
    assert (chart.get_chart_data_range(), [s.values for s in series]) == ("A1:C2", ["A1:C1", "A2:C2"])


@pytest.mark.parametrize("change, message", [
    (lambda c: c.n_series.add("B1:B", True), "'B' is not a valid cell name"),
    (lambda c: c.n_series.add("Nowhere!B1:B3", True), "There is no worksheet named 'Nowhere'"),
    (lambda c: setattr(c.n_series[0], "values", "B1:C3:D4"), "'B1:C3:D4' is not a valid range address"),
    (lambda c: setattr(c.n_series, "category_data", "?"), "'?' is not a valid cell name"),
])
def test_a_range_that_names_no_cells_is_refused_and_nothing_changes(chart, change, message):
    chart.n_series.add("B1:B3", True)
    with pytest.raises(RuntimeError, match=re.escape(message)):
        change(chart)
    assert (len(chart.n_series), chart.n_series[0].values, y_values(chart.n_series[0])) == (1, "B1:B3", [3, 5, 2])


@pytest.mark.parametrize("child, name, value", [
    (lambda c: c.title, "text", lambda m: "Sales"),
    (lambda c: c.legend, "position", lambda m: m.LegendPositionType.TOP),
    (lambda c: c.value_axis, "min_value", lambda m: 2.5),
    (lambda c: c.category_axis, "is_visible", lambda m: False),
    (lambda c: c.value_axis.title, "text", lambda m: "Units"),
    (lambda c: c.n_series[0].data_labels, "show_value", lambda m: True),
    (lambda c: c.n_series[0].data_labels, "position", lambda m: m.LabelPositionType.OUTSIDE_END),
])
def test_chart_parts_are_child_objects_that_keep_their_values(charts, chart, child, name, value):
    chart.n_series.add("B1:B3", True)
    setattr(child(chart), name, value(charts))
    assert child(chart) == child(chart) and getattr(child(chart), name) == value(charts)


def image_file(tmp_path, name):
    return str(tmp_path / name)


# to_image forms: the arguments (a path in tmp_path or "STREAM"), the format written.
@pytest.mark.parametrize("args, image_format", [
    (("chart.png",), "PNG"),
    (("chart.JPG",), "JPEG"),
    (("chart.out", "JPEG"), "JPEG"),
    (("chart.jpeg", 80), "JPEG"),
    (("STREAM", 0), "JPEG"),
    (("STREAM", "PNG"), "PNG"),
    (("chart.png", None), "PNG"),
    (("STREAM", None), "PNG"),
])
def test_to_image_writes_a_real_image_of_the_chart_size(tabrix, chart, Image, tmp_path, args, image_format):
    stream = io.BytesIO()
    image_type = tabrix.drawing.ImageType
    chart.to_image(*[stream if a == "STREAM" else getattr(image_type, a) if a in ("PNG", "JPEG")
                     else image_file(tmp_path, a) if isinstance(a, str) else a for a in args])
    data = stream.getvalue() if args[0] == "STREAM" else (tmp_path / args[0]).read_bytes()
    image = Image.open(io.BytesIO(data))
    assert (image.format, image.size) == (image_format, (5 * COLUMN_PX, 10 * ROW_PX))
    assert image.convert("L").getextrema() == (255, 255)  # blank white


@pytest.mark.parametrize("args, message", [
    (("chart.bmp",), "Rendering a chart to '"),
    (("chart.png", "BMP"), "image type 7 is not supported"),
    (("STREAM", "SVG"), "image type 68 is not supported"),
    (("STREAM", 101), "The JPEG quality must be between 0 and 100"),
])
def test_to_image_refuses_what_it_cannot_write_and_writes_nothing(tabrix, chart, tmp_path, args, message):
    stream = io.BytesIO()
    image_type = tabrix.drawing.ImageType
    with pytest.raises(RuntimeError, match=re.escape(message)):
        chart.to_image(*[stream if a == "STREAM" else getattr(image_type, a) if a in ("BMP", "SVG")
                         else image_file(tmp_path, a) if isinstance(a, str) else a for a in args])
    assert stream.getvalue() == b"" and list(tmp_path.iterdir()) == []


def pdf_page(data):
    """The media box of a one-page PDF whose cross-reference table finds each object."""
    assert data.startswith(b"%PDF-1.") and data.endswith(b"%%EOF\n")
    xref = int(re.search(rb"startxref\n(\d+)\n", data).group(1))
    assert data[xref:].startswith(b"xref\n0 5\n")
    offsets = [int(o) for o in re.findall(rb"(\d{10}) 00000 n", data[xref:])]
    assert [data[o:].split(b"\n")[0] for o in offsets] == [b"%d 0 obj" % n for n in range(1, 5)]
    return [float(v) for v in re.search(rb"/MediaBox \[0 0 ([\d.]+) ([\d.]+)\]", data).groups()]


@pytest.mark.parametrize("to_stream", [False, True], ids=["file", "stream"])
def test_to_pdf_writes_a_page_of_the_chart_or_desired_size(tabrix, chart, tmp_path, to_stream):
    center = tabrix.PageLayoutAlignmentType.CENTER

    def written(*args):
        target = io.BytesIO() if to_stream else str(tmp_path / "chart.pdf")
        chart.to_pdf(target, *args)
        return target.getvalue() if to_stream else (tmp_path / "chart.pdf").read_bytes()

    assert pdf_page(written()) == [5 * COLUMN_PX * 0.75, 10 * ROW_PX * 0.75]
    assert pdf_page(written(300.5, 200.0, center, center)) == [300.5, 200.0]
    with pytest.raises(RuntimeError, match="The page width must be between 0 and 14400 points"):
        chart.to_pdf(io.BytesIO(), 0.0, 200.0, center, center)


def test_sparkline_groups_keep_their_type_and_ranges_and_render_their_cell(tabrix, charts, sheet, Image):
    groups = sheet.sparkline_groups
    area = tabrix.CellArea.create_cell_area
    assert groups.add(charts.SparklineType.COLUMN) == 0
    assert groups.add(charts.SparklineType.STACKED, "B1:C3", False, area(0, 4, 2, 4)) == 1
    empty, group = groups
    assert (empty.type, len(empty.sparklines), group.type) == (
        charts.SparklineType.COLUMN, 0, charts.SparklineType.STACKED)
    assert group.sparklines == group.sparkline_collection
    assert [(s.data_range, s.row, s.column) for s in group.sparklines] == [
        ("B1:C1", 0, 4), ("B2:C2", 1, 4), ("B3:C3", 2, 4)]
    group.reset_ranges("Sheet1!B1:C3", True, area(5, 0, 5, 1))
    assert [(s.data_range, s.row, s.column) for s in group.sparklines] == [("Sheet1!B1:B3", 5, 0), ("Sheet1!C1:C3", 5, 1)]
    assert empty.sparklines.add("A1:A3", 7, 7) == 0 and empty.sparklines[0].data_range == "A1:A3"
    sheet.cells.set_column_width(1, 20.0)
    image = io.BytesIO()
    group.sparklines[1].to_image(image, None)  # in B6: a blank image of that cell
    assert Image.open(image).size == (20 * 7 + 5, ROW_PX)
    with pytest.raises(RuntimeError, match="The data range has 2 lines for 3 location cells"):
        group.reset_ranges("B1:C3", True, area(0, 0, 2, 0))
    with pytest.raises(RuntimeError, match="one row or one column"):
        groups.add(charts.SparklineType.LINE, "B1:C3", True, area(0, 0, 1, 1))
    assert len(groups) == 2 and len(group.sparklines) == 2


class SizeClaim:
    """A sequence that claims a size no list can hold."""

    def __len__(self):
        return sys.maxsize // 8 + 1

    def __getitem__(self, index):
        raise IndexError(index)


@pytest.fixture
def chart_collections(tabrix, charts, sheet, chart):
    """The six chart collections of a sheet, the first four holding an element."""
    chart.n_series.add("B1:B3", True)
    sheet.sparkline_groups.add(charts.SparklineType.LINE, "B1:B3", True, tabrix.CellArea.create_cell_area(0, 4, 0, 4))
    return [sheet.charts, chart.n_series, sheet.sparkline_groups, sheet.sparkline_groups[0].sparklines,
            chart.n_series[0].trend_lines, chart.legend.legend_entries]


def test_the_chart_collections_are_lists_of_the_checked_shape(chart_collections):
    for collection in chart_collections:
        with pytest.raises((MemoryError, OverflowError)):
            collection + SizeClaim()
    for collection in chart_collections[:4]:
        assert len(collection) == 1 and collection * 2 == [collection[0]] * 2
        copied = [None, None]
        collection.copy_to(copied)
        assert copied == [collection[0], None]
        with pytest.raises(MemoryError):
            collection * (2**62)
        del collection[::2**40]  # a step beyond 32 bits reaches the first item only
        assert len(collection) == 0

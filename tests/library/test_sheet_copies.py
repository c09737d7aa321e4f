"""Copies of worksheets: add_copy (by index, by name, from a list, into the
same or another workbook) and Worksheet.copy (from a sheet of the same or
another workbook). A copy holds what the reference library keeps of its
source, in memory and in the files it writes (read back by the module, by
openpyxl, and checked by the Open XML SDK's validator); it is its own, so
changing it leaves the source as it was; styles travel by value; tables are
renamed where their names are taken; its shapes (pictures, text boxes,
groups, controls, equations, with their fills, lines, effects and paths)
are copies of the source's, and so are its charts, sparklines and pivot
tables, which read the copy's cells where the source's read its own, and
its slicers (renamed where their names are taken) and timelines."""
import datetime
import io

import openpyxl
import pytest
from openpyxl_compat import sheet_tables
from png_images import png
from varnox.kelvash import Color

D = datetime.datetime
RED, BLUE, GREEN = Color.from_argb(0xFFFF0000), Color.from_argb(0xFF0000FF), Color.from_argb(0xFF00FF00)
LOGO, PHOTO = png(5, 4, 0x20), png(3, 2, 0xC0)


def area(tabrix, start_row, start_column, end_row, end_column):
    return tabrix.CellArea.create_cell_area(start_row, start_column, end_row, end_column)


def bounds(a):
    return a.start_row, a.start_column, a.end_row, a.end_column


# Each part of a sheet: how it is put on the source, what a sheet holding it
# shows, and a change made to the copy (which the source must not see).
def put_values(t, sheet):
    cells = sheet.cells
    for ref, value in (("A1", "text"), ("B1", 2.5), ("C1", True), ("D1", D(2024, 2, 29, 13, 45)), ("E1", 7)):
        cells.get(ref).put_value(value)
    cells.get("F1").formula = "=B1*2"


def has_values(t, sheet):
    cells = sheet.cells
    assert [cells.get(r).value for r in ("A1", "B1", "C1", "D1", "E1")] == ["text", 2.5, True, D(2024, 2, 29, 13, 45), 7]
    assert cells.get("F1").formula == "=B1*2"


def change_values(t, sheet):
    sheet.cells.get("A1").put_value("changed")
    sheet.cells.get("F1").formula = "=B1*3"


def put_styles(t, sheet):
    cell = sheet.cells.get("A2")
    style = cell.get_style()
    style.font.name, style.font.is_bold, style.custom = "Arial", True, "0.00%"
    cell.set_style(style)
    cell.put_value(0.25)


def has_styles(t, sheet):
    style = sheet.cells.get("A2").get_style()
    assert (style.font.name, style.font.is_bold, style.custom) == ("Arial", True, "0.00%")


def change_styles(t, sheet):
    cell = sheet.cells.get("A2")
    style = cell.get_style()
    style.font.name, style.custom = "Verdana", "0"
    cell.set_style(style)


def put_line_styles(t, sheet):
    cells = sheet.cells
    for line in (cells.rows[4], cells.columns.get(10)):
        style = line.get_style()
        style.font.is_italic = True
        line.set_style(style)


def has_line_styles(t, sheet):
    cells = sheet.cells
    assert cells.rows[4].get_style().font.is_italic and cells.columns.get(10).get_style().font.is_italic
    assert cells.get("C5").get_style().font.is_italic and cells.get("K20").get_style().font.is_italic


def change_line_styles(t, sheet):
    style = sheet.cells.rows[4].get_style()
    style.font.is_italic = False
    sheet.cells.rows[4].set_style(style)


def put_merges(t, sheet):
    sheet.cells.merge(6, 0, 2, 3)


def has_merges(t, sheet):
    assert [bounds(a) for a in sheet.cells.get_merged_areas()] == [(6, 0, 7, 2)]


def change_merges(t, sheet):
    sheet.cells.un_merge(6, 0, 2, 3)
    sheet.cells.merge(9, 0, 1, 2)


def put_layout(t, sheet):
    cells = sheet.cells
    cells.set_column_width(3, 20.0)
    cells.set_row_height(2, 30.0)
    cells.hide_column(5)
    cells.hide_row(8)


def has_layout(t, sheet):
    cells = sheet.cells
    assert (cells.get_column_width(3), cells.get_row_height(2)) == pytest.approx((20.0, 30.0))
    assert (cells.is_column_hidden(5), cells.is_row_hidden(8), cells.is_row_hidden(7)) == (True, True, False)


def change_layout(t, sheet):
    cells = sheet.cells
    cells.set_column_width(3, 5.0)
    cells.set_row_height(2, 10.0)
    cells.unhide_column(5, 8.43)
    cells.unhide_row(8, 12.75)


def put_comments(t, sheet):
    comments = sheet.comments
    comments[comments.add("B2")].note = "a note"
    author = sheet.workbook.worksheets.threaded_comment_authors
    comments.add_threaded_comment("C3", "a thought", author[author.add("Ann", "", "")])


def has_comments(t, sheet):
    comments = sheet.comments
    assert comments.get("B2").note == "a note"
    assert [(c.notes, c.author.name) for c in comments.get_threaded_comments("C3")] == [("a thought", "Ann")]


def change_comments(t, sheet):
    sheet.comments.get("B2").note = "another note"
    sheet.comments.get_threaded_comments("C3")[0].notes = "second thoughts"
    sheet.comments.add("D4")


def put_hyperlinks(t, sheet):
    links = sheet.hyperlinks
    links[links.add("B2", 2, 3, "https://example.com/")].text_to_display = "example"


def has_hyperlinks(t, sheet):
    assert [(bounds(l.area), l.address, l.text_to_display) for l in sheet.hyperlinks] == [
        ((1, 1, 2, 3), "https://example.com/", "example")]


def change_hyperlinks(t, sheet):
    sheet.hyperlinks[0].address = "https://example.org/"
    sheet.hyperlinks.add("A9", 1, 1, "mailto:a@example.com")


def put_table(t, sheet):
    cells = sheet.cells
    for ref, value in (("H1", "Region"), ("I1", "Sales"), ("H2", "North"), ("I2", 10)):
        cells.get(ref).put_value(value)
    table = sheet.list_objects[sheet.list_objects.add("H1", "I2", True)]
    table.list_columns[1].totals_calculation = t.tables.TotalsCalculation.SUM
    table.show_totals = True


def has_table(t, sheet):
    table, = sheet.list_objects
    assert table.display_name.startswith("Table1")
    assert (table.start_row, table.start_column, table.end_row, table.end_column, table.show_totals) == (0, 7, 2, 8, True)
    assert [(c.name, c.totals_calculation) for c in table.list_columns] == [
        ("Region", t.tables.TotalsCalculation.NONE), ("Sales", t.tables.TotalsCalculation.SUM)]


def change_table(t, sheet):
    table = sheet.list_objects[0]
    table.list_columns[0].name = "Area"
    table.list_columns[1].totals_calculation = t.tables.TotalsCalculation.NONE
    table.show_totals = False


def put_checks(t, sheet):
    validation = sheet.validations[sheet.validations.add(area(t, 0, 0, 4, 2))]
    validation.type = t.ValidationType.WHOLE_NUMBER
    conditions = sheet.conditional_formattings[sheet.conditional_formattings.add()]
    conditions.add(area(t, 1, 1, 3, 3), t.FormatConditionType.CELL_VALUE, t.OperatorType.BETWEEN, "=1", "=9")
    option = sheet.error_check_options[sheet.error_check_options.add()]
    option.add_range(area(t, 0, 0, 9, 0))


def has_checks(t, sheet):
    validation, = sheet.validations
    assert (validation.type, [bounds(a) for a in validation.areas]) == (t.ValidationType.WHOLE_NUMBER, [(0, 0, 4, 2)])
    conditions, = sheet.conditional_formattings
    assert (conditions.count, bounds(conditions.get_cell_area(0)), conditions[0].formula1) == (1, (1, 1, 3, 3), "=1")
    option, = sheet.error_check_options
    assert (option.get_count_of_range(), bounds(option.get_range(0))) == (1, (0, 0, 9, 0))


def change_checks(t, sheet):
    sheet.validations[0].add_areas([area(t, 10, 10, 10, 10)], False, False)
    sheet.validations[0].type = t.ValidationType.DECIMAL
    sheet.conditional_formattings[0].add_condition(t.FormatConditionType.EXPRESSION, t.OperatorType.NONE, "=A1", None)
    sheet.conditional_formattings[0][0].formula1 = "=2"
    sheet.error_check_options[0].remove_range(0)


def put_name(t, sheet):
    names = sheet.workbook.worksheets.names
    names[names.add(sheet.name + "!Local")].refers_to = "=$A$1"


def scoped_names(sheet):
    return [(n.text, n.refers_to) for n in sheet.workbook.worksheets.names if n.sheet_index == sheet.index + 1]


def has_name(t, sheet):
    assert scoped_names(sheet) == [("Local", "=$A$1")]


def change_name(t, sheet):
    name, = [n for n in sheet.workbook.worksheets.names if n.sheet_index == sheet.index + 1]
    name.refers_to = "=$B$2"


def put_page(t, sheet, zoom=80, orientation="LANDSCAPE", header="&P", filtered="A1:C5", page_break=10):
    sheet.zoom = zoom
    sheet.page_setup.orientation = t.PageOrientationType[orientation]
    sheet.page_setup.set_header(1, header)
    sheet.auto_filter.range = filtered
    sheet.horizontal_page_breaks.add(page_break)
    sheet.cell_watches.add("B3")


def has_page(t, sheet):
    assert (sheet.zoom, sheet.page_setup.orientation, sheet.page_setup.get_header(1)) == (
        80, t.PageOrientationType.LANDSCAPE, "&P")
    assert sheet.auto_filter.range == "A1:C5"
    assert [b.row for b in sheet.horizontal_page_breaks] == [10]
    assert [w.cell_name for w in sheet.cell_watches] == ["B3"]


def change_page(t, sheet):
    put_page(t, sheet, 120, "PORTRAIT", "&D", "A1:A2", 20)
    sheet.cell_watches[0].cell_name = "C4"


# The drawing layer: each shape is named, so that a sheet finds it by name.
def put_pictures(t, sheet):
    sheet.shapes.add_picture(12, 1, io.BytesIO(LOGO), 100, 100).name = "Logo"


def has_pictures(t, sheet):
    picture, = sheet.pictures
    assert (picture.name, picture.data, picture.image_type, picture.upper_left_row, picture.width, picture.height) == (
        "Logo", LOGO, t.drawing.ImageType.PNG, 12, 5, 4)
    assert sheet.shapes.get("Logo") == picture


def change_pictures(t, sheet):
    sheet.pictures[0].data = PHOTO
    sheet.pictures[0].width = 50


def put_text_boxes(t, sheet):
    texts = t.drawing.texts
    box = sheet.shapes.add_text_box(2, 0, 4, 0, 40, 160)
    box.name, box.text = "Figures", "Revenue\t1200\nCosts"
    paragraphs = box.text_body.text_paragraphs
    paragraphs[1].font.size = 14
    paragraphs[1].stops.add(texts.TextTabAlignmentType.DECIMAL, 72.5)
    paragraphs[0].bullet.type = texts.BulletType.CHARACTER
    texts.CharacterBulletValue._cast_as(paragraphs[0].bullet.bullet_value).value.character = "*"


def has_text_boxes(t, sheet):
    texts = t.drawing.texts
    box = sheet.text_boxes.get("Figures")
    paragraphs = box.text_body.text_paragraphs
    assert (box.text, box.text_body.text) == ("Revenue\t1200\nCosts",) * 2
    assert [(p.start_index, p.length, p.font.size, p.bullet.type) for p in paragraphs] == [
        (0, 12, 0, texts.BulletType.CHARACTER), (13, 5, 14, texts.BulletType.NONE)]
    assert [(s.tab_alignment, s.tab_position) for s in paragraphs[1].stops] == [(texts.TextTabAlignmentType.DECIMAL, 72.5)]
    assert texts.CharacterBulletValue._cast_as(paragraphs[0].bullet.bullet_value).value.character == "*"


def change_text_boxes(t, sheet):
    body = sheet.text_boxes.get("Figures").text_body
    paragraphs = body.text_paragraphs
    paragraphs[1].font.size = 9
    paragraphs[1].stops[0].tab_position = 10.0
    t.drawing.texts.CharacterBulletValue._cast_as(paragraphs[0].bullet.bullet_value).value.character = "+"
    body.append_text("\nProfit")


def put_groups(t, sheet):
    shapes = sheet.shapes
    members = [shapes.add_rectangle(20, 0, 1, 0, 10, 30), shapes.add_oval(21, 0, 1, 0, 10, 10)]
    members[0].name, members[1].name = "Box", "Ring"
    shapes.group(members).name = "Pair"


def has_groups(t, sheet):
    d = t.drawing
    found = sheet.shapes.get("Pair")
    assert found is not None
    group = d.GroupShape._cast_as(found).value
    assert (group.is_group, group.upper_left_row) == (True, 20)
    assert [(m.name, m.mso_drawing_type) for m in group] == [
        ("Box", d.MsoDrawingType.RECTANGLE), ("Ring", d.MsoDrawingType.OVAL)]
    assert all(m.is_in_group and m.group == group for m in group)
    assert sheet.shapes.get("Box") is None  # a member is no shape of the sheet's own


def change_groups(t, sheet):
    group = t.drawing.GroupShape._cast_as(sheet.shapes.get("Pair")).value
    group[1].name = "Circle"
    sheet.shapes.ungroup(group)


def put_form_controls(t, sheet):
    box = sheet.shapes.add_check_box(9, 0, 1, 0, 20, 90)
    box.name, box.text, box.value = "Agree", "I agree", True


def has_form_controls(t, sheet):
    box, = sheet.check_boxes
    assert (box.name, box.text, box.value, box.upper_left_row, box.height, box.width) == ("Agree", "I agree", True, 9, 20, 90)


def change_form_controls(t, sheet):
    sheet.check_boxes[0].value = False
    sheet.check_boxes[0].text = "No"


def activex_button(t, sheet):
    ax = t.drawing.activexcontrols
    return ax.CommandButtonActiveXControl._cast_as(sheet.shapes.get("Go").active_x_control).value


def put_activex(t, sheet):
    ax = t.drawing.activexcontrols
    sheet.shapes.add_active_x_control(ax.ControlType.COMMAND_BUTTON, 1, 0, 1, 0, 120, 30).name = "Go"
    activex_button(t, sheet).caption = "Recalculate"


def has_activex(t, sheet):
    button = activex_button(t, sheet)
    assert (button.caption, button.width, button.height, button.is_enabled) == ("Recalculate", 120.0, 30.0, True)
    assert button.workbook == sheet.workbook  # the control of a copy into another workbook is of that workbook


def change_activex(t, sheet):
    activex_button(t, sheet).caption = "Stop"
    activex_button(t, sheet).is_enabled = False


def put_equations(t, sheet):
    eq = t.drawing.equations
    box = sheet.shapes.add_equation(1, 0, 1, 0, 40, 160)
    box.name = "Formula"
    fraction = box.get_equation_paragraph().add_child(eq.EquationNodeType.FRACTION)
    for part, text in ((eq.EquationNodeType.NUMERATOR, "a+b"), (eq.EquationNodeType.DENOMINATOR, "2")):
        eq.TextRunEquationNode._cast_as(fraction.add_child(part).add_child(eq.EquationNodeType.TEXT)).value.text = text


def has_equations(t, sheet):
    root = sheet.text_boxes.get("Formula").get_equation_paragraph()
    assert root.to_la_te_x() == "\\frac{a+b}{2}"
    fraction = root.get_child(0)
    assert fraction.parent_node == root and fraction.get_child(1).parent_node == fraction


def change_equations(t, sheet):
    eq = t.drawing.equations
    fraction = sheet.text_boxes.get("Formula").get_equation_paragraph().get_child(0)
    eq.TextRunEquationNode._cast_as(fraction.get_child(1).get_child(0)).value.text = "3"
    fraction.get_child(0).remove_all_children()


def put_formats(t, sheet):
    d = t.drawing
    shape = sheet.shapes.add_rectangle(30, 0, 1, 0, 40, 120)
    shape.name = "Framed"
    shape.fill.set_two_color_gradient(RED, BLUE, d.GradientStyleType.DIAGONAL_UP, 2)
    shape.line.dash_style = d.MsoLineDashStyle.DASH
    shape.line.weight = 1.5
    shape.shadow_effect.blur = 4.0
    path = d.ShapePath()
    path.move_to(10.0, 20.0)
    path.line_to(110.0, 20.0)
    shape.paths.append(path)


def has_formats(t, sheet):
    d = t.drawing
    shape = sheet.shapes.get("Framed")
    fill, line = shape.fill, shape.line
    assert (fill.fill_type, fill.gradient_color1.to_argb(), fill.gradient_color2.to_argb(), fill.gradient_style) == (
        d.FillType.GRADIENT, 0xFFFF0000, 0xFF0000FF, d.GradientStyleType.DIAGONAL_UP)
    assert (line.dash_style, line.weight, shape.shadow_effect.blur) == (d.MsoLineDashStyle.DASH, 1.5, 4.0)
    path, = shape.paths
    assert [(s.type, [(p.x, p.y) for p in s.points]) for s in path.path_segement_list] == [
        (d.ShapePathType.MOVE_TO, [(10, 20)]), (d.ShapePathType.LINE_TO, [(110, 20)])]


def change_formats(t, sheet):
    d = t.drawing
    shape = sheet.shapes.get("Framed")
    shape.fill.set_two_color_gradient(GREEN, BLUE, d.GradientStyleType.HORIZONTAL, 1)
    shape.line.weight = 3.0
    shape.shadow_effect.blur = 1.0
    shape.paths[0].close()


# Charts and sparklines over the cells M1:N3 of their sheet.
def put_chart_data(sheet):
    for row, (label, value) in enumerate((("North", 3), ("South", 5), ("East", 2)), start=1):
        sheet.cells.get(f"M{row}").put_value(label)
        sheet.cells.get(f"N{row}").put_value(value)


def y_values(series):
    return [series.points[i].y_value for i in range(series.count_of_data_values)]


def put_charts(t, sheet):
    put_chart_data(sheet)
    chart = sheet.charts[sheet.charts.add(t.charts.ChartType.COLUMN, 20, 4, 30, 8)]
    chart.name, chart.title.text = "Sales", "Sales by region"
    chart.n_series.add("N1:N3", True)                 # on the chart's own sheet
    chart.n_series.add("=Sheet1!$N$1:$N$2", True)     # on the sheet named
    chart.n_series.category_data = "=Sheet1!$M$1:$M$3"


def has_charts(t, sheet):
    chart, = sheet.charts
    chart.calculate()
    assert (chart.name, chart.type, chart.title.text, chart.worksheet) == (
        "Sales", t.charts.ChartType.COLUMN, "Sales by region", sheet)
    assert [y_values(s) for s in chart.n_series] == [[3, 5, 2], [3, 5]]
    first = chart.n_series[0]
    assert [first.points[i].x_value for i in range(3)] == ["North", "South", "East"]


def change_charts(t, sheet):
    chart = sheet.charts[0]
    chart.title.text = "Changed"
    chart.n_series[1].values = "N2:N3"
    sheet.cells.get("N1").put_value(30)


def put_sparklines(t, sheet):
    put_chart_data(sheet)
    groups = sheet.sparkline_groups
    groups[groups.add(t.charts.SparklineType.LINE, "N1:N3", True, area(t, 0, 15, 0, 15))].sparklines.add("N1:N2", 1, 15)


def has_sparklines(t, sheet):
    group, = sheet.sparkline_groups
    assert group.type == t.charts.SparklineType.LINE
    assert [(s.data_range, s.row, s.column) for s in group.sparklines] == [("N1:N3", 0, 15), ("N1:N2", 1, 15)]
    assert group.sparklines == group.sparkline_collection


def change_sparklines(t, sheet):
    group = sheet.sparkline_groups[0]
    group.type = t.charts.SparklineType.COLUMN
    group.sparklines.add("N2:N3", 2, 15)
    group.sparklines[0].data_range = "M1:M3"


# Pivot tables over the table's cells H1:I2, and slicers and timelines over
# the table and a pivot table (put after them).
def names(fields):
    return [f.name for f in fields]


def put_pivots(t, sheet):
    pt, tables = t.pivot, sheet.pivot_tables
    own = tables[tables.add("H1:I2", "K1", "Own")]         # on the table's own sheet
    own.add_field_to_area(pt.PivotFieldType.ROW, "Region")
    own.add_field_to_area(pt.PivotFieldType.DATA, "Sales")
    tables.add("=Sheet1!H1:I2", "K10", "Named")           # on the sheet named


def has_pivots(t, sheet):
    pt = t.pivot
    own, named = sheet.pivot_tables
    for table in (own, named):
        table.refresh_data()
    assert [(p.name, names(p.base_fields)) for p in (own, named)] == [
        ("Own", ["Region", "Sales"]), ("Named", ["Region", "Sales"])]
    assert (names(own.row_fields), names(own.data_fields), names(own.column_fields), names(named.row_fields)) == (
        ["Region"], ["Sales"], [], [])
    sales = own.base_fields[1]
    assert (sales.region_type, sales.position, own.data_fields.type) == (pt.PivotFieldType.DATA, 0, pt.PivotFieldType.DATA)


def change_pivots(t, sheet):
    own = sheet.pivot_tables[0]
    own.add_field_to_area(t.pivot.PivotFieldType.COLUMN, "Region")
    own.data_fields.clear()
    sheet.pivot_tables[1].name = "Renamed"


def put_slicers(t, sheet):
    table = sheet.list_objects[0]
    sheet.slicers.add(table, table.list_columns[0], "E20")
    sheet.slicers.add(sheet.pivot_tables.get("Own"), "E30", "Sales")


def has_slicers(t, sheet):
    region, sales = sheet.slicers
    assert region.name.startswith("Region") and sales.name.startswith("Sales")  # renamed where taken
    assert [(s.caption, s.parent, s.slicer_cache.name, s.slicer_cache.source_name) for s in (region, sales)] == [
        ("Region", sheet, "Slicer_" + region.name, "Region"), ("Sales", sheet, "Slicer_" + sales.name, "Sales")]
    assert [[(i.value, i.selected) for i in s.slicer_cache.slicer_cache_items] for s in (region, sales)] == [
        [("North", True)], [(10, True)]]


def change_slicers(t, sheet):
    sheet.slicers[0].caption = "Area"
    sheet.slicers[1].slicer_cache.slicer_cache_items[0].selected = False


def put_timelines(t, sheet):
    sheet.timelines.add(sheet.pivot_tables.get("Own"), "H30", "Region")


def has_timelines(t, sheet):
    assert [(tl.name, tl.caption) for tl in sheet.timelines] == [("Region", "Region")]


def change_timelines(t, sheet):
    sheet.timelines[0].caption = "Area"
    sheet.timelines.add(sheet.pivot_tables.get("Own"), "H40", "Sales")


PARTS = {
    "values and formulas": (put_values, has_values, change_values),
    "styles of cells": (put_styles, has_styles, change_styles),
    "styles of rows and columns": (put_line_styles, has_line_styles, change_line_styles),
    "merged areas": (put_merges, has_merges, change_merges),
    "widths, heights and hidden lines": (put_layout, has_layout, change_layout),
    "comments and threads": (put_comments, has_comments, change_comments),
    "hyperlinks": (put_hyperlinks, has_hyperlinks, change_hyperlinks),
    "tables": (put_table, has_table, change_table),
    "validations, conditions and error checks": (put_checks, has_checks, change_checks),
    "the sheet's defined names": (put_name, has_name, change_name),
    "settings, page setup, filter, breaks and watches": (put_page, has_page, change_page),
    "pictures with their images": (put_pictures, has_pictures, change_pictures),
    "text boxes with their paragraphs": (put_text_boxes, has_text_boxes, change_text_boxes),
    "groups of shapes": (put_groups, has_groups, change_groups),
    "form controls": (put_form_controls, has_form_controls, change_form_controls),
    "ActiveX controls": (put_activex, has_activex, change_activex),
    "equations": (put_equations, has_equations, change_equations),
    "fills, lines, effects and paths": (put_formats, has_formats, change_formats),
    "charts with their series": (put_charts, has_charts, change_charts),
    "sparkline groups": (put_sparklines, has_sparklines, change_sparklines),
    "pivot tables": (put_pivots, has_pivots, change_pivots),
    "slicers": (put_slicers, has_slicers, change_slicers),
    "timelines": (put_timelines, has_timelines, change_timelines),
}


# Each way of copying: the copy of `source`, a sheet of `book`; `other` is another workbook.
WAYS = {
    "add_copy by index": lambda book, other, source: book.worksheets[book.worksheets.add_copy(0)],
    "add_copy by name": lambda book, other, source: book.worksheets[book.worksheets.add_copy("sheet1")],
    "add_copy from a list": lambda book, other, source: (book.worksheets.add_copy([source], ["Copy"]),
                                                          book.worksheets.get("Copy"))[1],
    "copy in its workbook": lambda book, other, source: copied_into(book.worksheets.add("Target"), source),
    "copy into another workbook": lambda book, other, source: copied_into(other.worksheets[0], source),
    "add_copy into another workbook": lambda book, other, source: (other.worksheets.add_copy([source], ["Copy"]),
                                                                    other.worksheets.get("Copy"))[1],
}


def copied_into(target, source):
    target.copy(source)
    return target


@pytest.fixture
def source_book(tabrix):
    book = tabrix.Workbook()
    for put, _, _ in PARTS.values():
        put(tabrix, book.worksheets[0])
    return book


@pytest.mark.parametrize("way", WAYS.values(), ids=WAYS.keys())
@pytest.mark.parametrize("part", PARTS, ids=PARTS.keys())
def test_a_copy_holds_each_part_of_its_source_and_is_its_own(tabrix, source_book, way, part):
    put, has, change = PARTS[part]
    source = source_book.worksheets[0]
    copy = way(source_book, tabrix.Workbook(), source)
    has(tabrix, copy)
    change(tabrix, copy)
    has(tabrix, source)
    with pytest.raises(AssertionError):
        has(tabrix, copy)


def sheet_in_openpyxl(sheet):
    """What openpyxl reads of a sheet's cells, formats, merges, sizes and tables."""
    cells = {c.coordinate: (c.value, c.font.name, c.font.b, c.font.i, c.number_format)
             for row in sheet.iter_rows() for c in row if c.value is not None or c.has_style}
    columns = {k: (d.width, d.hidden) for k, d in sheet.column_dimensions.items() if d.customWidth or d.hidden}
    rows = {k: (d.height, d.hidden) for k, d in sheet.row_dimensions.items() if d.customHeight or d.hidden}
    tables = [(t.ref, [(c.name, c.totalsRowFunction) for c in t.tableColumns]) for t in sheet_tables(sheet).values()]
    return cells, sorted(str(r) for r in sheet.merged_cells.ranges), columns, rows, tables


@pytest.mark.parametrize("way", WAYS.values(), ids=WAYS.keys())
def test_a_copy_saves_as_its_source_does(tabrix, tmp_path, schema_errors, source_book, way):
    other = tabrix.Workbook()
    source = source_book.worksheets[0]
    copy = way(source_book, other, source)
    book_of_copy = other if copy.workbook == other else source_book
    paths = {"source": tmp_path / "source.xlsx", "copy": tmp_path / "copy.xlsx"}
    source_book.save(str(paths["source"]))
    book_of_copy.save(str(paths["copy"]))
    for path in paths.values():
        assert schema_errors(path) == []
    theirs = openpyxl.load_workbook(paths["copy"])[copy.name]
    assert sheet_in_openpyxl(theirs) == sheet_in_openpyxl(openpyxl.load_workbook(paths["source"])["Sheet1"])
    assert len(sheet_tables(theirs)) == 1
    back = tabrix.Workbook(str(paths["copy"])).worksheets.get(copy.name)
    for part in ("values and formulas", "styles of cells", "merged areas", "widths, heights and hidden lines", "tables"):
        PARTS[part][1](tabrix, back)


def test_table_names_stay_unique_in_the_workbook(tabrix, source_book):
    sheets = source_book.worksheets
    copies = [sheets[sheets.add_copy(0)] for _ in range(2)]
    assert [s.list_objects[0].display_name for s in [sheets[0]] + copies] == ["Table1", "Table1_2", "Table1_3"]
    other = tabrix.Workbook()
    other.worksheets[0].copy(sheets[0])
    assert other.worksheets[0].list_objects[0].display_name == "Table1"


def test_slicer_names_stay_unique_in_the_workbook(tabrix, source_book):
    sheets = source_book.worksheets
    copies = [sheets[sheets.add_copy(0)] for _ in range(2)]
    assert [[(s.name, s.slicer_cache.name) for s in sheet.slicers] for sheet in [sheets[0]] + copies] == [
        [(f"Region{n}", f"Slicer_Region{n}"), (f"Sales{n}", f"Slicer_Sales{n}")] for n in ("", " 1", " 2")]
    other = tabrix.Workbook()
    other.worksheets[0].copy(sheets[0])
    assert [s.name for s in other.worksheets[0].slicers] == ["Region", "Sales"]


def test_a_sheet_made_a_copy_keeps_its_name_and_visibility_and_nothing_else(tabrix, source_book):
    sheets = source_book.worksheets
    target = sheets.add("Target")
    target.cells.get("Z9").put_value("gone")
    target.comments.add("Z9")
    target.text_boxes.add(1, 1, 50, 50)
    sheets[0].is_visible = False
    target.copy(sheets[0])
    assert (target.name, target.code_name, target.is_visible, target.index) == ("Target", "Target", True, 1)
    assert target.cells.get("Z9").value is None and target.comments.get("Z9") is None
    assert [s.name for s in target.shapes] == [s.name for s in sheets[0].shapes]  # its own text box is gone
    added = sheets[sheets.add_copy(0)]
    assert (added.name, added.is_visible) == ("Sheet1 (2)", False)  # a hidden sheet's copy is hidden


def test_copied_shapes_are_the_copys_and_new_ones_take_ids_of_their_own(tabrix, source_book):
    sheets = source_book.worksheets
    source = sheets[0]
    copy = sheets[sheets.add_copy(0)]
    assert [s.name for s in copy.shapes] == [s.name for s in source.shapes]
    assert all(c.worksheet == copy and c != s for c, s in zip(copy.shapes, source.shapes))
    added = copy.shapes.add_rectangle(0, 0, 0, 0, 5, 5)
    group = tabrix.drawing.GroupShape._cast_as(copy.shapes.get("Pair")).value
    assert added.id > max(s.id for s in list(copy.shapes)[:-1] + list(group))
    assert added.name not in [s.name for s in source.shapes]
    copy.shapes.delete_shape(copy.shapes.get("Logo"))
    assert (len(copy.pictures), len(source.pictures), source.pictures[0].data) == (0, 1, LOGO)


# How each way names its copy in a range text.
COPY_PREFIX = {"Sheet1 (2)": "'Sheet1 (2)'!", "Copy": "Copy!", "Target": "Target!", "Sheet1": "Sheet1!"}


@pytest.mark.parametrize("way", WAYS.values(), ids=WAYS.keys())
def test_a_copied_chart_reads_the_copys_cells_where_its_source_read_its_own(tabrix, source_book, way):
    source = source_book.worksheets[0]
    source.sparkline_groups[0].sparklines.add("Sheet1!N2:N3", 2, 15)
    copy = way(source_book, tabrix.Workbook(), source)
    prefix = COPY_PREFIX[copy.name]
    copy.cells.get("N2").put_value(50)
    chart = copy.charts[0]
    chart.calculate()
    assert [s.values for s in chart.n_series] == ["N1:N3", prefix + "N1:N2"]
    assert chart.n_series.category_data == f"={prefix}$M$1:$M$3"
    assert [y_values(s) for s in chart.n_series] == [[3, 50, 2], [3, 50]]
    assert copy.sparkline_groups[0].sparklines[2].data_range == prefix + "N2:N3"
    source.charts[0].calculate()
    assert [s.values for s in source.charts[0].n_series] == ["N1:N3", "Sheet1!N1:N2"]
    assert source.charts[0].n_series.category_data == "=Sheet1!$M$1:$M$3"
    assert [y_values(s) for s in source.charts[0].n_series] == [[3, 5, 2], [3, 5]]
    assert source.sparkline_groups[0].sparklines[2].data_range == "Sheet1!N2:N3"


@pytest.mark.parametrize("way", WAYS.values(), ids=WAYS.keys())
def test_a_copied_pivot_table_reads_the_copys_cells_where_its_source_read_its_own(tabrix, source_book, way):
    source = source_book.worksheets[0]
    copy = way(source_book, tabrix.Workbook(), source)
    copy.cells.get("I1").put_value("Revenue")
    for table in copy.pivot_tables:
        table.refresh_data()
    assert [names(p.base_fields) for p in copy.pivot_tables] == [["Region", "Revenue"]] * 2
    assert names(copy.pivot_tables[0].data_fields) == ["Revenue"]
    for table in source.pivot_tables:
        table.refresh_data()
    assert [names(p.base_fields) for p in source.pivot_tables] == [["Region", "Sales"]] * 2


def test_a_copied_chart_keeps_what_it_read_of_a_third_sheet(tabrix, source_book):
    sheets = source_book.worksheets
    data = sheets.add("Data")
    data.cells.get("A1").put_value(7)
    series = sheets[0].charts[0].n_series
    series[series.add("Data!A1", True)].name = "elsewhere"
    copy = sheets[sheets.add_copy(0)]
    assert (copy.charts[0].n_series[2].values, y_values(copy.charts[0].n_series[2])) == ("Data!A1", [7])
    other = tabrix.Workbook()
    other.worksheets[0].copy(sheets[0])
    third = other.worksheets[0].charts[0].n_series[2]
    assert (third.values, y_values(third)) == ("Data!A1", [7])  # what it read, until it is calculated
    with pytest.raises(RuntimeError, match="There is no worksheet named 'Data'"):
        other.worksheets[0].charts[0].calculate()


def test_a_copied_pivot_table_over_a_third_sheet_reads_that_sheet(tabrix, source_book):
    sheets = source_book.worksheets
    data = sheets.add("Data")
    data.cells.get("A1").put_value("Value")
    data.cells.get("A2").put_value(7)
    sheets[0].pivot_tables.add("Data!A1:A2", "K20", "Elsewhere")
    copy = sheets[sheets.add_copy(0)]
    other = tabrix.Workbook()
    other.worksheets[0].copy(sheets[0])
    data.cells.get("A1").put_value("Changed")
    for table in (copy.pivot_tables.get("Elsewhere"), other.worksheets[0].pivot_tables.get("Elsewhere")):
        table.refresh_data()
        assert names(table.base_fields) == ["Changed"]  # the block it was made over, in the source's workbook too


def test_a_sheet_copied_onto_itself_stays_as_it_is(tabrix, source_book):
    sheet = source_book.worksheets[0]
    sheet.copy(sheet)
    for _, has, _ in PARTS.values():
        has(tabrix, sheet)

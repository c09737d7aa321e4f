"""The published Python names that hold a digit. The generator's name rule
splits a digit from the capital after it (`GradientColor1` is
`gradient_color1`, but `AddR1C1` would be `add_r1_c1`), and the published
names do not follow one rule here (`filter_top10` beside `get_top_10_value`),
so each of them is pinned as published."""
import importlib

import pytest

NAMES = [
    ("varnox.tabrix.charts", "Chart", ["walls_and_gridlines_2d", "is_3d"]),
    ("varnox.tabrix.charts", "Series", ["has_3d_effect", "bar_3d_shape_type"]),
    ("varnox.tabrix.charts", "SeriesCollection", ["add_r1c1"]),
    ("varnox.tabrix.drawing", "FillFormat", ["gradient_color1", "gradient_color2"]),
    ("varnox.tabrix.drawing", "ShapePropertyCollection", ["has_format_3d", "clear_format_3d", "format_3d"]),
    ("varnox.tabrix.externalconnections", "WebQueryConnection", ["is_xl97", "is_xl2000"]),
    ("varnox.tabrix.pivot", "PivotField", ["filter_top10"]),
    ("varnox.tabrix.pivot", "PivotFilter", ["get_top_10_value", "value1", "value2"]),
    ("varnox.tabrix.pivot", "PivotFilterCollection", ["add_top_10_filter"]),
    ("varnox.tabrix.pivot", "PivotTable", ["is_excel_2003_compatible", "table_range1", "table_range2"]),
    ("varnox.tabrix.settings", "PivotGlobalizationSettings", ["get_short_text_of_12_months", "get_text_of_4_quaters"]),
    ("varnox.tabrix", "TabrixHelper", ["convert_r1c1_formula_to_a1", "convert_a1_formula_to_r1c1"]),
    ("varnox.tabrix", "Cell", ["r1c1_formula"]),
    ("varnox.tabrix", "FormulaParseOptions", ["r1c1_style"]),
    ("varnox.tabrix", "Name", ["r1c1_refers_to"]),
    ("varnox.tabrix", "HtmlSaveOptions", ["export_images_as_base64"]),
    ("varnox.tabrix", "MarkdownSaveOptions", ["export_images_as_base64"]),
    ("varnox.tabrix", "OoxmlSaveOptions", ["enable_zip64"]),
    ("varnox.tabrix", "OdsSaveOptions", ["is_strict_schema11"]),
    ("varnox.tabrix", "AutoFilter", ["filter_top10"]),
    ("varnox.tabrix", "DataSorter", ["key1", "order1", "key2", "order2", "key3", "order3"]),
    ("varnox.tabrix", "WorkbookSettings", ["date1904"]),
    ("varnox.tabrix", "TwoColorGradient", ["color1", "color2"]),
    ("varnox.tabrix", "Validation", ["get_formula1", "get_formula2", "set_formula1", "set_formula2",
                                     "formula1", "formula2", "value1", "value2"]),
    ("varnox.tabrix", "FormatCondition", ["get_formula1", "get_formula2", "set_formula1", "set_formula2",
                                          "formula1", "formula2", "top10"]),
    ("varnox.tabrix", "ColorScale", ["is_3_color_scale"]),
]


@pytest.mark.parametrize("module, class_name, names", NAMES, ids=[f"{c}" for _, c, _ in NAMES])
def test_published_names_with_digits(tabrix, module, class_name, names):
    cls = getattr(importlib.import_module(module), class_name)
    assert [name for name in names if name not in cls.__dict__] == []
    # Only the published form exists: no second name splits the digits otherwise.
    digits = {name for name in cls.__dict__ if any(ch.isdigit() for ch in name) and not name.startswith("_")}
    assert digits <= set(names) | {"set_" + name for name in names}, digits - set(names)

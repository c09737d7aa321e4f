"""The root module's style and formatting types: 29 wrapper classes with their
identity (bridge class, base, interface sets, collection element, indexer)
and 29 enumerations with every member and value, written out independently
of the API description; the tests hold both the description and the imported
module to them."""
from catalogue_check import check_description, check_lists, check_module

LIST = ("_IterableWrapper", "_IColWrapper")

# In the initializer's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("AboveAverage", "class", "4761F946", None, "", (), None, None),
    ("Border", "class", "CF0B0F3E", None, "", (), None, None),
    ("BorderCollection", "class", "1174823A", None, "", (), None, None),
    ("TabrixColor", "class", "238A7EDE", None, "", (), None, None),
    ("ColorScale", "class", "D6C19151", None, "", (), None, None),
    ("ConditionalFormattingCollection", "class", "8CFAFC79", None, "", LIST, "FormatConditionCollection", None),
    ("ConditionalFormattingIcon", "class", "B188DE31", None, "", (), None, None),
    ("ConditionalFormattingIconCollection", "class", "BF1E440F", None, "", LIST, "ConditionalFormattingIcon", None),
    ("ConditionalFormattingResult", "class", "2B8A12FF", None, "", (), None, None),
    ("ConditionalFormattingValue", "class", "11338BB2", None, "", (), None, None),
    ("ConditionalFormattingValueCollection", "class", "5FA928EB", None, "", LIST, "ConditionalFormattingValue", None),
    ("DataBar", "class", "B20405EC", None, "", (), None, None),
    ("DataBarBorder", "class", "96D93295", None, "", (), None, None),
    ("DefaultStyleSettings", "class", "4AF45F57", None, "", (), None, None),
    ("DxfCollection", "class", "C738C6EF", None, "", LIST, "Style", None),
    ("ErrorCheckOption", "class", "FEDC199F", None, "", (), None, None),
    ("ErrorCheckOptionCollection", "class", "C0CDD488", None, "", LIST, "ErrorCheckOption", None),
    ("Font", "class", "90621FEC", None, "", (), None, None),
    ("FormatCondition", "class", "23110A58", None, "", (), None, None),
    ("FormatConditionCollection", "class", "4DF6E4EF", None, "", (), None, "FormatCondition"),
    ("IconSet", "class", "42DBF90B", None, "", (), None, None),
    ("NegativeBarFormat", "class", "EA4E45F6", None, "", (), None, None),
    ("Style", "class", "1CFC247A", None, "", (), None, None),
    ("StyleFlag", "class", "C868842B", None, "", (), None, None),
    ("ThemeColor", "class", "E75E5F6B", None, "", (), None, None),
    ("Top10", "class", "792FD34F", None, "", (), None, None),
    ("TwoColorGradient", "class", "A484FB0C", None, "", (), None, None),
    ("Validation", "class", "60400D60", None, "", (), None, None),
    ("ValidationCollection", "class", "AEB6C9CB", None, "", LIST, "Validation", None),
]
# In the initializer's build order, with their bridge hashes.
ENUMS = [
    ("BackgroundType", "15132767"), ("BorderType", "97FDCFF6"), ("BuiltinStyleType", "0DB47171"),
    ("CellBorderType", "99671B1E"), ("ColorType", "AEABDF5B"), ("CopyFormatType", "E5D8C522"),
    ("DataBarAxisPosition", "188078C1"), ("DataBarBorderType", "5EB2A674"), ("DataBarFillType", "DD5FBAA0"),
    ("DataBarNegativeColorType", "94928904"), ("ErrorCheckType", "BDC6A175"), ("FontSchemeType", "25A5AA3F"),
    ("FontUnderlineType", "56B2E063"), ("FormatConditionType", "DB486E20"),
    ("FormatConditionValueType", "2073E340"), ("IconSetType", "EA3A9199"), ("NumberCategoryType", "B8E88F6B"),
    ("OperatorType", "13D77B79"), ("StyleModifyFlag", "E0608841"), ("TextAlignmentType", "210A8DD7"),
    ("TextCapsType", "B7804B25"), ("TextCrossType", "E0C4C6EC"), ("TextDirectionType", "D3941A6C"),
    ("TextOrientationType", "4057938A"), ("TextStrikeType", "D4E146A4"), ("ThemeColorType", "DF33AAD9"),
    ("TimePeriodType", "73DA6CC1"), ("ValidationAlertType", "6621FE68"), ("ValidationType", "A8B7A982"),
]
MEMBERS = {
    "BackgroundType": [("DIAGONAL_CROSSHATCH", 9), ("DIAGONAL_STRIPE", 8), ("GRAY6", 18), ("GRAY12", 17),
                       ("GRAY25", 4), ("GRAY50", 2), ("GRAY75", 3), ("HORIZONTAL_STRIPE", 5), ("NONE", 0),
                       ("REVERSE_DIAGONAL_STRIPE", 7), ("SOLID", 1), ("THICK_DIAGONAL_CROSSHATCH", 10),
                       ("THIN_DIAGONAL_CROSSHATCH", 16), ("THIN_DIAGONAL_STRIPE", 14),
                       ("THIN_HORIZONTAL_CROSSHATCH", 15), ("THIN_HORIZONTAL_STRIPE", 11),
                       ("THIN_REVERSE_DIAGONAL_STRIPE", 13), ("THIN_VERTICAL_STRIPE", 12), ("VERTICAL_STRIPE", 6)],
    "BorderType": [("LEFT_BORDER", 1), ("RIGHT_BORDER", 2), ("TOP_BORDER", 4), ("BOTTOM_BORDER", 8),
                   ("DIAGONAL_DOWN", 16), ("DIAGONAL_UP", 32), ("VERTICAL", 64), ("HORIZONTAL", 128),
                   ("SIDE_BORDERS", 15), ("DIAGONAL", 48), ("DYNAMIC_STYLE_BORDERS", 192), ("NONE", 0)],
    "BuiltinStyleType": [("TWENTY_PERCENT_ACCENT1", 30), ("TWENTY_PERCENT_ACCENT2", 34),
                         ("TWENTY_PERCENT_ACCENT3", 38), ("TWENTY_PERCENT_ACCENT4", 42),
                         ("TWENTY_PERCENT_ACCENT5", 46), ("TWENTY_PERCENT_ACCENT6", 50),
                         ("FORTY_PERCENT_ACCENT1", 31), ("FORTY_PERCENT_ACCENT2", 35),
                         ("FORTY_PERCENT_ACCENT3", 39), ("FORTY_PERCENT_ACCENT4", 43),
                         ("FORTY_PERCENT_ACCENT5", 47), ("FORTY_PERCENT_ACCENT6", 51),
                         ("SIXTY_PERCENT_ACCENT1", 32), ("SIXTY_PERCENT_ACCENT2", 36),
                         ("SIXTY_PERCENT_ACCENT3", 40), ("SIXTY_PERCENT_ACCENT4", 44),
                         ("SIXTY_PERCENT_ACCENT5", 48), ("SIXTY_PERCENT_ACCENT6", 52), ("ACCENT1", 29),
                         ("ACCENT2", 33), ("ACCENT3", 37), ("ACCENT4", 41), ("ACCENT5", 45), ("ACCENT6", 49),
                         ("BAD", 27), ("CALCULATION", 22), ("CHECK_CELL", 23), ("COMMA", 3), ("COMMA1", 6),
                         ("CURRENCY", 4), ("CURRENCY1", 7), ("EXPLANATORY_TEXT", 53), ("GOOD", 26), ("HEADER1", 16),
                         ("HEADER2", 17), ("HEADER3", 18), ("HEADER4", 19), ("HYPERLINK", 8),
                         ("FOLLOWED_HYPERLINK", 9), ("INPUT", 20), ("LINKED_CELL", 24), ("NEUTRAL", 28),
                         ("NORMAL", 0), ("NOTE", 10), ("OUTPUT", 21), ("PERCENT", 5), ("TITLE", 15), ("TOTAL", 25),
                         ("WARNING_TEXT", 11), ("ROW_LEVEL", 1), ("COLUMN_LEVEL", 2)],
    "CellBorderType": [("DASH_DOT", 9), ("DASH_DOT_DOT", 11), ("DASHED", 3), ("DOTTED", 4), ("DOUBLE", 6),
                       ("HAIR", 7), ("MEDIUM_DASH_DOT", 10), ("MEDIUM_DASH_DOT_DOT", 12), ("MEDIUM_DASHED", 8),
                       ("NONE", 0), ("MEDIUM", 2), ("SLANTED_DASH_DOT", 13), ("THICK", 5), ("THIN", 1)],
    "ColorType": [("AUTOMATIC", 0), ("AUTOMATIC_INDEX", 1), ("RGB", 2), ("INDEXED_COLOR", 3), ("THEME", 4)],
    "CopyFormatType": [("SAME_AS_ABOVE", 0), ("SAME_AS_BELOW", 1), ("CLEAR", 2)],
    "DataBarAxisPosition": [("AUTOMATIC", 0), ("MIDPOINT", 1), ("NONE", 2)],
    "DataBarBorderType": [("NONE", 0), ("SOLID", 1)],
    "DataBarFillType": [("SOLID", 0), ("GRADIENT", 1)],
    "DataBarNegativeColorType": [("COLOR", 0), ("SAME_AS_POSITIVE", 1)],
    "ErrorCheckType": [("EVALUATION_ERROR", 1), ("CALC", 1), ("EMPTY_CELL_REF", 2), ("NUMBER_STORED_AS_TEXT", 4),
                       ("TEXT_NUMBER", 4), ("INCONSIST_RANGE", 8), ("INCONSIST_FORMULA", 16),
                       ("TWO_DIGIT_TEXT_YEAR", 32), ("TEXT_DATE", 32), ("UNLOCKED_FORMULA", 64),
                       ("UNPROCTED_FORMULA", 64), ("TABLE_DATA_VALIDATION", 128), ("VALIDATION", 128),
                       ("CALCULATED_COLUMN", 129)],
    "FontSchemeType": [("NONE", 0), ("MAJOR", 1), ("MINOR", 2)],
    "FontUnderlineType": [("NONE", 0), ("SINGLE", 1), ("DOUBLE", 2), ("ACCOUNTING", 3), ("DOUBLE_ACCOUNTING", 4),
                          ("DASH", 5), ("DASH_DOT_DOT_HEAVY", 6), ("DASH_DOT_HEAVY", 7), ("DASHED_HEAVY", 8),
                          ("DASH_LONG", 9), ("DASH_LONG_HEAVY", 10), ("DOT_DASH", 11), ("DOT_DOT_DASH", 12),
                          ("DOTTED", 13), ("DOTTED_HEAVY", 14), ("HEAVY", 15), ("WAVE", 16), ("WAVY_DOUBLE", 17),
                          ("WAVY_HEAVY", 18), ("WORDS", 19)],
    "FormatConditionType": [("CELL_VALUE", 1), ("EXPRESSION", 2), ("TOP10", 4), ("UNIQUE_VALUES", 8),
                            ("DUPLICATE_VALUES", 16), ("CONTAINS_TEXT", 32), ("NOT_CONTAINS_TEXT", 64),
                            ("BEGINS_WITH", 128), ("ENDS_WITH", 256), ("CONTAINS_BLANKS", 512),
                            ("NOT_CONTAINS_BLANKS", 1024), ("CONTAINS_ERRORS", 2048), ("NOT_CONTAINS_ERRORS", 4096),
                            ("TIME_PERIOD", 8192), ("ABOVE_AVERAGE", 16384), ("COLOR_SCALE", 32768),
                            ("DATA_BAR", 65536), ("ICON_SET", 131072)],
    "FormatConditionValueType": [("FORMULA", 0), ("MAX", 1), ("MIN", 2), ("NUMBER", 3), ("PERCENT", 4),
                                 ("PERCENTILE", 5), ("AUTOMATIC_MAX", 6), ("AUTOMATIC_MIN", 7)],
    "IconSetType": [("ARROWS3", 0), ("ARROWS_GRAY3", 1), ("FLAGS3", 2), ("SIGNS3", 3), ("SYMBOLS3", 4),
                    ("SYMBOLS32", 5), ("TRAFFIC_LIGHTS31", 6), ("TRAFFIC_LIGHTS32", 7), ("ARROWS4", 8),
                    ("ARROWS_GRAY4", 9), ("RATING4", 10), ("RED_TO_BLACK4", 11), ("TRAFFIC_LIGHTS4", 12),
                    ("ARROWS5", 13), ("ARROWS_GRAY5", 14), ("QUARTERS5", 15), ("RATING5", 16), ("STARS3", 17),
                    ("BOXES5", 18), ("TRIANGLES3", 19), ("NONE", 20), ("CUSTOM_SET", 21), ("SMILIES3", 22),
                    ("COLOR_SMILIES3", 23)],
    "NumberCategoryType": [("GENERAL", 0), ("TEXT", 1), ("NUMBER", 2), ("DATE", 3), ("TIME", 4), ("FRACTION", 5),
                           ("SCIENTIFIC", 6)],
    "OperatorType": [("BETWEEN", 0), ("EQUAL", 1), ("GREATER_THAN", 2), ("GREATER_OR_EQUAL", 3), ("LESS_THAN", 4),
                     ("LESS_OR_EQUAL", 5), ("NONE", 6), ("NOT_BETWEEN", 7), ("NOT_EQUAL", 8)],
    "StyleModifyFlag": [("LEFT_BORDER", 256), ("RIGHT_BORDER", 512), ("TOP_BORDER", 1024), ("BOTTOM_BORDER", 2048),
                        ("DIAGONAL_DOWN_BORDER", 4096), ("DIAGONAL_UP_BORDER", 8192), ("HORIZONTAL_BORDER", 32),
                        ("VERTICAL_BORDER", 64), ("SIDE_BORDERS", 3840), ("DIAGONAL", 12288),
                        ("DYNAMIC_STYLE_BORDERS", 96), ("BORDERS", 16224), ("NUMBER_FORMAT", 16384),
                        ("HORIZONTAL_ALIGNMENT", 32768), ("VERTICAL_ALIGNMENT", 65536), ("INDENT", 131072),
                        ("ROTATION", 262144), ("WRAP_TEXT", 524288), ("SHRINK_TO_FIT", 1048576),
                        ("TEXT_DIRECTION", 2097152), ("RELATIVE_INDENT", 128), ("ALIGNMENT_SETTINGS", 4161664),
                        ("PATTERN", 4194304), ("FOREGROUND_COLOR", 8388608), ("BACKGROUND_COLOR", 16777216),
                        ("CELL_SHADING", 29360128), ("LOCKED", 67108864), ("HIDE_FORMULA", 134217728),
                        ("PROTECTION_SETTINGS", 201326592), ("FONT_SIZE", 1), ("FONT_NAME", 2), ("FONT_COLOR", 3),
                        ("FONT_WEIGHT", 4), ("FONT_ITALIC", 5), ("FONT_UNDERLINE", 6), ("FONT_STRIKE", 7),
                        ("FONT_SCRIPT", 8), ("FONT_FAMILY", 9), ("FONT_CHARSET", 10), ("FONT_SCHEME", 11),
                        ("FONT_DIRTY", 12), ("FONT_SPELLING_ERROR", 13), ("FONT_U_FILL_TX", 14),
                        ("FONT_SPACING", 15), ("FONT_KERNING", 16), ("FONT_EQUALIZE", 17), ("FONT_CAP", 18),
                        ("FONT_VERTICAL_TEXT", 19), ("FONT", 31), ("ALL", 234881023), ("NONE", 0)],
    "TextAlignmentType": [("GENERAL", 1792), ("BOTTOM", 528), ("CENTER", 1802), ("CENTER_ACROSS", 1286),
                          ("DISTRIBUTED", 807), ("FILL", 1284), ("JUSTIFY", 1821), ("LEFT", 257), ("RIGHT", 259),
                          ("TOP", 512), ("JUSTIFIED_LOW", 832), ("THAI_DISTRIBUTED", 896)],
    "TextCapsType": [("NONE", 0), ("ALL", 1), ("SMALL", 2)],
    "TextCrossType": [("DEFAULT", 1), ("CROSS_KEEP", 2), ("CROSS_OVERRIDE", 3), ("STRICT_IN_CELL", 4)],
    "TextDirectionType": [("CONTEXT", 0), ("LEFT_TO_RIGHT", 1), ("RIGHT_TO_LEFT", 2)],
    "TextOrientationType": [("CLOCK_WISE", 0), ("COUNTER_CLOCK_WISE", 1), ("NO_ROTATION", 2), ("TOP_TO_BOTTOM", 3)],
    "TextStrikeType": [("SINGLE", 0), ("DOUBLE", 1), ("NONE", 2)],
    "ThemeColorType": [("BACKGROUND1", 0), ("TEXT1", 1), ("BACKGROUND2", 2), ("TEXT2", 3), ("ACCENT1", 4),
                       ("ACCENT2", 5), ("ACCENT3", 6), ("ACCENT4", 7), ("ACCENT5", 8), ("ACCENT6", 9),
                       ("HYPERLINK", 10), ("FOLLOWED_HYPERLINK", 11), ("STYLE_COLOR", 12)],
    "TimePeriodType": [("TODAY", 0), ("YESTERDAY", 1), ("TOMORROW", 2), ("LAST_7_DAYS", 3), ("THIS_MONTH", 4),
                       ("LAST_MONTH", 5), ("NEXT_MONTH", 6), ("THIS_WEEK", 7), ("LAST_WEEK", 8), ("NEXT_WEEK", 9),
                       ("THIS_YEAR", 10), ("LAST_YEAR", 11), ("NEXT_YEAR", 12)],
    "ValidationAlertType": [("INFORMATION", 0), ("STOP", 1), ("WARNING", 2)],
    "ValidationType": [("ANY_VALUE", 0), ("WHOLE_NUMBER", 1), ("DECIMAL", 2), ("LIST", 3), ("DATE", 4), ("TIME", 5),
                       ("TEXT_LENGTH", 6), ("CUSTOM", 7)],
}

CATALOGUE = {
    "module": "varnox.tabrix", "namespace": "Varnox.Tabrix",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": {"BorderType", "OperatorType", "StyleModifyFlag"},
}


def test_the_counts_are_those_of_the_parts():
    check_lists(CATALOGUE, classes=29, enums=29, members=333)
    assert sum(1 for c in CLASSES if c[1] == "interface") == 0


def test_the_description_holds_the_catalogue(api):
    check_description(api, CATALOGUE)


def test_the_module_holds_the_catalogue(tabrix):
    check_module(tabrix, CATALOGUE)


# The bridge tables of the classes: name -> (slot count, {slot: member}) for
# the slots where a table turns from one member group to the next.
TABLES = {
    "Style": (82, {0: "ctor_000_Style", 2: "call_001_SetBorder", 11: "call_000_ToJson",
                   12: "get_BackgroundThemeColor", 20: "get_Borders", 45: "get_Font", 76: "get_IsDateTime"}),
    "StyleFlag": (66, {1: "get_All", 60: "set_QuotePrefix"}),
    "Font": (42, {0: "call_000_Equals", 29: "get_Color", 36: "set_SchemeType"}),
    "Border": (13, {0: "get_ThemeColor", 7: "set_LineStyle"}),
    "BorderCollection": (12, {0: "call_000_Get", 6: "set_DiagonalStyle"}),
    "TabrixColor": (19, {0: "call_000_SetTintOfShapeColor", 3: "get_Type", 4: "get_ThemeColor"}),
    "ThemeColor": (10, {0: "ctor_000_ThemeColor", 4: "set_Tint"}),
    "DefaultStyleSettings": (15, {0: "get_BuiltInPreference", 9: "set_VerticalAlignment"}),
    "DxfCollection": (15, {6: "call_002_LastIndexOf", 9: "set_Capacity"}),
    "TwoColorGradient": (14, {0: "ctor_000_TwoColorGradient", 8: "set_Variant"}),
    "Validation": (51, {14: "call_000_Copy", 15: "get_Operator", 45: "get_Areas"}),
    "ValidationCollection": (20, {1: "call_001_Add", 12: "call_000_BinarySearch", 14: "set_Capacity"}),
    "ErrorCheckOption": (11, {0: "call_000_IsErrorCheck", 5: "call_000_RemoveRange"}),
    "ErrorCheckOptionCollection": (16, {7: "call_000_Add", 10: "set_Capacity"}),
    "FormatCondition": (37, {8: "call_000_SetFormula2", 9: "get_Formula1", 24: "get_DataBar", 31: "set_TimePeriod"}),
    "FormatConditionCollection": (16, {3: "call_001_RemoveArea", 9: "get_RangeCount", 10: "btp_SqGetItem"}),
    "ConditionalFormattingCollection": (17, {7: "call_000_RemoveArea", 8: "call_000_Add", 11: "set_Capacity"}),
    "ConditionalFormattingValue": (11, {0: "get_Value", 5: "set_IsGTE"}),
    "ConditionalFormattingValueCollection": (16, {7: "call_000_Add", 10: "set_Capacity"}),
    "ConditionalFormattingResult": (10, {0: "get_ConditionalStyle", 4: "get_ColorScaleResult"}),
    "DataBar": (26, {0: "call_000_ToImage", 9: "get_BarBorder", 12: "get_MaxCfvo", 20: "set_ShowValue"}),
    "DataBarBorder": (9, {0: "get_Color", 3: "set_Type"}),
    "NegativeBarFormat": (13, {0: "get_BorderColor", 7: "set_ColorType"}),
    "IconSet": (14, {0: "get_CfIcons", 4: "get_IsCustom", 8: "set_Reverse"}),
    "ConditionalFormattingIcon": (12, {0: "call_000_GetIconImageData", 2: "get_ImageData", 6: "set_Index"}),
    "ConditionalFormattingIconCollection": (17, {1: "call_001_Add", 9: "call_000_BinarySearch",
                                                 11: "set_Capacity"}),
    "ColorScale": (16, {0: "get_Is3ColorScale", 4: "get_MaxCfvo", 10: "set_MaxColor"}),
    "Top10": (12, {0: "ctor_000_Top10", 6: "set_Rank"}),
    "AboveAverage": (12, {0: "ctor_000_AboveAverage", 6: "set_StdDev"}),
}


def test_every_class_has_its_bridge_table(api):
    import naming  # tools/bindgen, on the path since the conftest imported generated_support
    assert set(TABLES) == {c[0] for c in CLASSES}
    for name, (count, anchors) in TABLES.items():
        slots = naming.slots(api.type("Varnox.Tabrix." + name))
        assert (len(slots), {i: slots[i] for i in anchors}) == (count, anchors), name

"""The catalogue of varnox.tabrix.drawing: its 76 wrapper classes and 45
enumerations in the order its initializer readies, builds and registers
them, each class's identity (bridge hash, Python base, interface sets,
collection element, indexer) and every enumeration member with its value.
The lists are written out independently of the API description; the tests
hold both the description and the imported module to them."""
import enum

import pytest

MODULE = "varnox.tabrix.drawing"
BRIDGE = "BdrNs_Varnox.BdrNs_Tabrix.BdrNs_Drawing.BdrCs_"
LIST = ("_IterableWrapper", "_IColWrapper")

# The classes Python code can construct.
CONSTRUCTED = {"SignatureLine", "PicFormatOption", "TilePicOption", "ShapePath", "ShapeGuideCollection",
               "ShapePathPointCollection", "ShapeSegmentPathCollection"}

# Readying and registration order: a fixed list, not the ordinal order of the
# names (TabrixDrawing stands between Button and ChartShape).
# (name, bridge hash, Python base, list element, indexer element).
CLASSES = [
    ("ArcShape", "3A5DCA8D", "Shape", None, None),
    ("Area", "F2EF71B7", None, None, None),
    ("AutomaticFill", "8755EE34", "Fill", None, None),
    ("BaseShapeGuide", "05EB8601", None, None, None),
    ("Bevel", "CDE26FDB", None, None, None),
    ("Button", "B3E14ADD", "Shape", None, None),
    ("TabrixDrawing", "B8D75F0F", "Shape", None, None),
    ("ChartShape", "86810BF5", "Shape", None, None),
    ("CheckBox", "06965E91", "Shape", None, None),
    ("CheckBoxCollection", "48457122", None, "CheckBox", None),
    ("ColorHelper", "EE6B5585", None, None, None),
    ("ComboBox", "7C15608A", "Shape", None, None),
    ("CommentShape", "1934FA51", "Shape", None, None),
    ("CustomGeometry", "2C1CF28F", "Geometry", None, None),
    ("CustomXmlShape", "A8EDA9E9", "Shape", None, None),
    ("DialogBox", "78C7FA29", "Shape", None, None),
    ("Fill", "DAE54F50", None, None, None),
    ("FillFormat", "09C21157", None, None, None),
    ("Format3D", "0962C090", None, None, None),
    ("Geometry", "EFEE236E", None, None, None),
    ("GlowEffect", "9964B7FF", None, None, None),
    ("GradientFill", "F4E95B59", "Fill", None, None),
    ("GradientStop", "3BFF456D", None, None, None),
    ("GradientStopCollection", "A5009B1F", None, "GradientStop", None),
    ("GroupBox", "AF9D7DCE", "Shape", None, None),
    ("GroupFill", "5D37DD1E", "Fill", None, None),
    ("GroupShape", "5D889B77", "Shape", None, "Shape"),
    ("Label", "B36D5B40", "Shape", None, None),
    ("Line", "53FF9B88", None, None, None),
    ("LineFormat", "90A5D29F", "FillFormat", None, None),
    ("LineShape", "EC031FF0", "Shape", None, None),
    ("ListBox", "4A182504", "Shape", None, None),
    ("MsoFillFormat", "10D9F177", None, None, None),
    ("MsoFillFormatHelper", "6E11447C", None, None, None),
    ("MsoFormatPicture", "CBD04678", None, None, None),
    ("MsoLineFormat", "19BF28AD", None, None, None),
    ("MsoLineFormatHelper", "D7761AF4", None, None, None),
    ("MsoTextFrame", "2481024B", None, None, None),
    ("NoneFill", "A0209F70", "Fill", None, None),
    ("OleObject", "2EB84F58", "Shape", None, None),
    ("OleObjectCollection", "D0829082", None, "OleObject", None),
    ("Oval", "89F800E5", "Shape", None, None),
    ("PatternFill", "A2DCBF1A", "Fill", None, None),
    ("PicFormatOption", "FF4BDBF9", None, None, None),
    ("Picture", "A16A6E7D", "Shape", None, None),
    ("PictureCollection", "0FC365A3", None, "Picture", None),
    ("RadioButton", "32482EE8", "Shape", None, None),
    ("RectangleShape", "1390E30B", "Shape", None, None),
    ("ReflectionEffect", "7DF9AE5A", None, None, None),
    ("ScrollBar", "518B9529", "Shape", None, None),
    ("ShadowEffect", "1C062859", None, None, None),
    ("Shape", "225A181B", None, None, None),
    ("ShapeCollection", "EC059FC8", None, "Shape", None),
    ("ShapeGuide", "A0EAE156", "BaseShapeGuide", None, None),
    ("ShapeGuideCollection", "EE827B2F", None, "ShapeGuide", None),
    ("ShapePath", "C79EA650", None, None, None),
    ("ShapePathCollection", "69C8EF31", None, "ShapePath", None),
    ("ShapePathPoint", "1BD7491A", None, None, None),
    ("ShapePathPointCollection", "C598E089", None, "ShapePathPoint", None),
    ("ShapePropertyCollection", "83779ABC", None, None, None),
    ("ShapeSegmentPath", "7C33D5A5", None, None, None),
    ("ShapeSegmentPathCollection", "C257DB44", None, "ShapeSegmentPath", None),
    ("SignatureLine", "67A4F57C", None, None, None),
    ("SlicerShape", "98F72421", "Shape", None, None),
    ("SmartArtShape", "9CCC9D5C", "Shape", None, None),
    ("SolidFill", "370B2E73", "Fill", None, None),
    ("Spinner", "A8BC69E7", "Shape", None, None),
    ("TextBox", "4D654397", "Shape", None, None),
    ("TextBoxCollection", "53FC46C3", None, "TextBox", None),
    ("TextEffectFormat", "D46B24B3", None, None, None),
    ("TextureFill", "1DFBBC22", "Fill", None, None),
    ("ThreeDFormat", "1CB8EBA2", None, None, None),
    ("TilePicOption", "F8B9AF9C", None, None, None),
    ("TimelineShape", "912C283B", "Shape", None, None),
    ("VmlShapeGuide", "AF6144B0", "BaseShapeGuide", None, None),
    ("WebExtensionShape", "EBB53B5C", "Shape", None, None),
]
CLASS_NAMES = [c[0] for c in CLASSES]
COLLECTIONS = [c[0] for c in CLASSES if c[3]]

# Build order of the enumerations (the ordinal order of the names), with their
# bridge hashes; all are IntEnum.
ENUMS = [
    ("AutoShapeType", "CD0C7975"), ("BevelPresetType", "28028682"), ("BevelType", "75C4D74A"),
    ("CheckValueType", "C811B142"), ("DataLabelShapeType", "C46F2741"), ("FillPattern", "9A358C17"),
    ("FillPictureType", "66D5FAB9"), ("FillType", "B2390501"), ("FormatSetType", "1C71921F"),
    ("GradientColorType", "966358D4"), ("GradientDirectionType", "162FD9A6"), ("GradientFillType", "9C6D633A"),
    ("GradientPresetType", "A63F1C3A"), ("GradientStyleType", "CCC0D9F3"), ("ImageType", "32A00DBE"),
    ("LightRigDirectionType", "CA5E8192"), ("LightRigType", "876C4177"), ("LineCapType", "49463FEC"),
    ("LineJoinType", "316EFEF1"), ("LineType", "6B3BBF58"), ("MirrorType", "D4ECF034"),
    ("MsoArrowheadLength", "B191A797"), ("MsoArrowheadStyle", "BA9C006C"), ("MsoArrowheadWidth", "1B5EAC03"),
    ("MsoDrawingType", "749CCC97"), ("MsoLineDashStyle", "83348188"), ("MsoLineStyle", "D57EC3D2"),
    ("MsoPresetTextEffect", "235CF739"), ("MsoPresetTextEffectShape", "FCAF6F56"), ("PlacementType", "8C7B0219"),
    ("PresetCameraType", "59C5B4A8"), ("PresetMaterialType", "3B73C474"), ("PresetShadowType", "B628A1BF"),
    ("PresetThemeGradientType", "47FDCA08"), ("PresetWordArtStyle", "FE2522DA"),
    ("RectangleAlignmentType", "3BA4AA76"), ("ReflectionEffectType", "0500B272"), ("SelectionType", "3548391E"),
    ("ShapeAnchorType", "932B6923"), ("ShapeLockType", "71865449"), ("ShapePathType", "FF74B923"),
    ("SignatureType", "C11D5857"), ("TextOverflowType", "943B6EC3"), ("TextureType", "120998B1"),
    ("WeightType", "7521FC6C"),
]
ENUM_NAMES = [e[0] for e in ENUMS]

# AutoShapeType: runs of consecutive values, each from its first value.
RUN_0 = [
    "NOT_PRIMITIVE", "RECTANGLE", "ROUNDED_RECTANGLE", "OVAL", "DIAMOND", "ISOSCELES_TRIANGLE",
    "RIGHT_TRIANGLE", "PARALLELOGRAM", "TRAPEZOID", "HEXAGON", "OCTAGON", "CROSS", "STAR5", "RIGHT_ARROW",
]
RUN_15 = [
    "HOME_PLATE", "CUBE", "BALLOON", "SEAL", "ARC", "LINE", "PLAQUE", "CAN", "DONUT", "TEXT_SIMPLE",
    "TEXT_OCTAGON", "TEXT_HEXAGON", "TEXT_CURVE", "TEXT_WAVE", "TEXT_RING", "TEXT_ON_CURVE",
    "MSOSPT_TEXT_ON_RING", "STRAIGHT_CONNECTOR", "BENT_CONNECTOR2", "ELBOW_CONNECTOR", "BENT_CONNECTOR4",
    "BENT_CONNECTOR5", "CURVED_CONNECTOR2", "CURVED_CONNECTOR", "CURVED_CONNECTOR4", "CURVED_CONNECTOR5",
    "LINE_CALLOUT_NO_BORDER2", "LINE_CALLOUT_NO_BORDER3", "LINE_CALLOUT_NO_BORDER4",
    "LINE_CALLOUT_WITH_ACCENT_BAR2", "LINE_CALLOUT_WITH_ACCENT_BAR3", "LINE_CALLOUT_WITH_ACCENT_BAR4",
    "LINE_CALLOUT_WITH_BORDER2", "LINE_CALLOUT_WITH_BORDER3", "LINE_CALLOUT_WITH_BORDER4",
    "LINE_CALLOUT_WITH_BORDER_AND_ACCENT_BAR2", "LINE_CALLOUT_WITH_BORDER_AND_ACCENT_BAR3",
    "LINE_CALLOUT_WITH_BORDER_AND_ACCENT_BAR4", "DOWN_RIBBON", "UP_RIBBON", "CHEVRON", "REGULAR_PENTAGON",
    "NO_SYMBOL", "STAR8", "STAR16", "STAR32", "RECTANGULAR_CALLOUT", "ROUNDED_RECTANGULAR_CALLOUT",
    "OVAL_CALLOUT", "WAVE", "FOLDED_CORNER", "LEFT_ARROW", "DOWN_ARROW", "UP_ARROW", "LEFT_RIGHT_ARROW",
    "UP_DOWN_ARROW", "EXPLOSION1", "EXPLOSION2", "LIGHTNING_BOLT", "HEART", "PICTURE_FRAME", "QUAD_ARROW",
    "LEFT_ARROW_CALLOUT", "RIGHT_ARROW_CALLOUT", "UP_ARROW_CALLOUT", "DOWN_ARROW_CALLOUT",
    "LEFT_RIGHT_ARROW_CALLOUT", "UP_DOWN_ARROW_CALLOUT", "QUAD_ARROW_CALLOUT", "BEVEL", "LEFT_BRACKET",
    "RIGHT_BRACKET", "LEFT_BRACE", "RIGHT_BRACE", "LEFT_UP_ARROW", "BENT_UP_ARROW", "BENT_ARROW", "STAR24",
    "STRIPED_RIGHT_ARROW", "NOTCHED_RIGHT_ARROW", "BLOCK_ARC", "SMILEY_FACE", "VERTICAL_SCROLL",
    "HORIZONTAL_SCROLL", "CIRCULAR_ARROW", "NOTCHED_CIRCULAR_ARROW", "U_TURN_ARROW", "CURVED_RIGHT_ARROW",
    "CURVED_LEFT_ARROW", "CURVED_UP_ARROW", "CURVED_DOWN_ARROW", "CLOUD_CALLOUT", "CURVED_DOWN_RIBBON",
    "CURVED_UP_RIBBON", "FLOW_CHART_PROCESS", "FLOW_CHART_DECISION", "FLOW_CHART_DATA",
    "FLOW_CHART_PREDEFINED_PROCESS", "FLOW_CHART_INTERNAL_STORAGE", "FLOW_CHART_DOCUMENT",
    "FLOW_CHART_MULTIDOCUMENT", "FLOW_CHART_TERMINATOR", "FLOW_CHART_PREPARATION",
    "FLOW_CHART_MANUAL_INPUT", "FLOW_CHART_MANUAL_OPERATION", "FLOW_CHART_CONNECTOR", "FLOW_CHART_CARD",
    "FLOW_CHART_PUNCHED_TAPE", "FLOW_CHART_SUMMING_JUNCTION", "FLOW_CHART_OR", "FLOW_CHART_COLLATE",
    "FLOW_CHART_SORT", "FLOW_CHART_EXTRACT", "FLOW_CHART_MERGE", "FLOW_CHART_OFFLINE_STORAGE",
    "FLOW_CHART_STORED_DATA", "FLOW_CHART_SEQUENTIAL_ACCESS_STORAGE", "FLOW_CHART_MAGNETIC_DISK",
    "FLOW_CHART_DIRECT_ACCESS_STORAGE", "FLOW_CHART_DISPLAY", "FLOW_CHART_DELAY", "TEXT_PLAIN_TEXT",
    "TEXT_STOP", "TEXT_TRIANGLE", "TEXT_TRIANGLE_INVERTED", "TEXT_CHEVRON", "TEXT_CHEVRON_INVERTED",
    "TEXT_RING_INSIDE", "TEXT_RING_OUTSIDE", "TEXT_ARCH_UP_CURVE", "TEXT_ARCH_DOWN_CURVE",
    "TEXT_CIRCLE_CURVE", "TEXT_BUTTON_CURVE", "TEXT_ARCH_UP_POUR", "TEXT_ARCH_DOWN_POUR",
    "TEXT_CIRCLE_POUR", "TEXT_BUTTON_POUR", "TEXT_CURVE_UP", "TEXT_CURVE_DOWN", "TEXT_CASCADE_UP",
    "TEXT_CASCADE_DOWN", "TEXT_WAVE1", "TEXT_WAVE2", "TEXT_DOUBLE_WAVE1", "TEXT_DOUBLE_WAVE2",
    "TEXT_INFLATE", "TEXT_DEFLATE", "TEXT_INFLATE_BOTTOM", "TEXT_DEFLATE_BOTTOM", "TEXT_INFLATE_TOP",
    "TEXT_DEFLATE_TOP", "TEXT_DEFLATE_INFLATE", "TEXT_DEFLATE_INFLATE_DEFLATE", "TEXT_FADE_RIGHT",
    "TEXT_FADE_LEFT", "TEXT_FADE_UP", "TEXT_FADE_DOWN", "TEXT_SLANT_UP", "TEXT_SLANT_DOWN", "TEXT_CAN_UP",
    "TEXT_CAN_DOWN", "FLOW_CHART_ALTERNATE_PROCESS", "FLOW_CHART_OFFPAGE_CONNECTOR",
    "LINE_CALLOUT_NO_BORDER1", "LINE_CALLOUT_WITH_ACCENT_BAR1", "LINE_CALLOUT_WITH_BORDER1",
    "LINE_CALLOUT_WITH_BORDER_AND_ACCENT_BAR1", "LEFT_RIGHT_UP_ARROW", "SUN", "MOON", "DOUBLE_BRACKET",
    "DOUBLE_BRACE", "STAR4", "DOUBLE_WAVE", "BLANK_ACTION_BUTTON", "HOME_ACTION_BUTTON",
    "HELP_ACTION_BUTTON", "INFORMATION_ACTION_BUTTON", "FORWARD_NEXT_ACTION_BUTTON",
    "BACK_PREVIOUS_ACTION_BUTTON", "END_ACTION_BUTTON", "BEGINNING_ACTION_BUTTON", "RETURN_ACTION_BUTTON",
    "DOCUMENT_ACTION_BUTTON", "SOUND_ACTION_BUTTON", "MOVIE_ACTION_BUTTON", "HOST_CONTROL", "TEXT_BOX",
]
RUN_2049 = [
    "HEPTAGON", "DECAGON", "DODECAGON", "STAR6", "STAR7", "STAR10", "STAR12",
    "ROUND_SINGLE_CORNER_RECTANGLE", "ROUND_SAME_SIDE_CORNER_RECTANGLE", "ROUND_DIAGONAL_CORNER_RECTANGLE",
    "SNIP_ROUND_SINGLE_CORNER_RECTANGLE", "SNIP_SINGLE_CORNER_RECTANGLE", "SNIP_SAME_SIDE_CORNER_RECTANGLE",
    "SNIP_DIAGONAL_CORNER_RECTANGLE", "TEARDROP", "PIE",
]
RUN_2066 = [
    "HALF_FRAME", "L_SHAPE", "DIAGONAL_STRIPE", "CHORD", "CLOUD", "MATH_PLUS", "MATH_MINUS",
    "MATH_MULTIPLY", "MATH_DIVIDE", "MATH_EQUAL", "MATH_NOT_EQUAL", "LINE_INV", "NON_ISOSCELES_TRAPEZOID",
    "PIE_WEDGE", "LEFT_CIRCULAR_ARROW", "LEFT_RIGHT_CIRCULAR_ARROW", "SWOOSH_ARROW", "LEFT_RIGHT_RIBBON",
    "TEXT_NO_SHAPE",
]
RUN_2097 = [
    "GEAR6", "GEAR9", "FUNNEL", "CORNER_TABS", "SQUARE_TABS", "PLAQUE_TABS", "CHART_X", "CHART_STAR",
    "CHART_PLUS", "FRAME", "MODEL_3D", "ROUND_CALLOUT", "TEXT_ARCH_LEFT_POUR", "TEXT_ARCH_RIGHT_POUR",
    "TEXT_ARCH_LEFT_CURVE", "TEXT_ARCH_RIGHT_CURVE",
]
RUN_4095 = [
    "UNKNOWN",
]
# Enumerations whose values are the positions of their names.
FILL_PATTERN = [
    "NONE", "SOLID", "GRAY5", "GRAY10", "GRAY20", "GRAY30", "GRAY40", "GRAY50", "GRAY60", "GRAY70",
    "GRAY75", "GRAY80", "GRAY90", "GRAY25", "LIGHT_DOWNWARD_DIAGONAL", "LIGHT_UPWARD_DIAGONAL",
    "DARK_DOWNWARD_DIAGONAL", "DARK_UPWARD_DIAGONAL", "WIDE_DOWNWARD_DIAGONAL", "WIDE_UPWARD_DIAGONAL",
    "LIGHT_VERTICAL", "LIGHT_HORIZONTAL", "NARROW_VERTICAL", "NARROW_HORIZONTAL", "DARK_VERTICAL",
    "DARK_HORIZONTAL", "DASHED_DOWNWARD_DIAGONAL", "DASHED_UPWARD_DIAGONAL", "DASHED_VERTICAL",
    "DASHED_HORIZONTAL", "SMALL_CONFETTI", "LARGE_CONFETTI", "ZIG_ZAG", "WAVE", "DIAGONAL_BRICK",
    "HORIZONTAL_BRICK", "WEAVE", "PLAID", "DIVOT", "DOTTED_GRID", "DOTTED_DIAMOND", "SHINGLE", "TRELLIS",
    "SPHERE", "SMALL_GRID", "LARGE_GRID", "SMALL_CHECKER_BOARD", "LARGE_CHECKER_BOARD", "OUTLINED_DIAMOND",
    "SOLID_DIAMOND", "UNKNOWN",
]
GRADIENT_PRESET = [
    "BRASS", "CALM_WATER", "CHROME", "CHROME_II", "DAYBREAK", "DESERT", "EARLY_SUNSET", "FIRE", "FOG",
    "GOLD", "GOLD_II", "HORIZON", "LATE_SUNSET", "MAHOGANY", "MOSS", "NIGHTFALL", "OCEAN", "PARCHMENT",
    "PEACOCK", "RAINBOW", "RAINBOW_II", "SAPPHIRE", "SILVER", "WHEAT", "UNKNOWN",
]
PRESET_CAMERA = [
    "ISOMETRIC_BOTTOM_DOWN", "ISOMETRIC_BOTTOM_UP", "ISOMETRIC_LEFT_DOWN", "ISOMETRIC_LEFT_UP",
    "ISOMETRIC_OFF_AXIS_1_LEFT", "ISOMETRIC_OFF_AXIS_1_RIGHT", "ISOMETRIC_OFF_AXIS_1_TOP",
    "ISOMETRIC_OFF_AXIS_2_LEFT", "ISOMETRIC_OFF_AXIS_2_RIGHT", "ISOMETRIC_OFF_AXIS_2_TOP",
    "ISOMETRIC_OFF_AXIS_3_BOTTOM", "ISOMETRIC_OFF_AXIS_3_LEFT", "ISOMETRIC_OFF_AXIS_3_RIGHT",
    "ISOMETRIC_OFF_AXIS_4_BOTTOM", "ISOMETRIC_OFF_AXIS_4_LEFT", "ISOMETRIC_OFF_AXIS_4_RIGHT",
    "ISOMETRIC_RIGHT_DOWN", "ISOMETRIC_RIGHT_UP", "ISOMETRIC_TOP_DOWN", "ISOMETRIC_TOP_UP",
    "LEGACY_OBLIQUE_BOTTOM", "LEGACY_OBLIQUE_BOTTOM_LEFT", "LEGACY_OBLIQUE_BOTTOM_RIGHT",
    "LEGACY_OBLIQUE_FRONT", "LEGACY_OBLIQUE_LEFT", "LEGACY_OBLIQUE_RIGHT", "LEGACY_OBLIQUE_TOP",
    "LEGACY_OBLIQUE_TOP_LEFT", "LEGACY_OBLIQUE_TOP_RIGHT", "LEGACY_PERSPECTIVE_BOTTOM",
    "LEGACY_PERSPECTIVE_BOTTOM_LEFT", "LEGACY_PERSPECTIVE_BOTTOM_RIGHT", "LEGACY_PERSPECTIVE_FRONT",
    "LEGACY_PERSPECTIVE_LEFT", "LEGACY_PERSPECTIVE_RIGHT", "LEGACY_PERSPECTIVE_TOP",
    "LEGACY_PERSPECTIVE_TOP_LEFT", "LEGACY_PERSPECTIVE_TOP_RIGHT", "OBLIQUE_BOTTOM", "OBLIQUE_BOTTOM_LEFT",
    "OBLIQUE_BOTTOM_RIGHT", "OBLIQUE_LEFT", "OBLIQUE_RIGHT", "OBLIQUE_TOP", "OBLIQUE_TOP_LEFT",
    "OBLIQUE_TOP_RIGHT", "ORTHOGRAPHIC_FRONT", "PERSPECTIVE_ABOVE", "PERSPECTIVE_ABOVE_LEFT_FACING",
    "PERSPECTIVE_ABOVE_RIGHT_FACING", "PERSPECTIVE_BELOW", "PERSPECTIVE_CONTRASTING_LEFT_FACING",
    "PERSPECTIVE_CONTRASTING_RIGHT_FACING", "PERSPECTIVE_FRONT", "PERSPECTIVE_HEROIC_EXTREME_LEFT_FACING",
    "PERSPECTIVE_HEROIC_EXTREME_RIGHT_FACING", "PERSPECTIVE_HEROIC_LEFT_FACING",
    "PERSPECTIVE_HEROIC_RIGHT_FACING", "PERSPECTIVE_LEFT", "PERSPECTIVE_RELAXED",
    "PERSPECTIVE_RELAXED_MODERATELY", "PERSPECTIVE_RIGHT",
]
REFLECTION_EFFECT = [
    "NONE", "CUSTOM", "TIGHT_REFLECTION_TOUCHING", "HALF_REFLECTION_TOUCHING", "FULL_REFLECTION_TOUCHING",
    "TIGHT_REFLECTION_4_PT_OFFSET", "HALF_REFLECTION_4_PT_OFFSET", "FULL_REFLECTION_4_PT_OFFSET",
    "TIGHT_REFLECTION_8_PT_OFFSET", "HALF_REFLECTION_8_PT_OFFSET", "FULL_REFLECTION_8_PT_OFFSET",
]
PRESET_SHADOW = [
    "NO_SHADOW", "CUSTOM", "OFFSET_DIAGONAL_BOTTOM_RIGHT", "OFFSET_BOTTOM", "OFFSET_DIAGONAL_BOTTOM_LEFT",
    "OFFSET_RIGHT", "OFFSET_CENTER", "OFFSET_LEFT", "OFFSET_DIAGONAL_TOP_RIGHT", "OFFSET_TOP",
    "OFFSET_DIAGONAL_TOP_LEFT", "INSIDE_DIAGONAL_TOP_LEFT", "INSIDE_TOP", "INSIDE_DIAGONAL_TOP_RIGHT",
    "INSIDE_LEFT", "INSIDE_CENTER", "INSIDE_RIGHT", "INSIDE_DIAGONAL_BOTTOM_LEFT", "INSIDE_BOTTOM",
    "INSIDE_DIAGONAL_BOTTOM_RIGHT", "PERSPECTIVE_DIAGONAL_UPPER_LEFT", "PERSPECTIVE_DIAGONAL_UPPER_RIGHT",
    "BELOW", "PERSPECTIVE_DIAGONAL_LOWER_LEFT", "PERSPECTIVE_DIAGONAL_LOWER_RIGHT",
]


def counted(names, start=0):
    return [(name, start + i) for i, name in enumerate(names)]


AUTO_SHAPE_RUNS = [(0, RUN_0), (15, RUN_15), (2049, RUN_2049), (2066, RUN_2066), (2097, RUN_2097),
                   (4095, RUN_4095)]
BEVELS = counted(["NONE", "ANGLE", "ART_DECO", "CIRCLE", "CONVEX", "COOL_SLANT", "CROSS", "DIVOT", "HARD_EDGE",
                  "RELAXED_INSET", "RIBLET", "SLOPE", "SOFT_ROUND"])

# Members in declaration order: the order in which they are handed to IntEnum.
MEMBERS = {
    "AutoShapeType": [m for start, names in AUTO_SHAPE_RUNS for m in counted(names, start)],
    "CheckValueType": [("UN_CHECKED", 0), ("CHECKED", 1), ("MIXED", 2)],
    "DataLabelShapeType": counted([
        "RECT", "ROUND_RECT", "ELLIPSE", "RIGHT_ARROW_CALLOUT", "DOWN_ARROW_CALLOUT", "LEFT_ARROW_CALLOUT",
        "UP_ARROW_CALLOUT", "WEDGE_RECT_CALLOUT", "WEDGE_ROUND_RECT_CALLOUT", "WEDGE_ELLIPSE_CALLOUT",
        "LINE_CALLOUT", "BENT_LINE_CALLOUT", "LINE_WITH_ACCENT_BAR_CALLOUT", "BENT_LINE_WITH_ACCENT_BAR_CALLOUT",
        "LINE"]),
    "ImageType": [
        ("UNKNOWN", 0), ("EMF", 2), ("WMF", 3), ("PICT", 4), ("JPEG", 5), ("PNG", 6), ("BMP", 7), ("GIF", 66),
        ("TIFF", 67), ("SVG", 68), ("SVM", 69), ("GLTF", 70), ("OFFICE_COMPATIBLE_EMF", 71), ("WEB_P", 72),
    ],
    "MsoDrawingType": [
        ("GROUP", 0), ("LINE", 1), ("RECTANGLE", 2), ("OVAL", 3), ("ARC", 4), ("CHART", 5), ("TEXT_BOX", 6),
        ("BUTTON", 7), ("PICTURE", 8), ("POLYGON", 9), ("CHECK_BOX", 11), ("RADIO_BUTTON", 12), ("LABEL", 14),
        ("DIALOG_BOX", 15), ("SPINNER", 16), ("SCROLL_BAR", 17), ("LIST_BOX", 18), ("GROUP_BOX", 19),
        ("COMBO_BOX", 20), ("COMMENT", 25), ("OLE_OBJECT", 24), ("TABRIX_DRAWING", 30), ("UNKNOWN", 29),
        ("SLICER", 31), ("WEB_EXTENSION", 32), ("SMART_ART", 33), ("CUSTOM_XML", 34), ("TIMELINE", 35),
        ("MODEL_3D", 36),
    ],
    "PlacementType": [("FREE_FLOATING", 0), ("MOVE", 1), ("MOVE_AND_SIZE", 2)],
    "SelectionType": [("SINGLE", 0), ("MULTI", 1), ("EXTEND", 2)],
    "ShapeAnchorType": [("TWO_CELL_ANCHOR", 0), ("ONE_CELL_ANCHOR", 1)],
    "ShapeLockType": counted([
        "GROUP", "ADJUST_HANDLES", "TEXT", "POINTS", "CROP", "SELECTION", "MOVE", "ASPECT_RATIO", "ROTATION",
        "UNGROUP", "RESIZE", "SHAPE_TYPE", "ARROWHEAD"]),
    "SignatureType": [("DEFAULT", 0), ("STAMP", 1), ("CUSTOM", 3)],
    "TextOverflowType": [("CLIP", 0), ("ELLIPSIS", 1), ("OVERFLOW", 2)],
    # Fills.
    "FillType": counted(["AUTOMATIC", "NONE", "SOLID", "GRADIENT", "TEXTURE", "PATTERN", "GROUP"]),
    "FillPattern": counted(FILL_PATTERN),
    "TextureType": counted([
        "BLUE_TISSUE_PAPER", "BOUQUET", "BROWN_MARBLE", "CANVAS", "CORK", "DENIM", "FISH_FOSSIL", "GRANITE",
        "GREEN_MARBLE", "MEDIUM_WOOD", "NEWSPRINT", "OAK", "PAPER_BAG", "PAPYRUS", "PARCHMENT",
        "PINK_TISSUE_PAPER", "PURPLE_MESH", "RECYCLED_PAPER", "SAND", "STATIONERY", "WALNUT", "WATER_DROPLETS",
        "WHITE_MARBLE", "WOVEN_MAT", "UNKNOWN"]),
    "FillPictureType": counted(["STRETCH", "STACK", "STACK_AND_SCALE"]),
    # Gradients.
    "GradientStyleType": counted([
        "DIAGONAL_DOWN", "DIAGONAL_UP", "FROM_CENTER", "FROM_CORNER", "HORIZONTAL", "VERTICAL", "UNKNOWN"]),
    "GradientFillType": counted(["LINEAR", "RADIAL", "RECTANGLE", "PATH"]),
    "GradientColorType": counted(["NONE", "ONE_COLOR", "PRESET_COLORS", "TWO_COLORS"]),
    "GradientPresetType": counted(GRADIENT_PRESET),
    "GradientDirectionType": counted([
        "FROM_UPPER_LEFT_CORNER", "FROM_UPPER_RIGHT_CORNER", "FROM_LOWER_LEFT_CORNER", "FROM_LOWER_RIGHT_CORNER",
        "FROM_CENTER", "UNKNOWN"]),
    "PresetThemeGradientType": counted([
        "LIGHT_GRADIENT", "TOP_SPOTLIGHT", "MEDIUM_GRADIENT", "BOTTOM_SPOTLIGHT", "RADIAL_GRADIENT"]),
    "FormatSetType": counted(["NONE", "IS_GRADIENT_SET", "IS_TEXTURE_SET", "IS_PATTERN_SET"]),
    # Lines: LineType and WeightType are ordered by name, not by value.
    "LineType": [
        ("DARK_GRAY", 6), ("DASH", 1), ("DASH_DOT", 3), ("DASH_DOT_DOT", 4), ("DOT", 2), ("LIGHT_GRAY", 8),
        ("MEDIUM_GRAY", 7), ("SOLID", 0),
    ],
    "WeightType": [("HAIR_LINE", -1), ("MEDIUM_LINE", 1), ("SINGLE_LINE", 0), ("WIDE_LINE", 2)],
    "MsoLineStyle": counted(["SINGLE", "THICK_BETWEEN_THIN", "THIN_THICK", "THICK_THIN", "THIN_THIN"]),
    "MsoLineDashStyle": counted([
        "DASH", "DASH_DOT", "DASH_DOT_DOT", "DASH_LONG_DASH", "DASH_LONG_DASH_DOT", "ROUND_DOT", "SOLID",
        "SQUARE_DOT", "CUSTOM"]),
    "LineCapType": counted(["SQUARE", "ROUND", "FLAT", "NONE"]),
    "LineJoinType": counted(["ROUND", "BEVEL", "MITER", "NONE"]),
    "MsoArrowheadStyle": counted(["NONE", "ARROW", "ARROW_STEALTH", "ARROW_DIAMOND", "ARROW_OVAL", "ARROW_OPEN"]),
    "MsoArrowheadWidth": counted(["NARROW", "MEDIUM", "WIDE"]),
    "MsoArrowheadLength": counted(["SHORT", "MEDIUM", "LONG"]),
    # 3-D.
    "BevelType": BEVELS,
    "BevelPresetType": BEVELS,
    "PresetCameraType": counted(PRESET_CAMERA),
    "PresetMaterialType": counted([
        "CLEAR", "DARK_EDGE", "FLAT", "LEGACY_MATTE", "LEGACY_METAL", "LEGACY_PLASTIC", "LEGACY_WIREFRAME",
        "MATTE", "METAL", "PLASTIC", "POWDER", "SOFT_EDGE", "SOFT_METAL", "TRANSLUCENT_POWDER", "WARM_MATTE"]),
    "LightRigType": counted([
        "BALANCED", "BRIGHT_ROOM", "CHILLY", "CONTRASTING", "FLAT", "FLOOD", "FREEZING", "GLOW", "HARSH",
        "LEGACY_FLAT1", "LEGACY_FLAT2", "LEGACY_FLAT3", "LEGACY_FLAT4", "LEGACY_HARSH1", "LEGACY_HARSH2",
        "LEGACY_HARSH3", "LEGACY_HARSH4", "LEGACY_NORMAL1", "LEGACY_NORMAL2", "LEGACY_NORMAL3", "LEGACY_NORMAL4",
        "MORNING", "SOFT", "SUNRISE", "SUNSET", "THREE_POINT", "TWO_POINT", "NONE"]),
    "LightRigDirectionType": counted([
        "BOTTOM", "BOTTOM_LEFT", "BOTTOM_RIGHT", "LEFT", "RIGHT", "TOP", "TOP_LEFT", "TOP_RIGHT"]),
    # Effects and text effects.
    "ReflectionEffectType": counted(REFLECTION_EFFECT),
    "PresetShadowType": counted(PRESET_SHADOW),
    "MsoPresetTextEffect": [(f"TEXT_EFFECT{n}", n - 1) for n in range(1, 31)],
    "PresetWordArtStyle": [(f"WORD_ART_STYLE{n}", n) for n in range(1, 21)],
    # CAN_* and CASCADE_* stand out of value order.
    "MsoPresetTextEffectShape": counted([
        "PLAIN_TEXT", "STOP", "TRIANGLE_UP", "TRIANGLE_DOWN", "CHEVRON_UP", "CHEVRON_DOWN", "RING_INSIDE",
        "RING_OUTSIDE", "ARCH_UP_CURVE", "ARCH_DOWN_CURVE", "CIRCLE_CURVE", "BUTTON_CURVE", "ARCH_UP_POUR",
        "ARCH_DOWN_POUR", "CIRCLE_POUR", "BUTTON_POUR", "CURVE_UP", "CURVE_DOWN"], 136)
        + [("CAN_UP", 174), ("CAN_DOWN", 175)]
        + counted([
            "WAVE1", "WAVE2", "DOUBLE_WAVE1", "DOUBLE_WAVE2", "INFLATE", "DEFLATE", "INFLATE_BOTTOM",
            "DEFLATE_BOTTOM", "INFLATE_TOP", "DEFLATE_TOP", "DEFLATE_INFLATE", "DEFLATE_INFLATE_DEFLATE",
            "FADE_RIGHT", "FADE_LEFT", "FADE_UP", "FADE_DOWN", "SLANT_UP", "SLANT_DOWN"], 156)
        + [("CASCADE_UP", 154), ("CASCADE_DOWN", 155), ("MIXED", 255)],
    # Geometry and picture options.
    "ShapePathType": counted(["LINE_TO", "CUBIC_BEZIER_CURVE_TO", "MOVE_TO", "CLOSE", "END", "ESCAPE", "ARC_TO",
                              "UNKNOWN"]),
    "MirrorType": counted(["NONE", "HORIZONAL", "VERTICAL", "BOTH"]),
    "RectangleAlignmentType": counted([
        "BOTTOM", "BOTTOM_LEFT", "BOTTOM_RIGHT", "CENTER", "LEFT", "RIGHT", "TOP", "TOP_LEFT", "TOP_RIGHT"]),
}
# Member counts stated with the enumerations.
STATED_COUNTS = {
    "AutoShapeType": 254, "CheckValueType": 3, "DataLabelShapeType": 15, "ImageType": 14, "MsoDrawingType": 29,
    "PlacementType": 3, "SelectionType": 3, "ShapeAnchorType": 2, "ShapeLockType": 13, "SignatureType": 3,
    "TextOverflowType": 3, "FillType": 7, "FillPattern": 51, "TextureType": 25, "FillPictureType": 3,
    "GradientStyleType": 7, "GradientFillType": 4, "GradientColorType": 4, "GradientPresetType": 25,
    "GradientDirectionType": 6, "PresetThemeGradientType": 5, "FormatSetType": 4, "LineType": 8, "WeightType": 4,
    "MsoLineStyle": 5, "MsoLineDashStyle": 9, "LineCapType": 4, "LineJoinType": 4, "MsoArrowheadStyle": 6,
    "MsoArrowheadWidth": 3, "MsoArrowheadLength": 3, "BevelType": 13, "BevelPresetType": 13,
    "PresetCameraType": 62, "PresetMaterialType": 15, "LightRigType": 28, "LightRigDirectionType": 8,
    "ReflectionEffectType": 11, "PresetShadowType": 25, "MsoPresetTextEffect": 30, "MsoPresetTextEffectShape": 41,
    "PresetWordArtStyle": 20, "ShapePathType": 8, "MirrorType": 4, "RectangleAlignmentType": 9,
}


def test_the_lists_have_the_stated_sizes():
    assert len(CLASSES) == 76 and len(set(CLASS_NAMES)) == 76
    assert len(ENUMS) == 45 and len(set(ENUM_NAMES)) == 45
    assert sorted(MEMBERS) == sorted(ENUM_NAMES) == sorted(STATED_COUNTS)
    for name, count in STATED_COUNTS.items():
        assert len(MEMBERS[name]) == count, name
    assert [len(names) for _, names in AUTO_SHAPE_RUNS] == [14, 188, 16, 19, 16, 1]
    # 26 shape kinds on Shape, seven fills on Fill; ten list-like collections.
    bases = [c[2] for c in CLASSES]
    assert (bases.count("Shape"), bases.count("Fill"), len(COLLECTIONS)) == (26, 7, 10)
    # The enumerations are built in the ordinal order of their names; the
    # classes are readied in a fixed order of their own.
    assert ENUM_NAMES == sorted(ENUM_NAMES) and CLASS_NAMES != sorted(CLASS_NAMES)
    assert CLASS_NAMES[5:8] == ["Button", "TabrixDrawing", "ChartShape"]


def test_the_description_holds_the_catalogue(api):
    order = api.orders[MODULE]
    assert order.interop == list(LIST) and order.submodules == ["activexcontrols", "equations", "texts"]
    assert order.types == CLASS_NAMES and order.enums == ENUM_NAMES
    described = api.module_types(MODULE)
    assert sorted(t.name for t in described if not t.is_enum) == sorted(CLASS_NAMES)
    assert sorted(t.name for t in described if t.is_enum) == sorted(ENUM_NAMES)
    for name, hash_, base, element, indexer in CLASSES:
        t = api.type("Drawing." + name)
        assert (t.kind, t.hash, t.namespace) == ("class", hash_, "Varnox.Tabrix.Drawing"), name
        assert (t.base.name if t.base else None) == base, name
        assert tuple(t.interfaces) == (LIST if element else ()), name
        assert (t.element.name if t.element else None) == element, name
        assert (t.indexer.type.name if t.indexer else None) == indexer, name
        assert not (t.disposable or t.abstract or t.iterable), name
        # The public constructors of the namespace, each without arguments.
        assert [len(o.params) for o in t.ctors] == ([0] if name in CONSTRUCTED else []), name
    for name, hash_ in ENUMS:
        t = api.type("Drawing." + name)
        assert (t.kind, t.hash) == ("enum", hash_), name
        assert [(m.name, m.value) for m in t.members] == MEMBERS[name], name


def test_the_module_adds_its_enumerations_then_its_classes(tabrix):
    drawing = tabrix.drawing
    added = [n for n, v in vars(drawing).items() if isinstance(v, type)]
    assert added == ENUM_NAMES + CLASS_NAMES


def test_the_module_is_a_package_with_its_submodules(tabrix):
    drawing = tabrix.drawing
    assert drawing.__package__ == MODULE and drawing.__path__ == []
    names = [n for n in vars(drawing) if not n.startswith("_")]
    assert names[:3] == ["activexcontrols", "equations", "texts"]
    assert drawing.texts.__package__ == MODULE


def test_classes_carry_their_identity(tabrix):
    drawing, interop = tabrix.drawing, tabrix._bindrel._interop
    for name, _, base, element, _ in CLASSES:
        cls = getattr(drawing, name)
        assert (cls.__module__, cls.__qualname__) == (MODULE, name)
        assert cls.__bases__ == ((getattr(drawing, base),) if base else (object,)), name
        entries = vars(cls)
        assert entries["_varnox_clr_host"] is None and entries["_varnox_clr_castable_obj"] is None, name
        if element:
            expected = {getattr(interop, i) for i in LIST}
            assert entries["_additional_interfaces"] == expected == entries["_implicit_interfaces"], name
        else:
            assert "_additional_interfaces" not in entries and "_implicit_interfaces" not in entries, name
    assert [c.__name__ for c in drawing.LineFormat.__mro__] == ["LineFormat", "FillFormat", "object"]
    assert [c.__name__ for c in drawing.VmlShapeGuide.__mro__] == ["VmlShapeGuide", "BaseShapeGuide", "object"]
    # The group has no length and no iteration of its own.
    group = vars(drawing.GroupShape)
    assert "__len__" not in group and "__iter__" not in group


@pytest.mark.parametrize("name", ENUM_NAMES)
def test_enumerations_have_their_members(tabrix, name):
    cls = getattr(tabrix.drawing, name)
    assert issubclass(cls, enum.IntEnum) and not issubclass(cls, enum.IntFlag)
    assert cls.__module__ == MODULE
    assert [(n, int(m)) for n, m in cls.__members__.items()] == MEMBERS[name]
    # No drawing enumeration repeats a value, so every name is a member of its own.
    assert [m.name for m in cls] == [n for n, _ in MEMBERS[name]]
    assert vars(cls)["_varnox_clr_castable_obj"] is Ellipsis


@pytest.mark.parametrize("name, value, member", [
    ("AutoShapeType", 15, "HOME_PLATE"), ("AutoShapeType", 2066, "HALF_FRAME"), ("AutoShapeType", 2097, "GEAR6"),
    ("AutoShapeType", 4095, "UNKNOWN"), ("FillPattern", 13, "GRAY25"), ("FillPattern", 10, "GRAY75"),
    ("WeightType", -1, "HAIR_LINE"), ("MsoPresetTextEffectShape", 154, "CASCADE_UP"),
    ("MsoPresetTextEffect", 0, "TEXT_EFFECT1"), ("LightRigType", 27, "NONE"),
    ("AutoShapeType", 14, None), ("AutoShapeType", 2065, None), ("ImageType", 1, None), ("SignatureType", 2, None),
    ("LineType", 5, None), ("PresetWordArtStyle", 0, None), ("PresetCameraType", 62, None),
    ("FillPictureType", 3, None),
])
def test_values_and_gaps(tabrix, name, value, member):
    cls = getattr(tabrix.drawing, name)
    if member is None:
        with pytest.raises(ValueError):
            cls(value)
    else:
        assert cls(value) is cls[member]


def test_iteration_keeps_declaration_order(tabrix):
    drawing = tabrix.drawing
    names = [m.name for m in drawing.MsoDrawingType]
    assert names.index("COMMENT") == names.index("OLE_OBJECT") - 1
    assert names.index("TABRIX_DRAWING") == names.index("UNKNOWN") - 1
    assert [m.name for m in drawing.MsoPresetTextEffectShape][17:21] == ["CURVE_DOWN", "CAN_UP", "CAN_DOWN", "WAVE1"]


def test_every_type_calls_its_own_bridge(tabrix, journal):
    # Each bridge class name ends in the first eight characters of the type
    # name and its hash; `_type_of` calls that class's btp_TypeOf. The hash
    # alone tells apart the bridges of CheckBox and CheckBoxCollection, of
    # OleObject and OleObjectCollection, of SignatureLine and SignatureType.
    for name, hash_ in [(c[0], c[1]) for c in CLASSES] + ENUMS:
        journal.clear()
        getattr(tabrix.drawing, name)._type_of()
        assert journal(f"{BRIDGE}{name[:8]}_{hash_}.btp_TypeOf"), name

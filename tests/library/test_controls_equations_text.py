"""ActiveX controls, equations and shape text on the reference library: a
user's script (a fraction built in a text box's equation and read back, a
text box's two paragraphs with their font sizes and a tab stop, an ActiveX
control cast to its kind), then the control kinds a sheet's shapes add, the
operations of an equation tree and its LaTeX and MathML, paragraphs that
follow the text, and bullets."""
import pytest

CELL = (2, 0, 1, 0)  # top_row, top, left_column, left


@pytest.fixture
def eq(drawing):
    return drawing.equations


@pytest.fixture
def root(sheet):
    return sheet.shapes.add_equation(1, 0, 1, 0, 40, 160).get_equation_paragraph()


def text_run(eq, parent, text):
    """A text run added under `parent`, holding `text`."""
    run = eq.TextRunEquationNode._cast_as(parent.add_child(eq.EquationNodeType.TEXT)).value
    run.text = text
    return run


def children(node):
    """The children of `node`, read by index until .NET refuses the index."""
    found = []
    while True:
        try:
            found.append(node.get_child(len(found)))
        except RuntimeError:
            return found


def test_a_users_script_builds_an_equation_writes_paragraphs_and_casts_a_control(tabrix, drawing, sheet, eq):
    t, ax = drawing.texts, drawing.activexcontrols
    kinds = eq.EquationNodeType

    # (a) a fraction with a numerator and a denominator, read back as a tree
    box = sheet.shapes.add_equation(1, 0, 1, 0, 40, 160)
    root = box.get_equation_paragraph()
    fraction = root.add_child(kinds.FRACTION)
    for part, text in [(kinds.NUMERATOR, "a+b"), (kinds.DENOMINATOR, "2")]:
        text_run(eq, fraction.add_child(part), text)
    again = box.get_equation_paragraph(0)
    assert again == root and again.equation_type is kinds.EQUATION_PARAGRAPH
    read = again.get_child(0)
    assert type(read) is eq.EquationNode and read == fraction and read.parent_node == again
    assert read.equation_type is kinds.FRACTION_EQUATION and read.type is t.TextNodeType.EQUATION
    assert eq.FractionEquationNode._cast_as(read).success
    parts = children(read)
    assert [p.equation_type for p in parts] == [kinds.NUMERATOR, kinds.DENOMINATOR]
    runs = [eq.TextRunEquationNode._cast_as(p.get_child(0)).value for p in parts]
    assert [(r.equation_type, r.text) for r in runs] == [(kinds.TEXT, "a+b"), (kinds.TEXT, "2")]
    assert root.to_la_te_x() == r"\frac{a+b}{2}"

    # (b) two paragraphs with different font sizes and a tab stop
    text_box = sheet.shapes.add_text_box(6, 0, 1, 0, 60, 200)
    text_box.text = "Revenue\t1200\nCosts\t800"
    paragraphs = text_box.text_body.text_paragraphs
    paragraphs[0].font.size = 10
    paragraphs[1].font.size = 14
    assert paragraphs[1].stops.add(t.TextTabAlignmentType.DECIMAL, 72.5) == 0
    read = sheet.text_boxes[1].text_body.text_paragraphs
    assert read.count == 2 and [p.font.size for p in read] == [10, 14]
    assert [(p.start_index, p.length) for p in read] == [(0, 12), (13, 9)]
    assert all(type(p) is t.TextParagraph and p.type is t.TextNodeType.TEXT_PARAGRAPH for p in read)
    stops = read[1].stops
    assert len(stops) == 1 and len(read[0].stops) == 0
    assert (stops[0].tab_alignment, stops[0].tab_position) == (t.TextTabAlignmentType.DECIMAL, 72.5)
    assert sheet.text_boxes[1].text_body.text == "Revenue\t1200\nCosts\t800"

    # (c) an ActiveX control, handed out as ActiveXControl and cast to its kind
    shape = sheet.shapes.add_active_x_control(ax.ControlType.COMMAND_BUTTON, *CELL, 120, 30)
    control = shape.active_x_control
    assert type(control) is ax.ActiveXControl and control.type is ax.ControlType.COMMAND_BUTTON
    button = ax.CommandButtonActiveXControl._cast_as(control).value
    button.caption = "Recalculate"
    assert not ax.CheckBoxActiveXControl._cast_as(control).success
    again = ax.CommandButtonActiveXControl._cast_as(sheet.shapes[2].active_x_control).value
    assert again.caption == "Recalculate" and (again.width, again.height) == (120.0, 30.0)
    assert again.workbook.worksheets[0].name == "Sheet1"


CONTROL_KINDS = [
    ("COMMAND_BUTTON", "CommandButtonActiveXControl"), ("COMBO_BOX", "ComboBoxActiveXControl"),
    ("CHECK_BOX", "CheckBoxActiveXControl"), ("LIST_BOX", "ListBoxActiveXControl"),
    ("TEXT_BOX", "TextBoxActiveXControl"), ("SPIN_BUTTON", "SpinButtonActiveXControl"),
    ("RADIO_BUTTON", "RadioButtonActiveXControl"), ("LABEL", "LabelActiveXControl"),
    ("IMAGE", "ImageActiveXControl"), ("TOGGLE_BUTTON", "ToggleButtonActiveXControl"),
    ("SCROLL_BAR", "ScrollBarActiveXControl"),
]


@pytest.mark.parametrize("control_type, cls", CONTROL_KINDS)
def test_a_control_is_of_the_kind_its_type_names(drawing, sheet, control_type, cls):
    ax = drawing.activexcontrols
    shape = sheet.shapes.add_active_x_control(getattr(ax.ControlType, control_type), *CELL, 80, 20)
    assert list(sheet.shapes) == [shape] and (shape.width, shape.height) == (80, 20)
    assert (shape.upper_left_row, shape.upper_left_column) == (2, 1)
    control = shape.active_x_control
    kind = getattr(ax, cls)._cast_as(control)
    assert kind.success and kind.value.type is getattr(ax.ControlType, control_type)
    # a kind derived from another casts to its base, never to a sibling
    assert ax.ActiveXControlBase._cast_as(control).success
    assert ax.ToggleButtonActiveXControl._cast_as(control).success == (cls in ("ToggleButtonActiveXControl",
                                                                             "RadioButtonActiveXControl"))
    assert ax.UnknownControl._cast_as(control).success is False


def test_controls_keep_their_settings_and_can_be_removed(drawing, sheet):
    ax = drawing.activexcontrols
    shape = sheet.shapes.add_active_x_control(ax.ControlType.CHECK_BOX, *CELL, 80, 20)
    box = ax.CheckBoxActiveXControl._cast_as(shape.active_x_control).value
    box.value, box.linked_cell, box.is_enabled = drawing.CheckValueType.MIXED, "B3", False
    read = ax.CheckBoxActiveXControl._cast_to(shape.active_x_control).value
    assert (read.value, read.linked_cell, read.is_enabled, read.is_visible) == (
        drawing.CheckValueType.MIXED, "B3", False, True)
    shape.remove_active_x_control()
    assert shape.active_x_control is None
    assert sheet.shapes.add_rectangle(1, 0, 1, 0, 10, 10).active_x_control is None


@pytest.mark.parametrize("control_type, args", [
    ("BAR_CODE", CELL + (80, 20)),
    ("UNKNOWN", CELL + (80, 20)),
    ("LABEL", (-1, 0, 1, 0, 80, 20)),
    ("LABEL", CELL + (-80, 20)),
])
def test_a_control_that_cannot_be_added_adds_no_shape(drawing, sheet, control_type, args):
    ax = drawing.activexcontrols
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System\.Argument"):
        sheet.shapes.add_active_x_control(getattr(ax.ControlType, control_type), *args)
    assert len(sheet.shapes) == 0


@pytest.mark.parametrize("node_type, cls", [
    ("TEXT", "TextRunEquationNode"), ("NUMERATOR", "EquationComponentNode"), ("LIMIT", "EquationComponentNode"),
    ("MATHEMATICAL", "MathematicalEquationNode"), ("FRACTION_EQUATION", "FractionEquationNode"),
    ("SUP", "SubSupEquationNode"), ("PRE_SUB_SUP", "SubSupEquationNode"), ("ACCENT", "AccentEquationNode"),
    ("GROUP_CHR", "GroupCharacterEquationNode"), ("UPPER_LIMIT", "LimLowUppEquationNode"),
    ("ARRAY_EQUATION", "ArrayEquationNode"), ("UN_KNOW", "UnknowEquationNode"),
])
def test_a_node_is_of_the_class_of_its_type(eq, root, node_type, cls):
    node = root.add_child(getattr(eq.EquationNodeType, node_type))
    assert type(node) is eq.EquationNode and node.equation_type is getattr(eq.EquationNodeType, node_type)
    assert getattr(eq, cls)._cast_as(node).success
    others = {"BarEquationNode", "TextRunEquationNode", "FractionEquationNode"} - {cls}
    assert not any(getattr(eq, other)._cast_as(node).success for other in others)


def labels(eq, node):
    """The tree below `node` as text runs' texts and other nodes' type names."""
    run = eq.TextRunEquationNode._cast_as(node)
    if run.success:
        return run.value.text
    return [node.equation_type.name] + [labels(eq, c) for c in children(node)]


def test_tree_operations_change_the_tree(eq, root):
    k = eq.EquationNodeType
    first, last = text_run(eq, root, "x"), text_run(eq, root, "z")
    root.insert_child(1, k.BAR)
    last.insert_before(k.ACCENT)
    first.insert_after(k.BOX)
    assert labels(eq, root) == ["EQUATION_PARAGRAPH", "x", ["BOX_EQUATION"], ["BAR_EQUATION"], ["ACCENT_EQUATION"], "z"]
    root.remove_child(first)
    root.remove_child(1)  # the bar
    assert labels(eq, root) == ["EQUATION_PARAGRAPH", ["BOX_EQUATION"], ["ACCENT_EQUATION"], "z"]
    box = root.get_child(0)
    last.parent_node = box          # moves under the box
    root.add_child(box)             # moves to the end
    assert labels(eq, root) == ["EQUATION_PARAGRAPH", ["ACCENT_EQUATION"], ["BOX_EQUATION", "z"]]
    assert last.parent_node == box and first.parent_node is None
    box.remove()
    assert box.parent_node is None and labels(eq, root) == ["EQUATION_PARAGRAPH", ["ACCENT_EQUATION"]]
    made = eq.EquationNode.create_node(k.RADICAL, None, root)
    alone = eq.EquationNode.create_node(k.TEXT, None, None)
    assert made.parent_node == root and alone.parent_node is None
    assert labels(eq, root) == ["EQUATION_PARAGRAPH", ["ACCENT_EQUATION"], ["RADICAL_EQUATION"]]
    root.remove_all_children()
    assert labels(eq, root) == ["EQUATION_PARAGRAPH"] and made.parent_node is None


@pytest.mark.parametrize("operation", [
    lambda eq, root, child: child.add_child(root),               # an ancestor under its descendant
    lambda eq, root, child: child.add_child(child),
    lambda eq, root, child: setattr(root, "parent_node", child),
    lambda eq, root, child: root.get_child(1),
    lambda eq, root, child: root.get_child(-1),
    lambda eq, root, child: root.remove_child(1),
    lambda eq, root, child: root.insert_child(2, eq.EquationNodeType.BAR),
    lambda eq, root, child: child.remove_child(root),             # not a child
    lambda eq, root, child: root.add_child(None),
    lambda eq, root, child: root.insert_after(eq.EquationNodeType.BAR),  # the root has no siblings
])
def test_refused_tree_operations_leave_the_tree(eq, root, operation):
    child = root.add_child(eq.EquationNodeType.BOX)
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System\."):
        operation(eq, root, child)
    assert labels(eq, root) == ["EQUATION_PARAGRAPH", ["BOX_EQUATION"]] and root.parent_node is None


def test_latex_and_mathml_are_written_from_the_tree(eq, root):
    k = eq.EquationNodeType
    radical = root.add_child(k.RADICAL)
    text_run(eq, radical.add_child(k.DEGREE), "3")
    text_run(eq, radical.add_child(k.BASE), "x")
    text_run(eq, root, "=")
    script = root.add_child(k.SUP)
    text_run(eq, script.add_child(k.BASE), "e")
    text_run(eq, script.add_child(k.SUPERSCRIPT), "i<j")
    assert root.to_la_te_x() == r"\sqrt[3]{x}={e}^{i<j}"
    assert root.to_math_ml() == (
        '<math xmlns="http://www.w3.org/1998/Math/MathML">'
        "<mroot><mrow><mi>x</mi></mrow><mrow><mi>3</mi></mrow></mroot><mi>=</mi>"
        "<msup><mrow><mi>e</mi></mrow><mrow><mi>i&lt;j</mi></mrow></msup></math>")
    assert script.to_la_te_x() == "{e}^{i<j}"


def test_paragraphs_follow_the_text_and_keep_their_settings(drawing, sheet):
    t = drawing.texts
    shape = sheet.shapes.add_text_box(1, 0, 1, 0, 60, 200)
    body = shape.text_body
    assert body.text_paragraphs.count == 0 and body.text is None
    body.text = "one\ntwo"
    first = body.text_paragraphs[0]
    first.space_after = 6.0
    first.font.is_bold = True
    edits = [
        (lambda: body.append_text("\nthree"), "one\ntwo\nthree"),
        (lambda: body.insert_text(0, "zero "), "zero one\ntwo\nthree"),
        (lambda: body.replace("two", "2"), "zero one\n2\nthree"),
        (lambda: body.replace(4, 5, "+"), "zero+2\nthree"),
        (lambda: body.delete_text(0, 5), "2\nthree"),
        (lambda: setattr(shape, "text", "a\nb\nc\n"), "a\nb\nc\n"),
    ]
    for edit, text in edits:
        edit()
        paragraphs = body.text_paragraphs
        lines = text.split("\n")
        assert shape.text == body.text == text and paragraphs.count == len(lines)
        assert [(p.start_index, p.length) for p in paragraphs] == [
            (sum(len(line) + 1 for line in lines[:i]), len(line)) for i, line in enumerate(lines)]
        assert paragraphs[0] == first and first.space_after == 6.0 and first.font.is_bold
    with pytest.raises(IndexError, match="^list index out of range$"):
        body.text_paragraphs[4]
    body.text = "only"
    assert [p.length for p in body.text_paragraphs] == [4] and type(body.text_paragraphs[0]) is t.TextParagraph


@pytest.mark.parametrize("edit", [
    lambda body: body.insert_text(6, "x"),
    lambda body: body.delete_text(3, 3),
    lambda body: body.replace(-1, 1, "x"),
    lambda body: body.replace("", "x"),
])
def test_text_edits_outside_the_text_change_nothing(sheet, edit):
    body = sheet.shapes.add_text_box(1, 0, 1, 0, 60, 200).text_body
    body.text = "ab\ncd"
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System\.Argument"):
        edit(body)
    assert body.text == "ab\ncd" and body.text_paragraphs.count == 2


def test_tab_stops_are_the_items_of_their_collection(drawing, sheet):
    t = drawing.texts
    shape = sheet.shapes.add_text_box(1, 0, 1, 0, 60, 200)
    shape.text = "a\tb\tc"
    stops = shape.text_body.text_paragraphs[0].stops
    added = [stops.add(t.TextTabAlignmentType.LEFT, 36.0), stops.add(t.TextTabAlignmentType.RIGHT, 144.0)]
    assert added == [0, 1]
    assert [(s.tab_alignment, s.tab_position) for s in stops] == [
        (t.TextTabAlignmentType.LEFT, 36.0), (t.TextTabAlignmentType.RIGHT, 144.0)]
    del stops[0]
    assert [s.tab_position for s in shape.text_body.text_paragraphs[0].stops] == [144.0]
    assert len(t.TextTabStopCollection()) == 0


@pytest.mark.parametrize("bullet_type, cls", [
    ("NONE", "NoneBulletValue"), ("CHARACTER", "CharacterBulletValue"),
    ("PICTURE", "PictureBulletValue"), ("AUTO_NUMBERED", "AutoNumberedBulletValue"),
])
def test_a_bullet_value_is_of_the_kind_of_the_bullet_type(drawing, sheet, bullet_type, cls):
    t = drawing.texts
    kind = getattr(t.BulletType, bullet_type)
    assert getattr(t, cls)().type is kind
    shape = sheet.shapes.add_text_box(1, 0, 1, 0, 60, 200)
    shape.text = "item"
    bullet = shape.text_body.text_paragraphs[0].bullet
    assert bullet.type is t.BulletType.NONE and t.NoneBulletValue._cast_as(bullet.bullet_value).success
    bullet.type = kind
    value = bullet.bullet_value
    assert type(value) is t.BulletValue and value.type is kind and bullet.type is kind
    assert getattr(t, cls)._cast_as(value).success


def test_a_bullet_keeps_its_value_until_its_type_changes(drawing, sheet):
    t = drawing.texts
    shape = sheet.shapes.add_text_box(1, 0, 1, 0, 60, 200)
    shape.text = "first\nsecond"
    first, second = (p.bullet for p in shape.text_body.text_paragraphs)
    first.type, second.type = t.BulletType.CHARACTER, t.BulletType.AUTO_NUMBERED
    t.CharacterBulletValue._cast_as(first.bullet_value).value.character = "\u2022"
    numbered = t.AutoNumberedBulletValue._cast_as(second.bullet_value).value
    numbered.start_at, numbered.autonumber_scheme = 3, t.TextAutonumberScheme.ROMAN_UC_PERIOD
    shape.text = "first\nsecond\nthird"
    read = [p.bullet for p in shape.text_body.text_paragraphs]
    assert t.CharacterBulletValue._cast_as(read[0].bullet_value).value.character == "\u2022"
    again = t.AutoNumberedBulletValue._cast_as(read[1].bullet_value).value
    assert (again.start_at, again.autonumber_scheme) == (3, t.TextAutonumberScheme.ROMAN_UC_PERIOD)
    assert read[2].type is t.BulletType.NONE
    read[0].type = t.BulletType.PICTURE
    assert t.PictureBulletValue._cast_as(read[0].bullet_value).value.image_data is None

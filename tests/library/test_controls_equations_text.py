"""ActiveX controls on the reference library: the control kinds a sheet's
shapes add, what a control keeps, and the controls that cannot be added."""
import pytest

CELL = (2, 0, 1, 0)  # top_row, top, left_column, left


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

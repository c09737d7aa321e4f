"""An array property set from a Python list keeps the array .NET read from
the list, as one set from a tuple or an array wrapper does: each reads back
as an array wrapper with the same elements, which indexes, slices, iterates
and prints as any other array does."""
import pytest


# (class, property, elements: a function of the module giving fresh ones)
CASES = [
    ("CalculationOptions", "linked_data_sources", lambda t: [t.Workbook(), t.Workbook()]),
    ("ImportTableOptions", "is_formulas", lambda t: [True, False, True]),
    ("ImportTableOptions", "column_indexes", lambda t: [3, -2**31, 2**31 - 1]),
    ("ImportTableOptions", "default_values", lambda t: [1, "x", 2.5, None]),
    ("JsonSaveOptions", "schemas", lambda t: ["a", "b\x00\U0001F600", None]),
]


def forms(elements):
    return {"list": list(elements), "empty list": [], "one-element list": list(elements[:1]),
            "tuple": tuple(elements)}


@pytest.mark.parametrize("class_name, prop, make", CASES, ids=[c[1] for c in CASES])
def test_each_form_reads_back_as_an_array_of_its_elements(tabrix, class_name, prop, make):
    target = getattr(tabrix, class_name)()
    elements = make(tabrix)
    for name, value in forms(elements).items():
        setattr(target, prop, value)
        back = getattr(target, prop)
        assert back is not None, name
        assert [back[i] for i in range(len(back))] == list(value), name
    # The wrapper read back is itself a value the property takes.
    setattr(target, prop, elements)
    wrapper = getattr(target, prop)
    setattr(target, prop, wrapper)
    assert list(getattr(target, prop)) == elements


@pytest.mark.parametrize("class_name, prop, make", CASES, ids=[c[1] for c in CASES])
def test_an_array_from_a_list_behaves_as_one_from_a_tuple(tabrix, class_name, prop, make):
    target = getattr(tabrix, class_name)()
    elements = make(tabrix)
    setattr(target, prop, list(elements))
    from_list = getattr(target, prop)
    setattr(target, prop, tuple(elements))
    from_tuple = getattr(target, prop)
    assert type(from_list) is type(from_tuple)
    assert len(from_list) == len(from_tuple) == len(elements)
    assert from_list[-1] == from_tuple[-1] == elements[-1]
    assert from_list[1:] == from_tuple[1:] == elements[1:]
    assert from_list[::-1] == from_tuple[::-1] == elements[::-1]
    assert list(iter(from_list)) == list(iter(from_tuple)) == elements
    assert repr(from_list).split(" object at ")[0] == repr(from_tuple).split(" object at ")[0]
    with pytest.raises(IndexError):
        from_list[len(elements)]

"""Defined names, comments, threaded comments and their authors, hyperlinks,
cell watches, outlines and calculation, as a user meets them in a workbook:
what is added is kept and found again, each collection iterates, indexes and
deletes its items, and what the library refuses raises its own exception."""
import datetime

import pytest

REFUSED = r"^Proxy error\(Varnox.Tabrix.TabrixException\)"
OUT_OF_RANGE = r"^Proxy error\(System.ArgumentOutOfRangeException\)"
BAD_ARGUMENT = r"^Proxy error\(System.Argument(OutOfRange|Null)?Exception\)"


@pytest.fixture
def book(tabrix):
    wb = tabrix.Workbook()
    wb.worksheets.add("Data")
    return wb


@pytest.fixture
def sheet(book):
    return book.worksheets[0]


def area_of(item):
    """The bounds of a hyperlink's area or of a referred area."""
    a = item.area if hasattr(item, "area") else item
    return a.start_row, a.start_column, a.end_row, a.end_column


def test_a_user_script_from_names_to_hyperlinks(book, sheet):
    names = book.worksheets.names
    sales = names[names.add("Sales")]
    sales.refers_to = "=Sheet1!$A$1:$B$3"
    found = names.get("sales")
    assert found == sales and found.text == "Sales"
    assert (found.refers_to, found.r1c1_refers_to) == ("=Sheet1!$A$1:$B$3", "=Sheet1!R1C1:R3C2")

    comments = sheet.comments
    comments[comments.add("B2")].note = "by name"
    comments.get(comments.add(4, 2)).note = "by position"
    assert comments.get("B2").note == "by name" and comments.get("C5").note == "by position"
    assert [(c.row, c.column) for c in comments] == [(1, 1), (4, 2)]

    links = sheet.hyperlinks
    link = links[links.add("A1", 2, 3, "https://example.com/report")]
    assert link.address == "https://example.com/report" and area_of(link) == (0, 0, 1, 2)

    authors = book.worksheets.threaded_comment_authors
    authors.add("Ann", "ann@example.com", "AD")
    comments.add_threaded_comment("D4", "Looks right", authors.get("Ann"))
    watches = sheet.cell_watches
    watches.add("E5")
    sheet.cells.get("F6").formula = "=SUM(A1:B2)*Data!$C$3"
    precedents = sheet.cells.get("F6").get_precedents()

    # Each collection iterates, indexes from either end and deletes an item.
    thread = comments.get_threaded_comments("D4")
    for collection, read, expected in [
        (names, lambda n: n.text, ["Sales"]),
        (comments, lambda c: c.note, ["by name", "by position", None]),
        (links, lambda h: h.address, ["https://example.com/report"]),
        (authors, lambda a: a.name, ["Ann"]),
        (thread, lambda t: t.notes, ["Looks right"]),
        (watches, lambda w: w.cell_name, ["E5"]),
        (precedents, area_of, [(0, 0, 1, 1), (2, 2, 2, 2)]),
    ]:
        assert [read(item) for item in collection] == expected
        assert read(collection[0]) == expected[0] and read(collection[-1]) == expected[-1]
        del collection[-1]
        assert [read(item) for item in collection] == expected[:-1] and len(collection) == len(expected) - 1


@pytest.mark.parametrize("text", ["", " Sales", "1st", "A1", "xfd1048576", "R1C1", "r", "C7", "two words",
                                  "a-b", "x" * 256, "Nowhere!Total"])
def test_a_name_the_library_cannot_take_is_refused(book, text):
    names = book.worksheets.names
    with pytest.raises(RuntimeError, match=REFUSED):
        names.add(text)
    assert len(names) == 0


@pytest.mark.parametrize("text", ["_total", "\\path", "Sales.2024", "Tax?", "Größe", "AAAA1", "R1C1x", "x" * 255])
def test_names_the_library_takes(book, text):
    names = book.worksheets.names
    assert names[names.add(text)].text == text


def test_a_name_is_unique_in_its_scope_regardless_of_case(book):
    names = book.worksheets.names
    names.add("Total")
    with pytest.raises(RuntimeError, match=REFUSED):
        names.add("TOTAL")
    local = names[names.add("Data!total")]
    assert (local.text, local.sheet_index, local.full_text) == ("total", 2, "Data!total")
    assert names.get("Data!Total") == local and names.get("Total") == names[0]
    other = names[names.add("Other")]
    with pytest.raises(RuntimeError, match=REFUSED):
        other.text = "total"
    with pytest.raises(RuntimeError, match=REFUSED):
        other.text = "B2"
    other.text = "Renamed"
    assert [n.full_text for n in names] == ["Total", "Data!total", "Renamed"]


# A reference in the A1 style and in the R1C1 style, relative references
# counting from A1.
STYLES = [
    ("=Sheet1!$A$1", "=Sheet1!R1C1"),
    ("=B3", "=R[2]C[1]"),
    ("=A1", "=RC"),
    ("=SUM($A$1:B2)", "=SUM(R1C1:R[1]C[1])"),
    ("='My Sheet'!$C4", "='My Sheet'!R[3]C3"),
    ("=\"A1\"&$XFD$1048576", "=\"A1\"&R1048576C16384"),
    ("=LOG10(A$2)", "=LOG10(R2C)"),
]


@pytest.mark.parametrize("a1, r1c1", STYLES)
def test_refers_to_reads_back_in_either_style(book, a1, r1c1):
    names = book.worksheets.names
    name = names[names.add("Ref")]
    name.refers_to = a1
    assert (name.r1c1_refers_to, name.get_refers_to(True, False), name.get_refers_to(False, False)) == (r1c1, r1c1, a1)
    name.r1c1_refers_to = r1c1
    assert name.refers_to == a1
    name.set_refers_to(r1c1, True, False)
    assert name.refers_to == a1
    name.set_refers_to(a1, False, False)
    assert name.r1c1_refers_to == r1c1


@pytest.mark.parametrize("refers_to, row, column, a1, r1c1", [
    ("=B3", 1, 1, "=C4", "=R[1]C"),
    ("=$B$3+B3", 2, 0, "=$B$3+B5", "=R3C2+RC[1]"),
    ("=A1", 0, 16383, "=XFD1", "=RC[-16383]"),
])
def test_refers_to_seen_from_another_cell_moves_its_relative_references(book, refers_to, row, column, a1, r1c1):
    names = book.worksheets.names
    name = names[names.add("Moving")]
    name.refers_to = refers_to
    assert name.get_refers_to(False, False, row, column) == a1
    assert name.get_refers_to(True, False, row, column) == r1c1
    assert name.refers_to == refers_to


def test_names_are_found_filtered_and_removed(tabrix, book):
    names = book.worksheets.names
    for text in ["One", "Two", "Data!Three", "Four", "Five"]:
        names.add(text)
    assert names.get(1).text == "Two" and names.get("Missing") is None
    with pytest.raises(RuntimeError, match=OUT_OF_RANGE):
        names.get(5)
    scopes = tabrix.NameScopeType
    assert [n.text for n in names.filter(scopes.ALL, 0)] == ["One", "Two", "Three", "Four", "Five"]
    assert [n.text for n in names.filter(scopes.WORKBOOK, 0)] == ["One", "Two", "Four", "Five"]
    assert [n.text for n in names.filter(scopes.WORKSHEET, 1)] == ["Three"]
    names.remove_a_name("two")
    names.remove_names_by_array(["Four", "Data!Three", "Absent"])
    names.remove_a_name("Absent")
    assert [n.text for n in names] == ["One", "Five"]
    names.append(names[0])
    names.remove_duplicate_names()
    assert [n.text for n in names] == ["One", "Five"]


def test_comments_one_per_cell_found_and_removed(sheet):
    comments = sheet.comments
    assert comments.add("C3") == comments.add(2, 2) == 0
    comments.add(0, 0)
    comments[1].note, comments[1].author = "first cell", "Ann"
    assert comments.get(0, 0).note == "first cell" and comments.get("a1").author == "Ann"
    assert comments.get(1) == comments.get("A1") and comments.get("B9") is None and comments.get(8, 1) is None
    assert sheet.comments == comments
    comments.remove_at("C3")
    assert [c.note for c in comments] == ["first cell"]
    comments.remove_at(0, 0)
    comments.remove_at("Z9")
    assert len(comments) == 0
    comments.add("B2")
    sheet.clear_comments()
    assert len(sheet.comments) == 0


@pytest.mark.parametrize("call", [
    lambda c: c.add("A0"),
    lambda c: c.add(None),
    lambda c: c.add(-1, 0),
    lambda c: c.add(0, 16384),
    lambda c: c.get("1A"),
    lambda c: c.get(0),
    lambda c: c.remove_at(1048576, 0),
], ids=["row 0", "no name", "negative row", "column past the sheet", "bad name", "no comment yet", "row past the sheet"])
def test_comments_refuse_places_off_the_sheet(sheet, call):
    with pytest.raises(RuntimeError, match=BAD_ARGUMENT):
        call(sheet.comments)
    assert len(sheet.comments) == 0


def test_threaded_comments_and_their_authors(book, sheet):
    authors = book.worksheets.threaded_comment_authors
    assert authors.add("Ann", "ann@example.com", "AD") == 0 and authors.add("Bo", "", "None") == 1
    ann, bo = authors.get("Ann"), authors.get("Bo")
    assert (bo.name, bo.user_id, bo.provider_id) == ("Bo", "", "None") and authors.get("Cy") is None
    assert book.worksheets.threaded_comment_authors == authors

    comments = sheet.comments
    assert comments.add_threaded_comment(3, 1, "Why?", ann) == 0
    assert comments.add_threaded_comment("B4", "Because.", bo) == 0
    comment = comments.get("B4")
    assert comment.is_threaded_comment and not comments[comments.add("A1")].is_threaded_comment
    thread = comments.get_threaded_comments(3, 1)
    assert thread == comment.threaded_comments == comments.get_threaded_comments("B4")
    assert thread.add("Fine.", ann) == 2
    assert [(t.notes, t.author.name, t.row, t.column) for t in thread] == [
        ("Why?", "Ann", 3, 1), ("Because.", "Bo", 3, 1), ("Fine.", "Ann", 3, 1)]
    assert isinstance(thread[0].created_time, datetime.datetime)
    assert len(comments.get_threaded_comments("A1")) == 0 and len(comments.get_threaded_comments("H8")) == 0


def test_hyperlinks_over_areas(tabrix, sheet):
    links = sheet.hyperlinks
    assert links.add(2, 1, 3, 2, "#Data!A1") == 0
    assert links.add("D1", 1, 1, "mailto:ann@example.com") == 1
    assert links.add("F9", "E2", "C:\\reports\\q1.xlsx", "Q1", "The first quarter") == 2
    links.add("A1", 1, 1, "'My Sheet'!B2:C3")
    assert [area_of(h) for h in links] == [(2, 1, 4, 2), (0, 3, 0, 3), (1, 4, 8, 5), (0, 0, 0, 0)]
    kind = tabrix.TargetModeType
    assert [h.link_type for h in links] == [kind.CELL_REFERENCE, kind.EMAIL, kind.FILE_PATH, kind.CELL_REFERENCE]
    third = links[2]
    assert (third.text_to_display, third.screen_tip) == ("Q1", "The first quarter")
    third.address, third.screen_tip = "https://example.com", "Online"
    assert (third.address, third.screen_tip, third.link_type) == ("https://example.com", "Online", kind.EXTERNAL)

    # The area is a copy: changing it leaves the hyperlink's area as it was.
    area = third.area
    area.end_row = 99
    assert area_of(third) == (1, 4, 8, 5)

    third.delete()
    assert [h.address for h in links] == ["#Data!A1", "mailto:ann@example.com", "'My Sheet'!B2:C3"]
    third.delete()
    assert len(links) == 3


@pytest.mark.parametrize("call", [
    lambda h: h.add(0, 0, 0, 1, "x"),
    lambda h: h.add("A1", 1, -2, "x"),
    lambda h: h.add(1048575, 0, 2, 1, "x"),
    lambda h: h.add("XFD1", 1, 2, "x"),
    lambda h: h.add("A1", "B", "x", None, None),
], ids=["no rows", "negative columns", "rows past the sheet", "columns past the sheet", "bad end cell"])
def test_hyperlinks_refuse_areas_off_the_sheet(sheet, call):
    with pytest.raises(RuntimeError, match=BAD_ARGUMENT):
        call(sheet.hyperlinks)
    assert len(sheet.hyperlinks) == 0


def test_cell_watches_follow_their_cell(tabrix, sheet):
    watches = sheet.cell_watches
    assert watches.add(1, 2) == watches.add("C2") == 0
    assert watches.add("AA10") == 1
    assert [(w.row, w.column, w.cell_name) for w in watches] == [(1, 2, "C2"), (9, 26, "AA10")]
    watch = watches.get("aa10")
    watch.row = 0
    assert watch.cell_name == "AA1" and watches.get("AA10") is None
    watch.cell_name = "B7"
    assert (watch.row, watch.column) == (6, 1) and watches.get("B7") == watch
    with pytest.raises(RuntimeError, match=BAD_ARGUMENT):
        watch.cell_name = "7B"
    with pytest.raises(RuntimeError, match=BAD_ARGUMENT):
        watches.add(-1, 0)
    made = tabrix.CellWatch()
    made.cell_name = "D4"
    assert (made.row, made.column) == (3, 3)
    watches.append(made)
    assert [w.cell_name for w in watches] == ["C2", "B7", "D4"]


def test_outline_summaries_start_below_and_right(sheet):
    outline = sheet.outline
    assert outline.summary_row_below and outline.summary_column_right
    outline.summary_row_below = False
    assert not sheet.outline.summary_row_below and sheet.outline.summary_column_right


@pytest.mark.parametrize("calculate", [
    lambda t, wb: wb.calculate_formula(),
    lambda t, wb: wb.calculate_formula(False),
    lambda t, wb: wb.calculate_formula(t.CalculationOptions()),
    lambda t, wb: wb.calculate_formula(None),
], ids=["defaults", "ignore_error", "options", "no options"])
def test_calculation_keeps_the_cells(tabrix, book, sheet, calculate):
    cells = sheet.cells
    cells.get("A1").put_value(2)
    cells.get("B1").formula = "=A1*3"
    assert calculate(tabrix, book) is None
    assert (cells.get("A1").value, cells.get("B1").formula) == (2, "=A1*3")


@pytest.mark.parametrize("formula, areas", [
    ("=A1+$B$2:C3", [(None, 0, 0, 0, 0, False), (None, 1, 1, 2, 2, True)]),
    ("=SUM('My ''Q'' Sheet'!D4:B2, Data!A1)", [("My 'Q' Sheet", 1, 1, 3, 3, True), ("Data", 0, 0, 0, 0, False)]),
    ("=LOG10(\"A1\")&A1B2", []),
    (None, []),
])
def test_the_areas_a_formula_or_a_name_refers_to(book, sheet, formula, areas):
    def read(found):
        return [(a.sheet_name, *area_of(a), a.is_area) for a in found]

    cell = sheet.cells.get("H1")
    cell.formula = formula
    precedents = cell.get_precedents()
    assert (read(precedents) if areas else precedents) == (areas or None)
    names = book.worksheets.names
    name = names[names.add("Referring")]
    name.refers_to = formula
    assert read(name.get_referred_areas(False)) == areas


def test_what_sits_on_a_cell_or_a_range(sheet):
    cells, comments, links = sheet.cells, sheet.comments, sheet.hyperlinks
    assert cells.get("B2").comment is None
    comments[comments.add("B2")].note = "here"
    assert cells.get("B2").comment.note == "here" and cells.get(1, 1).comment == comments[0]

    link = cells.create_range("A1:C3").add_hyperlink("https://example.com", "Example", "Tip")
    assert area_of(link) == (0, 0, 2, 2) and links[0] == link and link.text_to_display == "Example"
    links.add("E5", 1, 1, "mailto:ann@example.com")
    assert [h.address for h in cells.create_range("C3:F9").hyperlinks] == ["https://example.com",
                                                                            "mailto:ann@example.com"]
    assert list(cells.create_range("D1:D4").hyperlinks) == []
    cells.create_range("E5").clear_hyperlinks(False)
    assert [h.address for h in links] == ["https://example.com"]

    comments.add("H8")
    cells.create_range("A1:B2").clear_comments()
    assert [(c.row, c.column) for c in comments] == [(7, 7)]

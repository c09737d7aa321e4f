"""A workbook's document parts on the reference library: built-in and custom
document properties kept per workbook, saved into an XLSX file's document
properties (which openpyxl reads) and read back on open; a VBA project's
modules with their code; digital signatures, metadata options, custom XML
parts and smart tags keep what was given them."""
import datetime
import io

import openpyxl
import pytest

UTC = datetime.timezone.utc
DUE = datetime.datetime(2026, 3, 1, 9, 30, 15, tzinfo=UTC)
PROC = "Sub Hello()\r\n    MsgBox \"Hello\"\r\nEnd Sub\r\n"


@pytest.fixture
def props(tabrix):
    return tabrix.properties


@pytest.fixture
def vba(tabrix):
    return tabrix.vba


def reopened(tabrix, wb, tmp_path):
    path = tmp_path / "book.xlsx"
    wb.save(str(path))
    return tabrix.Workbook(str(path)), path


def test_the_users_script(tabrix, props, vba, tmp_path):
    wb = tabrix.Workbook()
    built_in = wb.built_in_document_properties
    built_in.title, built_in.author = "Quarterly figures", "Ana Lima"
    custom = wb.custom_document_properties
    custom.add("Client", "Acme")
    custom.add("Units", 12)
    custom.add("Ratio", 0.75)
    custom.add("Due", DUE)
    custom.add("Approved", True)

    back, path = reopened(tabrix, wb, tmp_path)
    theirs = openpyxl.load_workbook(path).properties
    assert (theirs.title, theirs.creator) == ("Quarterly figures", "Ana Lima")
    built_in = back.built_in_document_properties
    assert (built_in.title, built_in.author) == ("Quarterly figures", "Ana Lima")
    custom = back.custom_document_properties
    assert [(p.name, p.value, p.type) for p in custom] == [
        ("Client", "Acme", props.PropertyType.STRING), ("Units", 12, props.PropertyType.NUMBER),
        ("Ratio", 0.75, props.PropertyType.DOUBLE), ("Due", DUE, props.PropertyType.DATE_TIME),
        ("Approved", True, props.PropertyType.BOOLEAN)]

    modules = wb.vba_project.modules
    index = modules.add(vba.VbaModuleType.PROCEDURAL, "Module1")
    modules[index].codes = PROC
    module = modules.get("Module1")
    assert (module.name, module.type, module.codes) == ("Module1", vba.VbaModuleType.PROCEDURAL, PROC)


# Built-in properties as openpyxl names them, each with a value to save.
BUILT_IN = [("title", "title", "T"), ("subject", "subject", "S"), ("author", "creator", "A"),
            ("keywords", "keywords", "k1; k2"), ("comments", "description", "notes"),
            ("category", "category", "C"), ("last_saved_by", "lastModifiedBy", "B"),
            ("content_status", "contentStatus", "Draft"), ("version", "version", "1.2"),
            ("created_time", "created", datetime.datetime(2025, 1, 2, 3, 4, 5, tzinfo=UTC)),
            ("last_saved_time", "modified", datetime.datetime(2025, 6, 7, 8, 9, 10, tzinfo=UTC))]


def test_built_in_properties_travel_in_the_file(tabrix, tmp_path):
    wb = tabrix.Workbook()
    for name, _, value in BUILT_IN:
        setattr(wb.built_in_document_properties, name, value)
    back, path = reopened(tabrix, wb, tmp_path)
    theirs = openpyxl.load_workbook(path).properties
    naive = {k: v.replace(tzinfo=None) if isinstance(v, datetime.datetime) else v for _, k, v in BUILT_IN}
    assert {k: getattr(theirs, k) for _, k, _ in BUILT_IN} == naive
    assert {n: getattr(back.built_in_document_properties, n) for n, _, _ in BUILT_IN} == {n: v for n, _, v in BUILT_IN}

@pytest.mark.parametrize("blank", [" ", "\t", "\n", "\r\n\t", "  \n  "], ids=repr)
def test_a_text_of_white_space_only_reads_back_as_written(tabrix, tmp_path, blank):
    wb = tabrix.Workbook()
    wb.built_in_document_properties.title = blank
    wb.built_in_document_properties.author = "x" + blank
    back, path = reopened(tabrix, wb, tmp_path)
    assert (back.built_in_document_properties.title, back.built_in_document_properties.author) == (blank, "x" + blank)
    assert openpyxl.load_workbook(path).properties.title is not None



def test_properties_of_a_file_openpyxl_wrote_are_read(tabrix, tmp_path):
    path = tmp_path / "theirs.xlsx"
    theirs = openpyxl.Workbook()
    theirs.properties.title, theirs.properties.creator = "Made elsewhere", "Someone"
    theirs.save(path)
    built_in = tabrix.Workbook(str(path)).built_in_document_properties
    assert (built_in.title, built_in.author) == ("Made elsewhere", "Someone")


def test_the_sheets_hand_out_the_workbooks_properties(tabrix):
    wb = tabrix.Workbook()
    wb.built_in_document_properties.title = "One"
    wb.worksheets.custom_document_properties.add("Shared", 1)
    assert wb.worksheets.built_in_document_properties.title == "One"
    assert [p.name for p in wb.custom_document_properties] == ["Shared"]


@pytest.mark.parametrize("value, kind, read", [
    ("text", "STRING", "text"), (None, "STRING", None), (-5, "NUMBER", -5), (2.5, "DOUBLE", 2.5),
    (False, "BOOLEAN", False), (DUE, "DATE_TIME", DUE),
    (datetime.datetime(2020, 2, 29, 12, 0, 1), "DATE_TIME", datetime.datetime(2020, 2, 29, 12, 0, 1)),
], ids=["str", "None", "int", "float", "bool", "aware date", "naive date"])
def test_a_custom_property_keeps_its_kind_in_memory_and_in_the_file(tabrix, props, tmp_path, value, kind, read):
    wb = tabrix.Workbook()
    made = wb.custom_document_properties.add("P", value)
    assert (made.name, made.value, made.type) == ("P", read, props.PropertyType[kind])
    got = reopened(tabrix, wb, tmp_path)[0].custom_document_properties.get("P")
    assert (got.value, got.type) == (read, props.PropertyType[kind])


def test_custom_properties_by_name_index_and_value(tabrix, props):
    custom = tabrix.Workbook().custom_document_properties
    custom.add("Count", "7")
    custom.add("Other", 1)
    assert custom.get("count") == custom.get(0) == custom[0] and custom.get("missing") is None
    assert custom.index_of("OTHER") == 1
    custom.add("COUNT", 3)  # the same name again sets the property's value
    assert len(custom) == 2 and custom[0].name == "Count" and custom[0].value == 3
    p = custom[0]
    p.value = "12.5"
    assert p.type == props.PropertyType.STRING and (p.to_double(), p.to_int()) == (12.5, 12)
    p.value = True
    assert (p.type, p.to_bool()) == (props.PropertyType.BOOLEAN, True)
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentException\)"):
        custom.add("", 1)
    linked = custom.add_link_to_content("Linked", "Sheet1!A1")
    assert (linked.is_linked_to_content, linked.source, custom[2] == linked) == (True, "Sheet1!A1", True)
    assert not custom[0].is_linked_to_content


def test_modules_by_kind_name_and_sheet(tabrix, vba):
    wb = tabrix.Workbook()
    modules = wb.vba_project.modules
    assert modules.add(wb.worksheets[0]) == 0
    assert modules.add(vba.VbaModuleType.CLASS, "Counter") == 1
    assert (modules[0].name, modules[0].type) == ("Sheet1", vba.VbaModuleType.DOCUMENT)
    assert modules.get("counter") == modules.get(1) and modules.get("nothing") is None
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentException\)"):
        modules.add(vba.VbaModuleType.PROCEDURAL, "COUNTER")
    modules.remove_by_worksheet(wb.worksheets[0])
    assert [m.name for m in modules] == ["Counter"]
    modules.remove_by_name("Counter")
    assert len(modules) == 0


def test_a_user_form_keeps_its_code_and_designer_storage(tabrix, vba):
    modules = tabrix.Workbook().vba_project.modules
    index = modules.add_user_form("Form1", PROC, b"\x01\x02designer")
    assert (modules[index].type, modules[index].codes) == (vba.VbaModuleType.DESIGNER, PROC)
    assert bytes(modules.get_designer_storage("Form1")) == b"\x01\x02designer"
    modules.add_designer_storage("Form1", b"new")
    assert bytes(modules.get_designer_storage("Form1")) == b"new"


def test_project_references_keep_their_kind_and_library_ids(tabrix, vba):
    refs = tabrix.Workbook().vba_project.references
    assert refs.add_registered_reference("stdole", "*\\G{00020430}#2.0#0#stdole2.tlb#OLE") == 0
    assert refs.add_control_refrernce("MSForms", "lib", "twiddled", "extended") == 1
    assert refs.add_project_refrernce("Other", "absolute", "relative") == 2
    assert [(r.name, r.type, r.libid) for r in refs] == [
        ("stdole", vba.VbaProjectReferenceType.REGISTERED, "*\\G{00020430}#2.0#0#stdole2.tlb#OLE"),
        ("MSForms", vba.VbaProjectReferenceType.CONTROL, "lib"),
        ("Other", vba.VbaProjectReferenceType.PROJECT, "absolute")]
    assert (refs[1].twiddledlibid, refs[1].extended_libid, refs[2].relative_libid) == ("twiddled", "extended", "relative")


@pytest.mark.parametrize("make, add, read", [
    (lambda wb: wb.content_type_properties, lambda c: c.add("Owner", "Ana"), lambda p: (p.value, p.type)),
    (lambda wb: wb.content_type_properties, lambda c: c.add("Owner", "Ana", "Text"), lambda p: (p.value, p.type)),
    (lambda wb: wb.worksheets[0].custom_properties, lambda c: c.add("Owner", "Ana"),
     lambda p: (p.value, p.string_value)),
], ids=["content type", "content type with its type", "sheet property"])
def test_named_properties_are_added_and_found(tabrix, make, add, read):
    c = make(tabrix.Workbook())
    assert add(c) == 0 and len(c) == 1
    assert c.get("OWNER") == c[0] and c.get("other") is None and read(c[0])[0] == "Ana"
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentException\)"):
        add(c)


def test_signatures_are_kept_and_iterated(tabrix):
    ds = tabrix.digitalsignatures
    when = datetime.datetime(2026, 1, 5, 10, 0, tzinfo=UTC)
    first = ds.DigitalSignature(b"cert", "first", when)
    second = ds.DigitalSignature(b"raw", "secret", "second", when)
    assert (bytes(second.certificate), second.comments, second.sign_time) == (b"raw", "second", when)
    signatures = ds.DigitalSignatureCollection()
    signatures.add(first)
    signatures.add(second)
    assert [s.comments for s in signatures] == ["first", "second"]

    wb = tabrix.Workbook()
    assert not wb.is_digitally_signed
    wb.add_digital_signature(signatures)
    wb.add_digital_signature(signatures)
    assert [s.comments for s in wb.get_digital_signature()] == ["first", "second"] * 2
    wb.set_digital_signature(signatures)
    assert [s.comments for s in wb.get_digital_signature()] == ["first", "second"] and wb.is_digitally_signed
    wb.remove_digital_signature()
    assert list(wb.get_digital_signature()) == [] and not wb.is_digitally_signed


def test_metadata_options_keep_their_type(tabrix):
    md = tabrix.metadata
    both = md.MetadataType.DOCUMENT_PROPERTIES | md.MetadataType.ENCRYPTION
    assert md.MetadataOptions(both).metadata_type == both


@pytest.mark.parametrize("source", ["path", "stream"])
def test_metadata_changes_a_files_properties_and_keeps_its_cells(tabrix, tmp_path, source):
    md = tabrix.metadata
    wb = tabrix.Workbook()
    wb.worksheets[0].cells.get("A1").put_value("kept")
    wb.built_in_document_properties.title = "Before"
    wb.custom_document_properties.add("Old", 1)
    path = tmp_path / "book.xlsx"
    wb.save(str(path))
    options = md.MetadataOptions(md.MetadataType.DOCUMENT_PROPERTIES)
    with open(path, "rb") as f:
        meta = md.WorkbookMetadata(str(path) if source == "path" else f, options)
    assert meta.built_in_document_properties.title == "Before"
    assert [p.name for p in meta.custom_document_properties] == ["Old"]
    meta.built_in_document_properties.title = "After"
    meta.custom_document_properties.add("New", "yes")
    saved = io.BytesIO()
    meta.save(saved)
    meta.save(str(path))  # over the file it was read from
    for data in (saved.getvalue(), path.read_bytes()):
        theirs = openpyxl.load_workbook(io.BytesIO(data))
        assert theirs.properties.title == "After" and theirs.active["A1"].value == "kept"
    back = tabrix.Workbook(str(path))
    assert [(p.name, p.value) for p in back.custom_document_properties] == [("Old", 1), ("New", "yes")]


def test_metadata_of_a_file_that_is_no_workbook_is_refused(tabrix, tmp_path):
    md = tabrix.metadata
    path = tmp_path / "not.xlsx"
    path.write_bytes(b"plain text")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.NotSupportedException\)"):
        md.WorkbookMetadata(str(path), md.MetadataOptions(md.MetadataType.DOCUMENT_PROPERTIES))


def test_custom_xml_parts_keep_their_data(tabrix):
    parts = tabrix.Workbook().custom_xml_parts
    first = parts.add(b"<a>1</a>", b"<schema/>")
    second = parts.add(b"<b/>", None)
    assert (first, second) == (0, 1)
    part = parts[0]
    assert (bytes(part.data), bytes(part.schema_data)) == (b"<a>1</a>", b"<schema/>")
    assert parts[0].id != parts[1].id
    assert parts.select_by_id(part.id) == part and parts.select_by_id(part.id.lower()) == part
    assert parts.select_by_id("{00000000-0000-0000-0000-000000000000}") is None


def test_smart_tags_are_kept_per_cell(tabrix):
    setting = tabrix.Workbook().worksheets[0].smart_tag_setting
    assert setting.add(1, 2) == 0 and setting.add("C2") == 0 and setting.add("A1") == 1
    assert len(setting) == 2
    assert setting.get("C2") == setting.get(1, 2) == setting[0] and setting.get(5, 5) is None


def filled_properties(tabrix, wb):
    for n in "abc":
        wb.custom_document_properties.add(n, 1)
    return wb.custom_document_properties


def filled_modules(tabrix, wb):
    for n in "abc":
        wb.vba_project.modules.add(tabrix.vba.VbaModuleType.CLASS, n)
    return wb.vba_project.modules


def filled_parts(tabrix, wb):
    for n in "abc":
        wb.custom_xml_parts.add(n.encode(), None)
    return wb.custom_xml_parts


# Each collection with three elements "a", "b", "c", and how an element reads back as its letter.
@pytest.mark.parametrize("fill, name", [
    (filled_properties, lambda e: e.name), (filled_modules, lambda e: e.name),
    (filled_parts, lambda e: bytes(e.data).decode()),
], ids=["custom properties", "VBA modules", "custom XML parts"])
def test_the_collections_behave_as_lists_of_what_they_keep(tabrix, fill, name):
    c = fill(tabrix, tabrix.Workbook())
    c[::-1] = c  # read whole before the first write
    assert [name(e) for e in c] == ["c", "b", "a"]
    assert name(c.pop(None)) == "c" and [name(e) for e in c] == ["b", "a"]  # None pops at index 0
    with pytest.raises(TypeError, match=r"^can't build \w+ value from 'str'$"):
        "x" in c

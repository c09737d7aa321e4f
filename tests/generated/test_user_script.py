"""Scripts a user would write, run end to end in a fresh interpreter on the
reference library."""

SHEETS_BY_MEMBERS = """
    import varnox.tabrix as tabrix

    wb = tabrix.Workbook()
    sheets = wb.worksheets
    for name in ["Sales", "Costs", "Notes"]:
        sheets.add(name)
    sheets.get("Costs").name = "Expenses"
    sheets.get("Notes").move_to(0)
    print([sheets.get(i).name for i in range(4)])
    sheets.remove_at("Sheet1")
    print([(sheets.get(i).name, sheets.get(i).index) for i in range(3)])
    print(sheets.get(1).workbook == wb, sheets.get("expenses").index)
"""

SHEETS_AS_A_LIST = """
    import varnox.tabrix as tabrix

    wb = tabrix.Workbook()
    sheets = wb.worksheets
    for name in ["Sales", "Costs", "Notes"]:
        sheets.add(name)
    sheets[2].name = "Expenses"
    sheets[3].move_to(0)
    print([sheet.name for sheet in sheets], len(sheets))
    del sheets[1]
    print([(sheet.name, sheet.index) for sheet in sheets], sheets[-1].name)
"""


def test_a_script_adds_renames_moves_and_removes_sheets(run_py):
    out = run_py(SHEETS_BY_MEMBERS).check().stdout.splitlines()
    assert out == [
        "['Notes', 'Sheet1', 'Sales', 'Expenses']",
        "[('Notes', 0), ('Sales', 1), ('Expenses', 2)]",
        "True 2",
    ]


def test_a_script_uses_the_collection_as_a_list(run_py):
    out = run_py(SHEETS_AS_A_LIST).check().stdout.splitlines()
    assert out == [
        "['Notes', 'Sheet1', 'Sales', 'Expenses'] 4",
        "[('Notes', 0), ('Sales', 1), ('Expenses', 2)] Expenses",
    ]

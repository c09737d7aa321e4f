"""Quick-start: import the module, which starts the .NET runtime through the
CoreCLR wrapper library, build a small workbook, save it as XLSX and as CSV,
open the XLSX again and print what it holds.

The files go into a new temporary directory, which is kept so that they can
be opened elsewhere; its path is printed. COREHOST_TRACE=1 in the environment
makes the runtime host print where it found the runtime and the assemblies
and how the domain start went."""
import datetime
import os
import tempfile

import varnox.tabrix as tabrix

print("varnox.tabrix", tabrix.VERSION, "(COREHOST_TRACE=1 shows the runtime host's trace)")

folder = tempfile.mkdtemp(prefix="tabrix-quickstart-")
xlsx_path = os.path.join(folder, "sales.xlsx")
csv_path = os.path.join(folder, "sales.csv")

# Rows of the first sheet: text, an integer, a float, a bool and a date.
ROWS = [
    ("Item", "Units", "Price", "In stock", "Last sold"),
    ("Pencils", 120, 0.35, True, datetime.datetime(2024, 3, 1, 9, 30)),
    ("Notebooks", 40, 2.5, False, datetime.datetime(2024, 2, 28)),
    ("Erasers", 75, 0.2, True, datetime.datetime(2024, 3, 4, 16, 5)),
]

with tabrix.Workbook() as workbook:
    sales = workbook.worksheets[0]
    sales.name = "Sales"
    for row, values in enumerate(ROWS):
        for column, value in enumerate(values):
            sales.cells.get(row, column).put_value(value)
    sales.cells.get("A6").put_value("Total units")
    sales.cells.get("B6").formula = "=SUM(B2:B4)"
    notes = workbook.worksheets.add("Notes")
    notes.cells.get("A1").put_value("Prices in euros")
    notes.cells.get("A2").put_value(datetime.datetime(2024, 3, 5))

    workbook.save(xlsx_path)                         # the format follows the extension
    workbook.save(csv_path, tabrix.SaveFormat.CSV)   # CSV holds the first sheet
print("saved into", folder + ":", os.path.basename(xlsx_path), "and", os.path.basename(csv_path))



def shown(cell):
    """A cell as Python reads it: its formula, else its value (dates by name, as the rest by repr)."""
    if cell.formula:
        return cell.formula
    if isinstance(cell.value, datetime.datetime):
        return f"datetime({cell.value})"
    return repr(cell.value)


with tabrix.Workbook(xlsx_path) as reopened:
    print("reopened", os.path.basename(xlsx_path) + ", cells by row:")
    for sheet in reopened.worksheets:
        print(f"  sheet {sheet.name!r}")
        rows = {}
        for cell in sheet.cells:
            rows.setdefault(cell.row, []).append(f"{cell.name}: {shown(cell)}")
        for cells in rows.values():
            print("    " + ", ".join(cells))

print(os.path.basename(csv_path) + ":")
with open(csv_path, encoding="utf-8") as csv_file:
    for line in csv_file.read().splitlines():
        print("   ", line)

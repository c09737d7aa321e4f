"""What the tests read or make through openpyxl where its versions differ:
each interpreter runs the suite with the openpyxl of its Debian release
(3.0.3 of bullseye on 3.6, 3.0.9 of bookworm on 3.11 ...). The conditions
name 3.0.3 for what it does otherwise than the later ones these runs use."""
import openpyxl

VERSION = tuple(int(part) for part in openpyxl.__version__.split(".")[:3])
AT_MOST_3_0_3 = VERSION <= (3, 0, 3)

# 3.0.3 reads date serials through Julian days: serial 1 as 1899-12-31 and 0
# as the date 1899-12-30 (later ones: 1900-01-01, and 0 as the time of day
# midnight), and a serial under an elapsed-time format as a date too (later
# ones: a timedelta).
JULIAN_DATES = AT_MOST_3_0_3
# 3.0.3 places a cell without r at its position among its row element's
# cells (later ones: next to the cell before it).
COUNTED_PLACES = AT_MOST_3_0_3
# 3.0.3 reads of an ISO date cell's fraction of a second its first two digits
# as microseconds, takes a zone's hours for such a fraction and fails on a
# time without seconds.
ROUGH_ISO_DATES = AT_MOST_3_0_3
# 3.0.3 writes no palette (it reads one).
WRITES_PALETTE = not AT_MOST_3_0_3


def sheet_tables(ws):
    """The tables of an openpyxl sheet by name: its `tables`; 3.0.3 keeps
    them only as a list (`_tables`)."""
    tables = getattr(ws, "tables", None)
    return tables if tables is not None else {t.name: t for t in ws._tables}

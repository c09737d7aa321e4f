"""Lays rows of values out in a sheet's cells, as the reference library's
tests set up their data: one row of cells per row of values, None leaving
its cell empty."""


def put_rows(cells, rows, at=(0, 0)):
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is not None:
                cells.get(at[0] + r, at[1] + c).put_value(value)

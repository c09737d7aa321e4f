"""Fixtures of the reference library's own tests: its control members, the
drawing module, the first sheet of a new workbook and the schema errors of
an XLSX file."""
import pytest

from refhost_control import durnett_object, refhost  # noqa: F401 (fixtures)


@pytest.fixture
def drawing(tabrix):
    return tabrix.drawing


@pytest.fixture
def sheet(tabrix):
    return tabrix.Workbook().worksheets[0]


@pytest.fixture
def schema_errors(refhost):
    """schema_errors(path): what the Open XML SDK's validator finds wrong in
    the XLSX file, one text per error (none for a valid file)."""
    def errors(path):
        text = refhost.files_validate(str(path).encode())
        assert text is not None, refhost.files_error().decode()
        return [line for line in text.decode().split("\n") if line]
    return errors

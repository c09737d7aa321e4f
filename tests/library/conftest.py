"""Fixtures of the reference library's own tests: its control members, the
drawing module and the first sheet of a new workbook."""
import pytest

from refhost_control import durnett_object, refhost  # noqa: F401 (fixtures)


@pytest.fixture
def drawing(tabrix):
    return tabrix.drawing


@pytest.fixture
def sheet(tabrix):
    return tabrix.Workbook().worksheets[0]

"""Fixtures of the reference library's own tests: its control members."""
from refhost_control import durnett_object, refhost  # noqa: F401 (fixtures)

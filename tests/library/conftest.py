"""Fixtures of the reference library's own tests: its control members."""
from refhost_control import refhost  # noqa: F401 (fixture)

"""Fixtures of the generic module's tests, which run against the reference
host in this process, with the check that every test gives back the handles
it took."""
from refhost_control import durnett_object, handles_given_back, refhost  # noqa: F401 (fixtures)

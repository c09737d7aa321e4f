"""Leak hunting for the test suite: see plugin.py."""

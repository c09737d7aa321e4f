"""`dataclass` and `field` for the description's records and the tests'
own: the standard library's from 3.7 on; 3.6, which has no `dataclasses`
(the tests import the generator's modules under the interpreter they run
on), gets a fallback with what these records use of it: the fields of the
class's annotations in their order, each with or without a `default` or a
`default_factory`, left out of the repr (`repr=False`) or of the comparison
(`compare=False`), and the `__init__`, `__repr__` and `__eq__` the
standard one writes (and, as it does, no hash)."""
try:
    from dataclasses import dataclass, field
except ImportError:
    import inspect
    import reprlib

    _MISSING = object()

    class _Field:
        def __init__(self, default=_MISSING, default_factory=_MISSING, repr=True, compare=True):
            if default is not _MISSING and default_factory is not _MISSING:
                raise ValueError("cannot specify both default and default_factory")
            self.name = None
            self.default = default
            self.default_factory = default_factory
            self.repr = repr
            self.compare = compare

        def parameter(self):
            """The field as a parameter of __init__: a factory's field takes
            the marker as its default, and __init__ then calls the factory."""
            if self.default_factory is not _MISSING:
                default = _MISSING
            elif self.default is not _MISSING:
                default = self.default
            else:
                default = inspect.Parameter.empty
            return inspect.Parameter(self.name, inspect.Parameter.POSITIONAL_OR_KEYWORD, default=default)

    def field(*, default=_MISSING, default_factory=_MISSING, repr=True, compare=True):
        return _Field(default, default_factory, repr, compare)

    def dataclass(cls):
        fields = []
        for name in cls.__dict__.get("__annotations__", {}):
            value = cls.__dict__.get(name, _MISSING)
            f = value if isinstance(value, _Field) else _Field(default=value)
            f.name = name
            # the class keeps a plain default as its attribute, and no factory
            if f.default is _MISSING:
                if name in cls.__dict__:
                    delattr(cls, name)
            else:
                setattr(cls, name, f.default)
            fields.append(f)
        # refuses a field without a default after one with, as the standard one does
        signature = inspect.Signature([f.parameter() for f in fields])
        compared = [f.name for f in fields if f.compare]

        def __init__(self, *args, **kwargs):
            given = signature.bind(*args, **kwargs).arguments
            for f in fields:
                value = given.get(f.name, f.default)
                setattr(self, f.name, f.default_factory() if value is _MISSING else value)

        @reprlib.recursive_repr()
        def __repr__(self):
            shown = ", ".join(f"{f.name}={getattr(self, f.name)!r}" for f in fields if f.repr)
            return f"{type(self).__qualname__}({shown})"

        def __eq__(self, other):
            if other.__class__ is not self.__class__:
                return NotImplemented
            return tuple(getattr(self, n) for n in compared) == tuple(getattr(other, n) for n in compared)

        for method in (__init__, __repr__, __eq__):
            method.__qualname__ = f"{cls.__qualname__}.{method.__name__}"
            setattr(cls, method.__name__, method)
        cls.__hash__ = None
        return cls

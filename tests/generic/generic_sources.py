"""Python sources that change what .NET is reading while it reads them."""


class EmptiesWhenRead:
    """A sized sequence of 0, 1, ... that empties the list `outer` whenever
    one of its items is read."""

    def __init__(self, outer, length):
        self.outer, self.length = outer, length

    def __len__(self):
        return self.length

    def __getitem__(self, k):
        if k >= self.length:
            raise IndexError(k)
        self.outer.clear()
        return k

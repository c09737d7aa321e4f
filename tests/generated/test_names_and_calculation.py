"""Names, comments, hyperlinks, cell watches and calculation: what their
classes do beyond one call of a bridge member each. The destination of
copy_to."""
import pytest

from member_journal import handle_of

BRIDGE = "BdrNs_Varnox.BdrNs_Tabrix."

COLLECTIONS = ["NameCollection", "CommentCollection", "ThreadedCommentCollection",
               "ThreadedCommentAuthorCollection", "HyperlinkCollection", "CellWatchCollection",
               "ReferredAreaCollection"]


def copy_calls(journal):
    return [e.split(".", 1)[1] for e in journal(BRIDGE) if ".call_00" in e and "_CopyTo(" in e]


@pytest.mark.parametrize("collection", COLLECTIONS + ["WorksheetCollection", "DxfCollection"])
@pytest.mark.parametrize("target", [[], (), "ab"])
def test_copy_to_refuses_a_python_destination(tabrix, wrap, journal, collection, target):
    # .NET cannot write into a Python list or sequence: copying into one is
    # refused instead of reported as done; None and wrappers still reach .NET.
    coll = wrap(getattr(tabrix, collection))
    journal.clear()
    with pytest.raises(TypeError) as info:
        coll.copy_to(target)
    refusal = f"copy_to() writes into a .NET array, not into '{type(target).__name__}'"
    assert info.value.args[0][0] == refusal
    with pytest.raises(TypeError) as info:
        coll.copy_to(0, target, 0, 1)
    assert info.value.args[0][1] == refusal
    with pytest.raises(TypeError) as info:
        coll.copy_to(array=5)
    assert info.value.args[0][0] == "can't build Array value from 'int'"
    assert copy_calls(journal) == []
    coll.copy_to(None)
    assert copy_calls(journal) == ["call_000_CopyTo(h=0x%x, array=null)" % handle_of(coll, journal)]


def test_copy_to_takes_a_dotnet_array(tabrix, refhost, wrap, journal):
    names = wrap(tabrix.NameCollection)
    refhost.returns(BRIDGE + "BdrCs_NameColl_122BD538.call_000_Filter", "new")
    array = names.filter(tabrix.NameScopeType.ALL, 0)
    assert type(array).__name__ == "_ArrayWrapper_AC41565C"
    journal.clear()
    names.copy_to(array)
    assert copy_calls(journal) == ["call_000_CopyTo(h=0x%x, array=0x%x)" % (handle_of(names, journal),
                                                                          handle_of(array, journal))]

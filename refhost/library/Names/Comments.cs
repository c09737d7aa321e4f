// Comments of a sheet (its CommentCollection), one per cell, with their note
// and author; the threads of threaded comments under a cell's comment; and
// the authors of threaded comments, the workbook's
// ThreadedCommentAuthorCollection.
using System;

namespace Varnox.Refhost;

static class Comments
{
    const string CommentType = "Varnox.Tabrix.Comment";
    const string CollectionType = "Varnox.Tabrix.CommentCollection";
    const string ThreadedType = "Varnox.Tabrix.ThreadedComment";
    const string ThreadType = "Varnox.Tabrix.ThreadedCommentCollection";
    const string AuthorType = "Varnox.Tabrix.ThreadedCommentAuthor";
    const string AuthorsType = "Varnox.Tabrix.ThreadedCommentAuthorCollection";

    // The index of the comment at the cell, added when the cell has none.
    static int Add(RefObject collection, int row, int column) => Owned.AtCellOrAdded(collection, row, column, CommentType);

    static int Add(RefObject collection, string? cellName, string parameter)
    {
        var (row, column) = CellReference.ParseArgument(cellName, parameter);
        return Add(collection, row, column);
    }

    // The comments of a sheet.
    internal static RefObject Of(RefObject sheet) => Owned.Child(sheet, "Comments", CollectionType);

    internal static RefObject? At(RefObject collection, int row, int column)
    {
        CellStore.CheckCell(row, column);
        int index = Owned.IndexAt(collection, row, column);
        return index >= 0 ? Owned.Elements(collection)[index] : null;
    }

    static RefObject? At(RefObject collection, string? cellName)
    {
        var (row, column) = CellReference.ParseArgument(cellName, "cell_name");
        return At(collection, row, column);
    }

    static Stored? Remove(RefObject collection, int row, int column)
    {
        CellStore.CheckCell(row, column);
        Owned.RemoveWhere(collection, c => Owned.Int(c, "Row") == row && Owned.Int(c, "Column") == column);
        return null;
    }

    static RefObject Thread(RefObject comment) => Owned.Child(comment, "ThreadedComments", ThreadType);

    // Adds the threaded comment to the thread of the cell's comment; the comment's index.
    static int AddThreaded(RefObject collection, int row, int column, string? text, RefObject? author)
    {
        int index = Add(collection, row, column);
        RefObject comment = Owned.Elements(collection)[index]!;
        Owned.Put(comment, "IsThreadedComment", Behaviours.Bool(true));
        AddToThread(Thread(comment), text, author);
        return index;
    }

    // A threaded comment of the thread's cell, written now; its index in the thread.
    static int AddToThread(RefObject thread, string? text, RefObject? author)
    {
        RefObject? comment = Owned.Owner(thread);
        var entry = new RefObject(ThreadedType, false);
        Owned.Put(entry, "Row", Behaviours.Integer(comment is null ? 0 : Owned.Int(comment, "Row")));
        Owned.Put(entry, "Column", Behaviours.Integer(comment is null ? 0 : Owned.Int(comment, "Column")));
        Owned.Put(entry, "Notes", Behaviours.Str(text));
        Owned.Put(entry, "Author", Behaviours.Object(author));
        Owned.Put(entry, "CreatedTime", Behaviours.DateTimeWord((ulong)DateTime.Now.Ticks));
        return Owned.Append(thread, entry);
    }

    // The thread of the cell's comment; an empty thread for a cell without one.
    static RefObject ThreadAt(RefObject? comment) => comment is null ? new RefObject(ThreadType, false) : Thread(comment);

    static int AddAuthor(RefObject authors, string? name, string? userId, string? providerId)
    {
        var author = new RefObject(AuthorType, false);
        Owned.Put(author, "Name", Behaviours.Str(name));
        Owned.Put(author, "UserId", Behaviours.Str(userId));
        Owned.Put(author, "ProviderId", Behaviours.Str(providerId));
        return Owned.Append(authors, author);
    }

    internal static void Register()
    {
        Behaviours.Add(Worksheets.SheetType, "get_Comments", inv => Behaviours.Object(Of(inv.This())));
        Behaviours.Add(Worksheets.SheetType, "call_000_ClearComments", inv =>
        {
            Owned.RemoveWhere(Of(inv.This()), _ => true);
            return null;
        });
        Behaviours.Add(Worksheets.CollectionType, "get_ThreadedCommentAuthors", inv =>
            Behaviours.Object(Owned.Child(inv.This(), "ThreadedCommentAuthors", AuthorsType)));

        const string C = CollectionType;
        Behaviours.Add(C, "call_000_Add", inv => Behaviours.Integer(Add(inv.This(), inv.IntArg(0), inv.IntArg(1))));
        Behaviours.Add(C, "call_001_Add", inv => Behaviours.Integer(Add(inv.This(), inv.TextArg(0), "cell_name")));
        Behaviours.Add(C, "call_000_Get", inv => Behaviours.Object(At(inv.This(), inv.IntArg(0), inv.IntArg(1))));
        Behaviours.Add(C, "call_001_Get", inv => Behaviours.Object(Owned.At(inv.This(), inv.IntArg(0))));
        Behaviours.Add(C, "call_002_Get", inv => Behaviours.Object(At(inv.This(), inv.TextArg(0))));
        Behaviours.Add(C, "call_000_RemoveAt", inv =>
        {
            var (row, column) = CellReference.ParseArgument(inv.TextArg(0), "cell_name");
            return Remove(inv.This(), row, column);
        });
        Behaviours.Add(C, "call_001_RemoveAt", inv => Remove(inv.This(), inv.IntArg(0), inv.IntArg(1)));
        Behaviours.Add(C, "call_000_AddThreadedComment", inv => Behaviours.Integer(
            AddThreaded(inv.This(), inv.IntArg(0), inv.IntArg(1), inv.TextArg(2), inv.ObjectArg(3))));
        Behaviours.Add(C, "call_001_AddThreadedComment", inv =>
        {
            var (row, column) = CellReference.ParseArgument(inv.TextArg(0), "cell_name");
            return Behaviours.Integer(AddThreaded(inv.This(), row, column, inv.TextArg(1), inv.ObjectArg(2)));
        });
        Behaviours.Add(C, "call_000_GetThreadedComments", inv =>
            Behaviours.Object(ThreadAt(At(inv.This(), inv.IntArg(0), inv.IntArg(1)))));
        Behaviours.Add(C, "call_001_GetThreadedComments", inv => Behaviours.Object(ThreadAt(At(inv.This(), inv.TextArg(0)))));

        Behaviours.Add(CommentType, "get_ThreadedComments", inv => Behaviours.Object(Thread(inv.This())));
        Behaviours.Add(ThreadType, "call_000_Add", inv =>
            Behaviours.Integer(AddToThread(inv.This(), inv.TextArg(0), inv.ObjectArg(1))));

        Behaviours.Add(AuthorsType, "call_000_Add", inv =>
            Behaviours.Integer(AddAuthor(inv.This(), inv.TextArg(0), inv.TextArg(1), inv.TextArg(2))));
        Behaviours.Add(AuthorsType, "call_000_Get", inv =>
            Behaviours.Object(Owned.FirstWhere(inv.This(), a => Owned.Text(a, "Name") == inv.TextArg(0))));
    }
}

// Digital signatures: a signature keeps what it was made with (the
// certificate or raw data, comments, time); a DigitalSignatureCollection is
// an enumerable that keeps the signatures added to it; a workbook keeps its
// own collection, which set replaces, add extends and remove empties, and
// reports itself signed while it holds any.
using System.Collections.Generic;

namespace Varnox.Refhost;

static class DigitalSignatures
{
    const string Ns = "Varnox.Tabrix.DigitalSignatures.";
    const string CollectionType = Ns + "DigitalSignatureCollection";
    const string SignatureType = Ns + "DigitalSignature";
    const string Book = Worksheets.WorkbookType;

    internal static void Register()
    {
        TypeRelations.Declare(CollectionType, "System.Collections.IEnumerable");
        Behaviours.Add(CollectionType, "ctor_000_DigitalSignatureCollection", _ => Behaviours.Object(NewCollection()));
        Behaviours.Add(CollectionType, "call_000_Add", inv =>
        {
            Owned.Append(inv.This(), inv.ObjectArg(0) ?? throw new System.ArgumentNullException("digital_signature"));
            return null;
        });
        Behaviours.Add(SignatureType, "ctor_000_DigitalSignature", inv => NewSignature(inv, 0, 1, 2));
        Behaviours.Add(SignatureType, "ctor_001_DigitalSignature", inv => NewSignature(inv, 0, 2, 3));

        Behaviours.Add(Book, "call_000_GetDigitalSignature", inv => Behaviours.Object(Of(inv.This())));
        Behaviours.Add(Book, "call_000_SetDigitalSignature", inv => Join(inv, replace: true));
        Behaviours.Add(Book, "call_000_AddDigitalSignature", inv => Join(inv, replace: false));
        Behaviours.Add(Book, "call_000_RemoveDigitalSignature", inv =>
        {
            ItemStore.SetElements(ItemStore.Of(Of(inv.This())), new List<RefObject?>());
            return null;
        });
        Behaviours.Add(Book, "get_IsDigitallySigned", inv => Behaviours.Bool(Owned.Elements(Of(inv.This())).Count > 0));
    }

    // A collection whose state is its item store, so that it enumerates.
    static RefObject NewCollection()
    {
        var collection = new RefObject(CollectionType, false);
        ItemStore.Of(collection);
        return collection;
    }

    static RefObject Of(RefObject workbook)
    {
        RefObject collection = Owned.Child(workbook, "DigitalSignatures", CollectionType);
        ItemStore.Of(collection);
        return collection;
    }

    static Stored NewSignature(Invocation inv, int certificate, int comments, int time)
    {
        var signature = new RefObject(SignatureType, false);
        Owned.Put(signature, "Certificate", inv.Args.Value(certificate));
        Owned.Put(signature, "Comments", inv.Args.Value(comments));
        Owned.Put(signature, "SignTime", inv.Args.Value(time));
        return Behaviours.Object(signature);
    }

    static Stored? Join(Invocation inv, bool replace)
    {
        RefObject given = inv.ObjectArg(0) ?? throw new System.ArgumentNullException("digital_signature_collection");
        VariantCollection store = ItemStore.Of(Of(inv.This()));
        List<RefObject?> signatures = replace ? new List<RefObject?>() : ItemStore.Elements(store);
        signatures.AddRange(Owned.Elements(given));
        ItemStore.SetElements(store, signatures);
        return null;
    }
}

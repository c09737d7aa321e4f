// The lists of named elements that add makes and get finds by name
// (regardless of case): a workbook's content-type properties, a worksheet's
// custom properties, and a VBA project's references, which keep the library
// ids they were added with.
using System;

namespace Varnox.Refhost;

static class NamedLists
{
    const string ContentTypes = "Varnox.Tabrix.Properties.ContentTypePropertyCollection";
    const string ContentType = "Varnox.Tabrix.Properties.ContentTypeProperty";
    const string SheetCustoms = "Varnox.Tabrix.Properties.CustomPropertyCollection";
    const string SheetCustom = "Varnox.Tabrix.Properties.CustomProperty";
    const string References = "Varnox.Tabrix.Vba.VbaProjectReferenceCollection";
    const string Reference = "Varnox.Tabrix.Vba.VbaProjectReference";
    const int Registered = 0, Control = 1, Project = 2;  // VbaProjectReferenceType

    internal static void Register()
    {
        Behaviours.Add(ContentTypes, "call_000_Add", inv => Add(inv, ContentType, ("Name", 0), ("Value", 1)));
        Behaviours.Add(ContentTypes, "call_001_Add", inv => Add(inv, ContentType, ("Name", 0), ("Value", 1), ("Type", 2)));
        Behaviours.Add(ContentTypes, "call_000_Get", Named);
        Behaviours.Add(SheetCustoms, "call_000_Add", inv => Add(inv, SheetCustom, ("Name", 0), ("Value", 1), ("StringValue", 1)));
        Behaviours.Add(SheetCustoms, "call_000_Get", Named);

        Behaviours.Add(References, "call_000_AddRegisteredReference", inv =>
            Add(inv, Reference, Registered, ("Name", 0), ("Libid", 1)));
        Behaviours.Add(References, "call_000_AddControlRefrernce", inv =>
            Add(inv, Reference, Control, ("Name", 0), ("Libid", 1), ("Twiddledlibid", 2), ("ExtendedLibid", 3)));
        Behaviours.Add(References, "call_000_AddProjectRefrernce", inv =>
            Add(inv, Reference, Project, ("Name", 0), ("Libid", 1), ("RelativeLibid", 2)));
    }

    // Appends an element of the type whose properties are the arguments at
    // the places given; its index. The name must be new to the list.
    static Stored Add(Invocation inv, string type, params (string Property, int Argument)[] values) =>
        Behaviours.Integer(Owned.Append(inv.This(), Element(inv, type, values)));

    static Stored Add(Invocation inv, string type, int referenceType, params (string Property, int Argument)[] values)
    {
        RefObject element = Element(inv, type, values);
        Owned.Put(element, "Type", Behaviours.Enum(referenceType));
        return Behaviours.Integer(Owned.Append(inv.This(), element));
    }

    static RefObject Element(Invocation inv, string type, (string Property, int Argument)[] values)
    {
        string? name = inv.TextArg(0);
        if (string.IsNullOrEmpty(name)) throw new ArgumentException("The name must not be empty.", "name");
        if (Owned.IndexWhere(inv.This(), e => Owned.IsNamed(e, name)) >= 0)
            throw new ArgumentException($"The list already holds an element named '{name}'.", "name");
        var element = new RefObject(type, false);
        foreach ((string property, int argument) in values) Owned.Put(element, property, inv.Args.Value(argument));
        return element;
    }

    static Stored Named(Invocation inv) => Behaviours.Object(Owned.FirstWhere(inv.This(), e => Owned.IsNamed(e, inv.TextArg(0))));
}

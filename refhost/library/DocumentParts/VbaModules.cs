// The modules of a workbook's VBA project: its VbaModuleCollection keeps
// them as the items of its item store, each with its name, type and code. A
// worksheet's module is a document module named as the sheet; a user form is
// a designer module whose designer storage the collection keeps by name.
// Module names are unique regardless of case.
using System;

namespace Varnox.Refhost;

static class VbaModules
{
    const string CollectionType = "Varnox.Tabrix.Vba.VbaModuleCollection";
    const string ModuleType = "Varnox.Tabrix.Vba.VbaModule";
    const int Document = 1, Designer = 3;  // VbaModuleType

    internal static void Register()
    {
        const string T = CollectionType;
        Behaviours.Add(T, "call_000_Add", inv => Behaviours.Integer(Add(inv.This(), Document, SheetName(inv), "")));
        Behaviours.Add(T, "call_001_Add", inv => Behaviours.Integer(Add(inv.This(), inv.IntArg(0), inv.TextArg(1), "")));
        Behaviours.Add(T, "call_000_Get", inv => Behaviours.Object(Owned.At(inv.This(), inv.IntArg(0))));
        Behaviours.Add(T, "call_001_Get", inv => Behaviours.Object(Owned.FirstWhere(inv.This(), m => Owned.IsNamed(m, inv.TextArg(0)))));
        Behaviours.Add(T, "call_000_RemoveByName", inv => Removed(inv.This(), inv.TextArg(0)));
        Behaviours.Add(T, "call_000_RemoveByWorksheet", inv => Removed(inv.This(), SheetName(inv)));
        Behaviours.Add(T, "call_000_AddUserForm", inv =>
        {
            int index = Add(inv.This(), Designer, inv.TextArg(0), inv.TextArg(1) ?? "");
            Owned.Put(inv.This(), Storage(inv.TextArg(0)), inv.Args.Value(2));
            return Behaviours.Integer(index);
        });
        Behaviours.Add(T, "call_000_AddDesignerStorage", inv =>
        {
            Owned.Put(inv.This(), Storage(inv.TextArg(0)), inv.Args.Value(1));
            return null;
        });
        Behaviours.Add(T, "call_000_GetDesignerStorage", inv => Owned.Get(inv.This(), Storage(inv.TextArg(0))));
    }

    // Appends a module of the type; its index.
    static int Add(RefObject collection, int type, string? name, string codes)
    {
        if (string.IsNullOrEmpty(name)) throw new ArgumentException("A module needs a name.", nameof(name));
        if (Owned.IndexWhere(collection, m => Owned.IsNamed(m, name)) >= 0)
            throw new ArgumentException($"The project already has a module named '{name}'.", nameof(name));
        var module = new RefObject(ModuleType, false);
        Owned.Put(module, "Name", Behaviours.Str(name));
        Owned.Put(module, "Type", Behaviours.Enum(type));
        Owned.Put(module, "Codes", Behaviours.Str(codes));
        return Owned.Append(collection, module);
    }

    static Stored? Removed(RefObject collection, string? name)
    {
        Owned.RemoveWhere(collection, m => Owned.IsNamed(m, name));
        return null;
    }

    static string SheetName(Invocation inv) =>
        Worksheets.Name(inv.ObjectArg(0) ?? throw new ArgumentNullException("sheet"));

    static string Storage(string? name) => "DesignerStorage:" + (name ?? throw new ArgumentNullException(nameof(name)));
}

// Bullets: a bullet's value is an object of the kind its type names, made
// anew when the type is set (what was set on the old value goes with it);
// each value kind reports its own type, also when Python constructs it.
using System;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class Bullets
{
    const string Ns = ShapeText.Ns;
    const string Bullet = Ns + "Bullet";
    const string Paragraph = Ns + "TextParagraph";

    // The bullets of the paragraphs of shape text; a bare bullet keeps the generic model.
    static readonly ConditionalWeakTable<RefObject, object> Made = new();

    // BulletType members, by value, and their value classes.
    static readonly string[] Kinds =
        { "NoneBulletValue", "CharacterBulletValue", "PictureBulletValue", "AutoNumberedBulletValue" };

    static RefObject NewValue(int type)
    {
        if (type < 0 || type >= Kinds.Length)
            throw new ArgumentOutOfRangeException("value", $"{type} is no bullet type.");
        var value = new RefObject(Ns + Kinds[type], false);
        Worksheets.Put(value, "Type", Behaviours.Enum(type));
        return value;
    }

    // A copy of a bullet of the model is one too.
    public static void CopySide(RefObject source, RefObject copy, ObjectCopy copies)
    {
        if (Made.TryGetValue(source, out _)) Made.AddOrUpdate(copy, Made);
    }

    public static void Register()
    {
        for (int type = 0; type < Kinds.Length; ++type)
        {
            int kind = type;
            Behaviours.Add(Ns + Kinds[type], $"ctor_000_{Kinds[type]}", _ => Behaviours.Object(NewValue(kind)));
        }
        Behaviours.Guard(Paragraph, ShapeText.IsParagraph);
        Behaviours.Add(Paragraph, "get_Bullet", inv =>
        {
            RefObject paragraph = inv.This();
            lock (paragraph.Children)
            {
                if (!paragraph.Children.TryGetValue("Bullet", out var bullet))
                {
                    paragraph.Children["Bullet"] = bullet = new RefObject(Bullet, false);
                    Made.Add(bullet, Made);
                }
                return Behaviours.Object(bullet);
            }
        });
        Behaviours.Guard(Bullet, bullet => Made.TryGetValue(bullet, out _));
        Behaviours.Add(Bullet, "get_BulletValue", inv =>
        {
            RefObject bullet = inv.This();
            if (Bags.Get(bullet, "BulletValue") is { Object: RefObject value }) return Behaviours.Object(value);
            RefObject none = NewValue(0);
            Worksheets.Put(bullet, "BulletValue", Behaviours.Object(none));
            return Behaviours.Object(none);
        });
        Behaviours.Add(Bullet, "get_Type", inv =>
        {
            RefObject? value = Bags.Get(inv.This(), "BulletValue")?.Object;
            return Behaviours.Enum(value is null ? 0 : (int)(Bags.Get(value, "Type")?.Integer ?? 0));
        });
        Behaviours.Add(Bullet, "set_Type", inv =>
        {
            Worksheets.Put(inv.This(), "BulletValue", Behaviours.Object(NewValue(inv.IntArg(0))));
            return null;
        });
    }
}

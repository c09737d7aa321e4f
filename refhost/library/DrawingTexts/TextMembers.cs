// The members of a shape's text: the shape's text and text body, the body's
// text and its edits, its paragraphs, and the tab stops a paragraph keeps.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

static class TextMembers
{
    const string Ns = ShapeText.Ns;
    const string Shape = DrawingLayer.Ns + "Shape";
    const string Body = Ns + "FontSettingCollection";
    const string Paragraphs = Ns + "TextParagraphCollection";
    const string TabStops = Ns + "TextTabStopCollection";

    static ShapeText Text(Invocation inv) => ShapeText.Of(inv.This())!;

    public static void Register()
    {
        // The bodies and paragraph collections of drawn shapes; bare ones keep the generic model.
        Behaviours.Guard(Body, body => ShapeText.Of(body) is not null);
        Behaviours.Guard(Paragraphs, paragraphs => ShapeText.Of(paragraphs) is not null);
        // Drawn shapes only (the Shape guard): a bare shape keeps the generic model.
        Behaviours.Add(Shape, "get_TextBody", inv => Behaviours.Object(ShapeText.OfShape(inv.This()).Body));
        Behaviours.Add(Shape, "set_Text", inv => Behaviours.Done(() => ShapeText.OfShape(inv.This()).Text = inv.TextArg(0)));

        Behaviours.Add(Body, "get_Text", inv => Behaviours.Str(Text(inv).Text));
        Behaviours.Add(Body, "set_Text", inv => Behaviours.Done(() => Text(inv).Text = inv.TextArg(0)));
        Behaviours.Add(Body, "call_000_AppendText", inv => Behaviours.Done(() => Text(inv).Text = Text(inv).Text + inv.TextArg(0)));
        Behaviours.Add(Body, "call_000_InsertText", inv => Behaviours.Done(() => Text(inv).Insert(inv.IntArg(0), inv.TextArg(1))));
        Behaviours.Add(Body, "call_000_DeleteText", inv => Behaviours.Done(() => Text(inv).Delete(inv.IntArg(0), inv.IntArg(1))));
        Behaviours.Add(Body, "call_000_Replace",
            inv => Behaviours.Done(() => Text(inv).Replace(inv.IntArg(0), inv.IntArg(1), inv.TextArg(2))));
        Behaviours.Add(Body, "call_001_Replace", inv => Behaviours.Done(() => Text(inv).Replace(inv.TextArg(0), inv.TextArg(1))));
        Behaviours.Add(Body, "get_TextParagraphs", inv =>
        {
            ShapeText text = Text(inv);
            text.ParagraphList();
            return Behaviours.Object(text.Paragraphs);
        });

        Behaviours.Add(Paragraphs, "get_Count", inv => Behaviours.Integer(Text(inv).ParagraphList().Count));
        Behaviours.Add(Paragraphs, "btp_SqGetItem", inv =>
        {
            List<RefObject?> paragraphs = Text(inv).ParagraphList();
            int index = inv.IntArg(0);
            return Behaviours.Object(index >= 0 && index < paragraphs.Count ? paragraphs[index] : null);
        });

        // (tab_alignment, tab_position): a new tab stop at the end; its index.
        Behaviours.Add(TabStops, "call_000_Add", inv =>
        {
            var stop = new RefObject(Ns + "TextTabStop", false);
            Worksheets.Put(stop, "TabAlignment", Behaviours.Enum(inv.IntArg(0)));
            Worksheets.Put(stop, "TabPosition", Behaviours.Real(inv.RealArg(1)));
            VariantCollection store = ItemStore.Of(inv.This());
            store.Items.Add(ItemStore.Item(stop));
            store.Touch();
            return Behaviours.Integer(store.Items.Count - 1);
        });
    }
}

// The text of a shape as its text body sees it: the shape's text, which the
// shape's `text` and the body's `text` and text-editing methods read and
// change alike, and its paragraphs, one per line of the text (split at each
// line feed). A paragraph object stays the paragraph at its place while the
// text changes, so what was set on it (its font, tab stops, bullet, spacing)
// is kept; it reports where its line starts and how long it is. A copy of
// the shape has a text of its own: copies of the body and its paragraphs.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

sealed class ShapeText
{
    public const string Ns = "Varnox.Tabrix.Drawing.Texts.";
    const string BodyType = Ns + "FontSettingCollection";
    const string ParagraphsType = Ns + "TextParagraphCollection";
    const string ParagraphType = Ns + "TextParagraph";
    const int TextParagraphNode = 1;  // TextNodeType.TEXT_PARAGRAPH

    // By the shape, its body and the body's paragraph collection.
    static readonly ConditionalWeakTable<RefObject, ShapeText> Texts = new();

    readonly RefObject owner;  // the shape
    public readonly RefObject Body;
    public readonly RefObject Paragraphs;

    ShapeText(RefObject owner, RefObject body, RefObject paragraphs)
    {
        this.owner = owner;
        Body = body;
        Paragraphs = paragraphs;
        lock (Body.Children) Body.Children["TextParagraphs"] = Paragraphs;
    }

    // The text of a shape, with its body made on first use.
    public static ShapeText OfShape(RefObject shape)
    {
        lock (Texts)
        {
            if (Texts.TryGetValue(shape, out var text)) return text;
            return Install(new ShapeText(shape, new RefObject(BodyType, false), new RefObject(ParagraphsType, false)));
        }
    }

    static ShapeText Install(ShapeText text)
    {
        foreach (RefObject key in new[] { text.owner, text.Body, text.Paragraphs }) Texts.AddOrUpdate(key, text);
        lock (text.owner.Children) text.owner.Children["TextBody"] = text.Body;
        return text;
    }

    // A copied shape's text is a copy of its source's; a copied paragraph
    // is a paragraph of the model.
    public static void CopySide(RefObject source, RefObject copy, ObjectCopy copies)
    {
        if (IsParagraph(source)) Made.AddOrUpdate(copy, Made);
        if (!Texts.TryGetValue(source, out var text) || !ReferenceEquals(text.owner, source)) return;
        lock (Texts) Install(new ShapeText(copy, copies.Of(text.Body), copies.Of(text.Paragraphs)));
    }

    // The text of a shape's body or paragraph collection; null for a bare one.
    public static ShapeText? Of(RefObject bodyOrParagraphs) =>
        Texts.TryGetValue(bodyOrParagraphs, out var text) ? text : null;

    public string? Text
    {
        get => DrawingLayer.Text(owner, "Text");
        set
        {
            Worksheets.Put(owner, "Text", Behaviours.Str(value));
            Sync();
        }
    }

    // The paragraph objects, in order, brought in line with the text.
    public List<RefObject?> ParagraphList()
    {
        Sync();
        return ItemStore.Elements(ItemStore.Of(Paragraphs));
    }

    // One paragraph per line of the text (none without text): the paragraphs
    // at the places that remain stay, new lines get new paragraphs.
    void Sync()
    {
        lock (this)
        {
            string? text = Text;
            string[] lines = text is null ? Array.Empty<string>() : text.Split('\n');
            VariantCollection store = ItemStore.Of(Paragraphs);
            List<RefObject?> paragraphs = ItemStore.Elements(store);
            bool changed = paragraphs.Count != lines.Length;
            if (paragraphs.Count > lines.Length) paragraphs.RemoveRange(lines.Length, paragraphs.Count - lines.Length);
            int start = 0;
            for (int i = 0; i < lines.Length; ++i)
            {
                if (i == paragraphs.Count) paragraphs.Add(NewParagraph());
                RefObject paragraph = paragraphs[i]!;
                Worksheets.Put(paragraph, "StartIndex", Behaviours.Integer(start));
                Worksheets.Put(paragraph, "Length", Behaviours.Integer(lines[i].Length));
                start += lines[i].Length + 1;
            }
            if (changed) ItemStore.SetElements(store, paragraphs);
        }
    }

    // The paragraphs of shape text, made by the model.
    static readonly ConditionalWeakTable<RefObject, object> Made = new();

    public static bool IsParagraph(RefObject paragraph) => Made.TryGetValue(paragraph, out _);

    static RefObject NewParagraph()
    {
        var paragraph = new RefObject(ParagraphType, false);
        Made.Add(paragraph, Made);
        Worksheets.Put(paragraph, "Type", Behaviours.Enum(TextParagraphNode));
        return paragraph;
    }

    // The text edits of the body's methods, checked as .NET string methods check them.
    public void Insert(int index, string? inserted)
    {
        string text = Text ?? "";
        CheckRange(text, index, 0);
        Text = text.Insert(index, inserted ?? "");
    }

    public void Delete(int index, int count)
    {
        string text = Text ?? "";
        CheckRange(text, index, count);
        Text = text.Remove(index, count);
    }

    public void Replace(int index, int count, string? replacement)
    {
        string text = Text ?? "";
        CheckRange(text, index, count);
        Text = text.Remove(index, count).Insert(index, replacement ?? "");
    }

    public void Replace(string? oldValue, string? newValue)
    {
        ArgumentException.ThrowIfNullOrEmpty(oldValue, "oldValue");
        if (Text is string text) Text = text.Replace(oldValue, newValue);
    }

    static void CheckRange(string text, int index, int count)
    {
        if (index < 0 || count < 0 || index > text.Length - count)
            throw new ArgumentOutOfRangeException("index", $"The range ({index}, {count}) lies outside the text of {text.Length} characters.");
    }
}

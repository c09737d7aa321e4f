// A one-page PDF file with a blank page of the size in points, made whole in
// memory: the catalog, the page tree, the page and its empty content, and
// the cross-reference table that finds them.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace Varnox.Refhost;

static class PdfPage
{
    public static byte[] Blank(double width, double height)
    {
        if (!(width > 0 && width <= 14400)) throw new ArgumentOutOfRangeException("desired_page_width", width, "The page width must be between 0 and 14400 points.");
        if (!(height > 0 && height <= 14400)) throw new ArgumentOutOfRangeException("desired_page_height", height, "The page height must be between 0 and 14400 points.");
        string size = string.Format(CultureInfo.InvariantCulture, "{0:0.###} {1:0.###}", width, height);
        string[] objects =
        {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            $"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {size}] /Resources << >> /Contents 4 0 R >>",
            "<< /Length 0 >>\nstream\n\nendstream",
        };
        var text = new StringBuilder("%PDF-1.4\n");
        var offsets = new List<int>();
        for (int i = 0; i < objects.Length; ++i)
        {
            offsets.Add(text.Length);
            text.Append($"{i + 1} 0 obj\n{objects[i]}\nendobj\n");
        }
        int xref = text.Length;
        text.Append($"xref\n0 {objects.Length + 1}\n0000000000 65535 f \n");
        foreach (int offset in offsets) text.Append($"{offset:D10} 00000 n \n");
        text.Append($"trailer\n<< /Size {objects.Length + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n");
        return Encoding.ASCII.GetBytes(text.ToString());
    }
}

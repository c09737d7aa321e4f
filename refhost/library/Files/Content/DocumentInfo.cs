// What an XLSX file holds of a workbook's document properties: the built-in
// texts and dates by their .NET property names, and the custom properties
// in order with their values (texts, 32-bit integers, doubles, booleans and
// dates).
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

public sealed class DocumentInfo
{
    public readonly Dictionary<string, string> Texts = new();
    public readonly Dictionary<string, DateTime> Dates = new();
    public readonly List<(string Name, Value Value)> Custom = new();
}

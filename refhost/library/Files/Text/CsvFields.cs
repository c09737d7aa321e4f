// The fields of delimited text, read as it streams: fields split at the
// separator, quoted fields (when there is a qualifier) with doubled
// qualifiers and line breaks inside; CRLF, LF or CR end a record. Each field
// goes to the caller as a span over a buffer the reader keeps and reuses, so
// a field costs no allocation of its own unless the caller keeps its text.
// A record with more fields than a sheet has columns, and a record past the
// rows a sheet has, are refused as soon as the count passes the bound.
using System;
using System.IO;

namespace Varnox.Refhost;

sealed class CsvFields
{
    // Hears of each field: its row, its column, its text and whether it was quoted.
    public delegate void FieldReader(int row, int column, ReadOnlySpan<char> text, bool quoted);

    readonly TextReader reader;
    readonly string separator;
    readonly char? qualifier;
    readonly char[] buffer;
    int start, end;
    char[] field = new char[256];
    int length;

    public CsvFields(TextReader reader, string separator, char? qualifier)
    {
        if (separator.Length == 0) throw new ArgumentException("The separator is empty.");
        this.reader = reader;
        this.separator = separator;
        this.qualifier = qualifier;
        buffer = new char[Math.Max(1 << 16, 2 * separator.Length)];
    }

    // At least `count` characters buffered from `start`, unless the text ends first.
    bool Have(int count)
    {
        if (end - start >= count) return true;
        Array.Copy(buffer, start, buffer, 0, end - start);
        (end, start) = (end - start, 0);
        int got;
        while (end < count && (got = reader.Read(buffer, end, buffer.Length - end)) > 0) end += got;
        return end >= count;
    }

    void Append(char ch)
    {
        if (length == field.Length) Array.Resize(ref field, field.Length * 2);
        field[length++] = ch;
    }

    bool SeparatorHere() =>
        Have(separator.Length) && buffer.AsSpan(start, separator.Length).SequenceEqual(separator.AsSpan());

    // Reads the whole text, handing each field to `read`.
    public void ReadAll(FieldReader read)
    {
        int row = 0, column = 0;
        bool quoted = false, inQuotes = false, any = false;
        void EndField()
        {
            if (row >= CellReference.MaxRows) throw new NotSupportedException("The CSV text has more rows than a sheet holds.");
            if (column >= CellReference.MaxColumns) throw new NotSupportedException("A CSV line has more fields than a sheet has columns.");
            read(row, column++, field.AsSpan(0, length), quoted);
            length = 0;
            quoted = false;
        }
        while (Have(1))
        {
            char ch = buffer[start];
            any = true;
            if (inQuotes)
            {
                ++start;
                if (ch != qualifier) Append(ch);
                else if (Have(1) && buffer[start] == qualifier) { Append(ch); ++start; }
                else inQuotes = false;
            }
            else if (ch == qualifier && length == 0 && !quoted) { ++start; inQuotes = quoted = true; }
            else if (SeparatorHere())
            {
                start += separator.Length;
                EndField();
            }
            else if (ch == '\r' || ch == '\n')
            {
                ++start;
                if (ch == '\r' && Have(1) && buffer[start] == '\n') ++start;
                EndField();
                ++row;
                column = 0;
                any = false;
            }
            else
            {
                ++start;
                Append(ch);
            }
        }
        if (inQuotes) throw new NotSupportedException("The CSV text ends inside a quoted field.");
        if (any) EndField();
    }
}

// The file layer of the reference library, reached directly: tests write a
// workbook described as JSON into an XLSX or CSV file and read one back as
// JSON, so the files can be checked against another reader and writer; and
// the Open XML SDK's validator, for the schema errors of any XLSX file.
//   [{"name": "Sheet1", "cells": [{"ref": "A1", "kind": "text", "value": "x",
//                                  "formula": "SUM(B1:B2)"}, ...]}, ...]
// kinds: text, number, boolean, date (ISO 8601 text), error, empty.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Runtime.InteropServices;
using System.Text.Json;
using System.Text.Json.Nodes;
using DocumentFormat.OpenXml;
using DocumentFormat.OpenXml.Packaging;
using DocumentFormat.OpenXml.Validation;

namespace Varnox.Refhost;

public static unsafe partial class Control
{
    // 0 on success, else -1; refhost_files_error then names the failure.
    [UnmanagedCallersOnly]
    public static int refhost_files_write(byte* path, byte* format, byte* json)
    {
        try
        {
            List<SheetContent> sheets = SheetsOf(ControlText.Read(json) ?? "[]");
            using var file = File.Create(ControlText.Read(path) ?? "");
            if (ControlText.Read(format) == "csv") CsvFormat.Write(file, sheets[0]);
            else XlsxFormat.Write(file, sheets);
            filesError = null;
            return 0;
        }
        catch (Exception e)
        {
            filesError = $"{e.GetType().FullName}: {e.Message}";
            return -1;
        }
    }

    // The workbook in the file as JSON; null on failure (see refhost_files_error).
    [UnmanagedCallersOnly]
    public static nint refhost_files_read(byte* path, byte* format)
    {
        try
        {
            using var file = Sources.OpenFile(ControlText.Read(path) ?? "");
            List<SheetContent> sheets = ControlText.Read(format) == "csv" ? [CsvFormat.Read(file)] : XlsxFormat.Read(file);
            filesError = null;
            return ControlText.Hand(JsonOf(sheets));
        }
        catch (Exception e)
        {
            filesError = $"{e.GetType().FullName}: {e.Message}";
            return ControlText.Hand(null);
        }
    }

    // The schema errors of the XLSX file, one line each ("<part> <path>:
    // <description>"), empty for a valid file; null when the file is no
    // package the SDK opens (see refhost_files_error).
    [UnmanagedCallersOnly]
    public static nint refhost_files_validate(byte* path)
    {
        try
        {
            using SpreadsheetDocument document = SpreadsheetDocument.Open(ControlText.Read(path) ?? "", false);
            var validator = new OpenXmlValidator(FileFormatVersions.Microsoft365);
            IEnumerable<string> errors = validator.Validate(document).Select(e =>
                $"{e.Part?.Uri} {e.Path?.XPath}: {e.Description}".Replace('\n', ' '));
            filesError = null;
            return ControlText.Hand(string.Join("\n", errors));
        }
        catch (Exception e)
        {
            filesError = $"{e.GetType().FullName}: {e.Message}";
            return ControlText.Hand(null);
        }
    }

    [UnmanagedCallersOnly]
    public static nint refhost_files_error() => ControlText.Hand(filesError);

    [ThreadStatic] static string? filesError;

    static List<SheetContent> SheetsOf(string json)
    {
        var sheets = new List<SheetContent>();
        foreach (JsonNode? node in JsonNode.Parse(json)!.AsArray())
        {
            var sheet = new SheetContent((string)node!["name"]!);
            foreach (JsonNode? cell in node["cells"]!.AsArray())
            {
                (int row, int column) = CellReference.Parse((string)cell!["ref"]!);
                JsonNode? value = cell["value"];
                CellContent content = (string)cell["kind"]! switch
                {
                    "text" => CellContent.OfText((string)value!),
                    "number" => CellContent.OfNumber((double)value!),
                    "boolean" => CellContent.OfBoolean((bool)value!),
                    "date" => CellContent.OfDate(DateTime.Parse((string)value!, CultureInfo.InvariantCulture)),
                    "error" => CellContent.OfError((string)value!),
                    _ => new CellContent(CellKind.Empty),
                };
                if (cell["formula"] is JsonNode formula) content = content with { Formula = (string)formula! };
                sheet.Put(row, column, content);
            }
            sheets.Add(sheet);
        }
        return sheets;
    }

    static string JsonOf(List<SheetContent> sheets)
    {
        var array = new JsonArray();
        foreach (SheetContent sheet in sheets)
        {
            var cells = new JsonArray();
            foreach (((int row, int column), CellContent content) in sheet.Cells)
            {
                var cell = new JsonObject { ["ref"] = CellReference.Name(row, column), ["kind"] = KindName(content.Kind) };
                cell["value"] = content.Kind switch
                {
                    CellKind.Text or CellKind.Error => JsonValue.Create(content.Text),
                    CellKind.Number => JsonValue.Create(content.Number),
                    CellKind.Boolean => JsonValue.Create(content.Boolean),
                    CellKind.DateTime => JsonValue.Create(content.Date.ToString("yyyy-MM-ddTHH:mm:ss.FFFFFFF", CultureInfo.InvariantCulture)),
                    _ => null,
                };
                if (content.Formula is not null) cell["formula"] = content.Formula;
                cells.Add(cell);
            }
            array.Add(new JsonObject { ["name"] = sheet.Name, ["cells"] = cells });
        }
        return array.ToJsonString();
    }

    static string KindName(CellKind kind) => kind switch
    {
        CellKind.Text => "text",
        CellKind.Number => "number",
        CellKind.Boolean => "boolean",
        CellKind.DateTime => "date",
        CellKind.Error => "error",
        _ => "empty",
    };
}

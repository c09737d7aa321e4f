"""The root module's load and save option types: 57 wrapper classes (7 of
them interfaces) with their identity (bridge class, base, abstractness,
interface sets, collection element) and 25 enumerations with every member and
value, written out independently of the API description; the tests hold both
the description and the imported module to them."""
from catalogue_check import check_description, check_lists, check_module

LIST = ("_IterableWrapper", "_IColWrapper")

# In the initializer's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("AbstractTextLoadOptions", "class", "B0F060A6", "LoadOptions", "abstract", (), None, None),
    ("DifSaveOptions", "class", "B911020A", "SaveOptions", "", (), None, None),
    ("DocxSaveOptions", "class", "DA8C63AC", "PaginatedSaveOptions", "", (), None, None),
    ("EbookLoadOptions", "class", "29EA77FE", "HtmlLoadOptions", "", (), None, None),
    ("ExportObjectEvent", "class", "36958DCA", None, "", (), None, None),
    ("ExportTableOptions", "class", "F9C22898", None, "", (), None, None),
    ("FileFontSource", "class", "2B44C731", "FontSourceBase", "", (), None, None),
    ("FileFormatInfo", "class", "68F1715A", None, "", (), None, None),
    ("FileFormatUtil", "class", "6A88ECB2", None, "", (), None, None),
    ("FolderFontSource", "class", "D3420333", "FontSourceBase", "", (), None, None),
    ("FontConfigs", "class", "A155DA9E", None, "", (), None, None),
    ("FontFileDataInfo", "class", "10B2F6C2", None, "", (), None, None),
    ("FontSetting", "class", "2E562D66", None, "", (), None, None),
    ("FontSourceBase", "class", "1888285E", None, "", (), None, None),
    ("HtmlLoadOptions", "class", "C0D92FEA", "AbstractTextLoadOptions", "", (), None, None),
    ("HtmlSaveOptions", "class", "374772D1", "SaveOptions", "", (), None, None),
    ("HtmlTableLoadOption", "class", "0579982B", None, "", (), None, None),
    ("HtmlTableLoadOptionCollection", "class", "EB968B02", None, "", LIST, "HtmlTableLoadOption", None),
    ("ICustomParser", "interface", "16E76545", None, "", (), None, None),
    ("IExportObjectListener", "interface", "C5729ADF", None, "", (), None, None),
    ("IFilePathProvider", "interface", "A051182F", None, "", (), None, None),
    ("IStreamProvider", "interface", "3F24412F", None, "", (), None, None),
    ("IWarningCallback", "interface", "E138DAB7", None, "", (), None, None),
    ("ImageSaveOptions", "class", "CDF124DB", "SaveOptions", "", (), None, None),
    ("ImportTableOptions", "class", "08F77452", None, "", (), None, None),
    ("IndividualFontConfigs", "class", "280E75F6", None, "", (), None, None),
    ("JsonLoadOptions", "class", "E53FD264", "LoadOptions", "", (), None, None),
    ("JsonSaveOptions", "class", "C2A73BF6", "SaveOptions", "", (), None, None),
    ("LightCellsDataHandler", "interface", "4051B0FE", None, "", (), None, None),
    ("LightCellsDataProvider", "interface", "C9038ED9", None, "", (), None, None),
    ("LoadFilter", "class", "2D8DA46D", None, "", (), None, None),
    ("LoadOptions", "class", "35662940", None, "", (), None, None),
    ("MarkdownSaveOptions", "class", "65A96E07", "SaveOptions", "", (), None, None),
    ("MemoryFontSource", "class", "24EB0C76", "FontSourceBase", "", (), None, None),
    ("OdsLoadOptions", "class", "152CF27F", "LoadOptions", "", (), None, None),
    ("OdsSaveOptions", "class", "720D4859", "SaveOptions", "", (), None, None),
    ("OoxmlSaveOptions", "class", "C301C0F6", "SaveOptions", "", (), None, None),
    ("PaginatedSaveOptions", "class", "4F5DFEA6", "SaveOptions", "", (), None, None),
    ("PclSaveOptions", "class", "3D43A9E5", "PaginatedSaveOptions", "", (), None, None),
    ("PdfSaveOptions", "class", "68B0CA19", "PaginatedSaveOptions", "", (), None, None),
    ("PptxSaveOptions", "class", "FEA6D7E7", "PaginatedSaveOptions", "", (), None, None),
    ("SaveOptions", "class", "127A22EC", None, "abstract", (), None, None),
    ("SpreadsheetML2003SaveOptions", "class", "2CC6438B", "SaveOptions", "", (), None, None),
    ("StreamProviderOptions", "class", "DEE6508B", None, "", (), None, None),
    ("SvgSaveOptions", "class", "D8252E96", "ImageSaveOptions", "", (), None, None),
    ("TxtLoadOptions", "class", "35D9FD58", "AbstractTextLoadOptions", "", (), None, None),
    ("TxtSaveOptions", "class", "12EDF604", "SaveOptions", "", (), None, None),
    ("WarningInfo", "class", "B7AC8842", None, "", (), None, None),
    ("XlsSaveOptions", "class", "8D81EFD2", "SaveOptions", "", (), None, None),
    ("XlsbSaveOptions", "class", "2FB7FFE8", "SaveOptions", "", (), None, None),
    ("XmlColumnProperty", "class", "030E1705", None, "", (), None, None),
    ("XmlDataBinding", "class", "9B2FE595", None, "", (), None, None),
    ("XmlLoadOptions", "class", "6C145DB6", "LoadOptions", "", (), None, None),
    ("XmlMap", "class", "2EF75410", None, "", (), None, None),
    ("XmlMapCollection", "class", "D071D410", None, "", LIST, "XmlMap", None),
    ("XmlSaveOptions", "class", "BB28EC42", "SaveOptions", "", (), None, None),
    ("XpsSaveOptions", "class", "C1522F6A", "PaginatedSaveOptions", "", (), None, None),
]
# In the initializer's build order, with their bridge hashes.
ENUMS = [
    ("CellValueFormatStrategy", "6E8AF5B6"), ("DirectoryType", "1A106E19"), ("EmfRenderSetting", "312BC6E9"),
    ("EncryptionType", "E44004E8"), ("FileFormatType", "56606106"), ("FontFileFormatType", "3DC75DF4"),
    ("FontSourceType", "252B7F57"), ("HtmlCrossType", "98039DBD"), ("HtmlExportDataOptions", "02FAAE07"),
    ("HtmlHiddenColDisplayType", "DEE7355C"), ("HtmlHiddenRowDisplayType", "A496AF44"),
    ("HtmlLinkTargetType", "CFBAECFC"), ("HtmlOfficeMathOutputType", "B1A316B6"), ("HtmlVersion", "14521283"),
    ("LoadDataFilterOptions", "FD59CBB3"), ("LoadFormat", "660E77BC"), ("MemorySetting", "6C045244"),
    ("MergeEmptyTdType", "AE7CAC95"), ("OoxmlCompliance", "27E7B771"), ("OoxmlCompressionType", "E4BBABC3"),
    ("ResourceLoadingType", "17D466ED"), ("SaveFormat", "6996D1F1"), ("TxtLoadStyleStrategy", "21C1AC3C"),
    ("TxtValueQuoteType", "DA3DF972"), ("WarningType", "59D53939"),
]
MEMBERS = {
    "CellValueFormatStrategy": [("NONE", 0), ("CELL_STYLE", 1), ("DISPLAY_STYLE", 2), ("DISPLAY_STRING", 3)],
    "DirectoryType": [("VOLUME", 0), ("SAME_VOLUME", 1), ("DOWN_DIRECTORY", 2), ("UP_DIRECTORY", 3)],
    "EmfRenderSetting": [("EMF_ONLY", 0), ("EMF_PLUS_PREFER", 1)],
    "EncryptionType": [("XOR", 0), ("COMPATIBLE", 1), ("ENHANCED_CRYPTOGRAPHIC_PROVIDER_V1", 2),
                       ("STRONG_CRYPTOGRAPHIC_PROVIDER", 3)],
    "FileFormatType": [("CSV", 1), ("XLSX", 6), ("XLSM", 7), ("XLTX", 8), ("XLTM", 9), ("XLAM", 10), ("TSV", 11),
                       ("TAB_DELIMITED", 11), ("HTML", 12), ("M_HTML", 17), ("ODS", 14), ("EXCEL_97_TO_2003", 5),
                       ("SPREADSHEET_ML", 15), ("XLSB", 16), ("UNKNOWN", 255), ("PDF", 13), ("XPS", 20),
                       ("TIFF", 21), ("SVG", 28), ("EXCEL95", 22), ("EXCEL4", 23), ("EXCEL3", 24), ("EXCEL2", 25),
                       ("PPTX", 26), ("DOCX", 27), ("DIF", 30), ("DOC", 31), ("PPT", 32), ("MAPI_MESSAGE", 33),
                       ("MS_EQUATION", 34), ("OLE_10_NATIVE", 35), ("VSD", 36), ("VSDX", 37), ("DOCM", 38),
                       ("DOTX", 39), ("DOTM", 40), ("PPTM", 41), ("POTX", 42), ("POTM", 43), ("PPSX", 44),
                       ("PPSM", 45), ("OOXML", 46), ("ODT", 47), ("ODP", 48), ("ODF", 49), ("ODG", 50), ("XML", 51),
                       ("XLT", 52), ("OTT", 53), ("BMP", 54), ("OTS", 55), ("NUMBERS", 56), ("NUMBERS09", 56),
                       ("MARKDOWN", 57), ("GRAPH_CHART", 58), ("FODS", 59), ("SXC", 60), ("OTP", 61),
                       ("NUMBERS35", 62), ("OLE", 64), ("EMF", 258), ("WMF", 259), ("JPG", 261), ("PNG", 262),
                       ("GIF", 322), ("WEB_P", 323), ("JSON", 513), ("SQL_SCRIPT", 514), ("DBF", 515),
                       ("X_HTML", 771), ("ONE_NOTE", 772), ("MICROSOFT_CABINET", 773), ("RTF", 774), ("EPUB", 775),
                       ("AZW3", 777), ("CHM", 784), ("OXPS", 776), ("G_ZIP", 35615)],
    "FontFileFormatType": [("UNKNOWN", 0), ("TTF", 1), ("OTF", 2), ("TTC", 3)],
    "FontSourceType": [("FONT_FILE", 0), ("FONTS_FOLDER", 1), ("MEMORY_FONT", 2)],
    "HtmlCrossType": [("DEFAULT", 0), ("MS_EXPORT", 1), ("CROSS", 2), ("CROSS_HIDE_RIGHT", 3), ("FIT_TO_CELL", 4)],
    "HtmlExportDataOptions": [("TABLE", 1), ("ALL", 255)],
    "HtmlHiddenColDisplayType": [("HIDDEN", 0), ("REMOVE", 1)],
    "HtmlHiddenRowDisplayType": [("HIDDEN", 0), ("REMOVE", 1)],
    "HtmlLinkTargetType": [("BLANK", 0), ("PARENT", 1), ("SELF", 2), ("TOP", 3)],
    "HtmlOfficeMathOutputType": [("IMAGE", 0), ("MATH_ML", 1)],
    "HtmlVersion": [("DEFAULT", 0), ("X_HTML", 1), ("HTML5", 2)],
    "LoadDataFilterOptions": [("NONE", 0), ("ALL", 2147483647), ("CELL_BLANK", 1), ("CELL_STRING", 2),
                              ("CELL_NUMERIC", 4), ("CELL_ERROR", 8), ("CELL_BOOL", 16), ("CELL_VALUE", 31),
                              ("FORMULA", 32), ("CELL_DATA", 67108927), ("CHART", 256), ("SHAPE", 402653696),
                              ("DRAWING", 402653952), ("MERGED_AREA", 1024), ("CONDITIONAL_FORMATTING", 2048),
                              ("DATA_VALIDATION", 4096), ("PIVOT_TABLE", 8192), ("TABLE", 16384),
                              ("HYPERLINKS", 32768), ("SHEET_SETTINGS", 65536), ("SHEET_DATA", 403701759),
                              ("BOOK_SETTINGS", 1048576), ("SETTINGS", 1114112), ("XML_MAP", 2097152),
                              ("STRUCTURE", 4194304), ("DOCUMENT_PROPERTIES", 8388608), ("DEFINED_NAMES", 16777216),
                              ("VBA", 33554432), ("STYLE", 67108864), ("PICTURE", 134217728),
                              ("OLE_OBJECT", 268435456), ("REVISION", 536870912)],
    "LoadFormat": [("AUTO", 0), ("CSV", 1), ("XLSX", 6), ("TSV", 11), ("TAB_DELIMITED", 11), ("HTML", 12),
                   ("M_HTML", 13), ("ODS", 14), ("EXCEL_97_TO_2003", 5), ("SPREADSHEET_ML", 15), ("XLSB", 16),
                   ("OTS", 31), ("NUMBERS", 56), ("FODS", 59), ("SXC", 60), ("XML", 51), ("EPUB", 52), ("AZW3", 53),
                   ("CHM", 54), ("MARKDOWN", 55), ("UNKNOWN", 255), ("IMAGE", 254), ("JSON", 513), ("DIF", 30),
                   ("DBF", 515)],
    "MemorySetting": [("NORMAL", 0), ("MEMORY_PREFERENCE", 1)],
    "MergeEmptyTdType": [("DEFAULT", 0), ("NONE", 1), ("MERGE_FORCELY", 2)],
    "OoxmlCompliance": [("ECMA_376_2006", 0), ("ISO_29500_2008_STRICT", 1)],
    "OoxmlCompressionType": [("LEVEL1", 1), ("LEVEL2", 2), ("LEVEL3", 3), ("LEVEL4", 4), ("LEVEL5", 5),
                             ("LEVEL6", 6), ("LEVEL7", 7), ("LEVEL8", 8), ("LEVEL9", 9)],
    "ResourceLoadingType": [("DEFAULT", 0), ("SKIP", 1), ("USER_PROVIDED", 2)],
    "SaveFormat": [("CSV", 1), ("XLSX", 6), ("XLSM", 7), ("XLTX", 8), ("XLTM", 9), ("XLAM", 10), ("TSV", 11),
                   ("TAB_DELIMITED", 11), ("HTML", 12), ("M_HTML", 17), ("ODS", 14), ("EXCEL_97_TO_2003", 5),
                   ("SPREADSHEET_ML", 15), ("XLSB", 16), ("AUTO", 0), ("UNKNOWN", 255), ("PDF", 13), ("XPS", 20),
                   ("TIFF", 21), ("SVG", 28), ("DIF", 30), ("OTS", 31), ("XLT", 32), ("XML", 51), ("NUMBERS", 56),
                   ("MARKDOWN", 57), ("FODS", 59), ("SXC", 60), ("PPTX", 61), ("DOCX", 62), ("EMF", 258),
                   ("JPG", 261), ("PNG", 262), ("BMP", 263), ("GIF", 322), ("JSON", 513), ("SQL_SCRIPT", 514),
                   ("X_HTML", 771), ("EPUB", 772), ("AZW3", 773), ("PCL", 1025), ("DBF", 515)],
    "TxtLoadStyleStrategy": [("NONE", 0), ("BUILT_IN", 1), ("EXACT_FORMAT", 2)],
    "TxtValueQuoteType": [("NORMAL", 0), ("ALWAYS", 1), ("MINIMUM", 2), ("NEVER", 3)],
    "WarningType": [("FONT_SUBSTITUTION", 0), ("DUPLICATE_DEFINED_NAME", 1), ("UNSUPPORTED_FILE_FORMAT", 2),
                    ("INVALID_TEXT_OF_DEFINED_NAME", 3), ("INVALID_FONT_NAME", 4), ("INVALID_AUTO_FILTER_RANGE", 5),
                    ("IO", 6), ("LIMITATION", 7), ("INVALID_DATA", 8), ("FORMULA", 9), ("INVALID_OPERATOR", 10)],
}

CATALOGUE = {
    "module": "varnox.tabrix", "namespace": "Varnox.Tabrix",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": {"LoadDataFilterOptions", "WarningType"},
}


def test_the_counts_are_those_of_the_parts():
    check_lists(CATALOGUE, classes=57, enums=25, members=255)
    assert sum(1 for c in CLASSES if c[1] == "interface") == 7


def test_the_description_holds_the_catalogue(api):
    check_description(api, CATALOGUE)


def test_the_module_holds_the_catalogue(tabrix):
    check_module(tabrix, CATALOGUE)

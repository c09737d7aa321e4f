"""The root module's load and save option types: 57 wrapper classes (7 of
them interfaces) with their identity (bridge class, base, abstractness,
interface sets, collection element) and 25 enumerations with every member and
value, written out independently of the API description; the tests hold both
the description and the imported module to them."""
from root_catalogue import check_description, check_module

LIST = ("_IterableWrapper", "_IColWrapper")

# name: (kind, bridge class, base, abstract, interface sets, collection element, indexer element)
CLASSES = {
    "LoadOptions": ("class", "BdrCs_LoadOpti_35662940", None, False, (), None, None),
    "LoadFilter": ("class", "BdrCs_LoadFilt_2D8DA46D", None, False, (), None, None),
    "AbstractTextLoadOptions": ("class", "BdrCs_Abstract_B0F060A6", "LoadOptions", True, (), None, None),
    "TxtLoadOptions": ("class", "BdrCs_TxtLoadO_35D9FD58", "AbstractTextLoadOptions", False, (), None, None),
    "ICustomParser": ("interface", "BdrCs_ICustomP_16E76545", None, False, (), None, None),
    "HtmlLoadOptions": ("class", "BdrCs_HtmlLoad_C0D92FEA", "AbstractTextLoadOptions", False, (), None, None),
    "EbookLoadOptions": ("class", "BdrCs_EbookLoa_29EA77FE", "HtmlLoadOptions", False, (), None, None),
    "JsonLoadOptions": ("class", "BdrCs_JsonLoad_E53FD264", "LoadOptions", False, (), None, None),
    "XmlLoadOptions": ("class", "BdrCs_XmlLoadO_6C145DB6", "LoadOptions", False, (), None, None),
    "OdsLoadOptions": ("class", "BdrCs_OdsLoadO_152CF27F", "LoadOptions", False, (), None, None),
    "HtmlTableLoadOption": ("class", "BdrCs_HtmlTabl_0579982B", None, False, (), None, None),
    "HtmlTableLoadOptionCollection": ("class", "BdrCs_HtmlTabl_EB968B02", None, False, LIST, "HtmlTableLoadOption", None),
    "LightCellsDataHandler": ("interface", "BdrCs_LightCel_4051B0FE", None, False, (), None, None),
    "LightCellsDataProvider": ("interface", "BdrCs_LightCel_C9038ED9", None, False, (), None, None),
    "SaveOptions": ("class", "BdrCs_SaveOpti_127A22EC", None, True, (), None, None),
    "PaginatedSaveOptions": ("class", "BdrCs_Paginate_4F5DFEA6", "SaveOptions", False, (), None, None),
    "ImageSaveOptions": ("class", "BdrCs_ImageSav_CDF124DB", "SaveOptions", False, (), None, None),
    "SvgSaveOptions": ("class", "BdrCs_SvgSaveO_D8252E96", "ImageSaveOptions", False, (), None, None),
    "PdfSaveOptions": ("class", "BdrCs_PdfSaveO_68B0CA19", "PaginatedSaveOptions", False, (), None, None),
    "XpsSaveOptions": ("class", "BdrCs_XpsSaveO_C1522F6A", "PaginatedSaveOptions", False, (), None, None),
    "PclSaveOptions": ("class", "BdrCs_PclSaveO_3D43A9E5", "PaginatedSaveOptions", False, (), None, None),
    "HtmlSaveOptions": ("class", "BdrCs_HtmlSave_374772D1", "SaveOptions", False, (), None, None),
    "XlsSaveOptions": ("class", "BdrCs_XlsSaveO_8D81EFD2", "SaveOptions", False, (), None, None),
    "XlsbSaveOptions": ("class", "BdrCs_XlsbSave_2FB7FFE8", "SaveOptions", False, (), None, None),
    "OoxmlSaveOptions": ("class", "BdrCs_OoxmlSav_C301C0F6", "SaveOptions", False, (), None, None),
    "OdsSaveOptions": ("class", "BdrCs_OdsSaveO_720D4859", "SaveOptions", False, (), None, None),
    "SpreadsheetML2003SaveOptions": ("class", "BdrCs_Spreadsh_2CC6438B", "SaveOptions", False, (), None, None),
    "DifSaveOptions": ("class", "BdrCs_DifSaveO_B911020A", "SaveOptions", False, (), None, None),
    "TxtSaveOptions": ("class", "BdrCs_TxtSaveO_12EDF604", "SaveOptions", False, (), None, None),
    "DocxSaveOptions": ("class", "BdrCs_DocxSave_DA8C63AC", "PaginatedSaveOptions", False, (), None, None),
    "PptxSaveOptions": ("class", "BdrCs_PptxSave_FEA6D7E7", "PaginatedSaveOptions", False, (), None, None),
    "JsonSaveOptions": ("class", "BdrCs_JsonSave_C2A73BF6", "SaveOptions", False, (), None, None),
    "XmlSaveOptions": ("class", "BdrCs_XmlSaveO_BB28EC42", "SaveOptions", False, (), None, None),
    "MarkdownSaveOptions": ("class", "BdrCs_Markdown_65A96E07", "SaveOptions", False, (), None, None),
    "ImportTableOptions": ("class", "BdrCs_ImportTa_08F77452", None, False, (), None, None),
    "ExportTableOptions": ("class", "BdrCs_ExportTa_F9C22898", None, False, (), None, None),
    "IWarningCallback": ("interface", "BdrCs_IWarning_E138DAB7", None, False, (), None, None),
    "WarningInfo": ("class", "BdrCs_WarningI_B7AC8842", None, False, (), None, None),
    "FontConfigs": ("class", "BdrCs_FontConf_A155DA9E", None, False, (), None, None),
    "IndividualFontConfigs": ("class", "BdrCs_Individu_280E75F6", None, False, (), None, None),
    "FontSourceBase": ("class", "BdrCs_FontSour_1888285E", None, False, (), None, None),
    "FileFontSource": ("class", "BdrCs_FileFont_2B44C731", "FontSourceBase", False, (), None, None),
    "FolderFontSource": ("class", "BdrCs_FolderFo_D3420333", "FontSourceBase", False, (), None, None),
    "MemoryFontSource": ("class", "BdrCs_MemoryFo_24EB0C76", "FontSourceBase", False, (), None, None),
    "FontFileDataInfo": ("class", "BdrCs_FontFile_10B2F6C2", None, False, (), None, None),
    "FontSetting": ("class", "BdrCs_FontSett_2E562D66", None, False, (), None, None),
    "IStreamProvider": ("interface", "BdrCs_IStreamP_3F24412F", None, False, (), None, None),
    "StreamProviderOptions": ("class", "BdrCs_StreamPr_DEE6508B", None, False, (), None, None),
    "FileFormatUtil": ("class", "BdrCs_FileForm_6A88ECB2", None, False, (), None, None),
    "FileFormatInfo": ("class", "BdrCs_FileForm_68F1715A", None, False, (), None, None),
    "XmlMap": ("class", "BdrCs_XmlMap_2EF75410", None, False, (), None, None),
    "XmlDataBinding": ("class", "BdrCs_XmlDataB_9B2FE595", None, False, (), None, None),
    "XmlColumnProperty": ("class", "BdrCs_XmlColum_030E1705", None, False, (), None, None),
    "XmlMapCollection": ("class", "BdrCs_XmlMapCo_D071D410", None, False, LIST, "XmlMap", None),
    "IFilePathProvider": ("interface", "BdrCs_IFilePat_A051182F", None, False, (), None, None),
    "IExportObjectListener": ("interface", "BdrCs_IExportO_C5729ADF", None, False, (), None, None),
    "ExportObjectEvent": ("class", "BdrCs_ExportOb_36958DCA", None, False, (), None, None),
}

# name: (flag enumeration, bridge class, members in declaration order)
ENUMS = {
    "LoadFormat": (False, "BdrCs_LoadForm_660E77BC", [
        ("AUTO", 0), ("CSV", 1), ("XLSX", 6), ("TSV", 11), ("TAB_DELIMITED", 11), ("HTML", 12), ("M_HTML", 13),
        ("ODS", 14), ("EXCEL_97_TO_2003", 5), ("SPREADSHEET_ML", 15), ("XLSB", 16), ("OTS", 31),
        ("NUMBERS", 56), ("FODS", 59), ("SXC", 60), ("XML", 51), ("EPUB", 52), ("AZW3", 53), ("CHM", 54),
        ("MARKDOWN", 55), ("UNKNOWN", 255), ("IMAGE", 254), ("JSON", 513), ("DIF", 30), ("DBF", 515),
    ]),
    "MemorySetting": (False, "BdrCs_MemorySe_6C045244", [
        ("NORMAL", 0), ("MEMORY_PREFERENCE", 1),
    ]),
    "LoadDataFilterOptions": (True, "BdrCs_LoadData_FD59CBB3", [
        ("NONE", 0), ("ALL", 2147483647), ("CELL_BLANK", 1), ("CELL_STRING", 2), ("CELL_NUMERIC", 4),
        ("CELL_ERROR", 8), ("CELL_BOOL", 16), ("CELL_VALUE", 31), ("FORMULA", 32), ("CELL_DATA", 67108927),
        ("CHART", 256), ("SHAPE", 402653696), ("DRAWING", 402653952), ("MERGED_AREA", 1024),
        ("CONDITIONAL_FORMATTING", 2048), ("DATA_VALIDATION", 4096), ("PIVOT_TABLE", 8192), ("TABLE", 16384),
        ("HYPERLINKS", 32768), ("SHEET_SETTINGS", 65536), ("SHEET_DATA", 403701759),
        ("BOOK_SETTINGS", 1048576), ("SETTINGS", 1114112), ("XML_MAP", 2097152), ("STRUCTURE", 4194304),
        ("DOCUMENT_PROPERTIES", 8388608), ("DEFINED_NAMES", 16777216), ("VBA", 33554432), ("STYLE", 67108864),
        ("PICTURE", 134217728), ("OLE_OBJECT", 268435456), ("REVISION", 536870912),
    ]),
    "TxtLoadStyleStrategy": (False, "BdrCs_TxtLoadS_21C1AC3C", [
        ("NONE", 0), ("BUILT_IN", 1), ("EXACT_FORMAT", 2),
    ]),
    "SaveFormat": (False, "BdrCs_SaveForm_6996D1F1", [
        ("CSV", 1), ("XLSX", 6), ("XLSM", 7), ("XLTX", 8), ("XLTM", 9), ("XLAM", 10), ("TSV", 11),
        ("TAB_DELIMITED", 11), ("HTML", 12), ("M_HTML", 17), ("ODS", 14), ("EXCEL_97_TO_2003", 5),
        ("SPREADSHEET_ML", 15), ("XLSB", 16), ("AUTO", 0), ("UNKNOWN", 255), ("PDF", 13), ("XPS", 20),
        ("TIFF", 21), ("SVG", 28), ("DIF", 30), ("OTS", 31), ("XLT", 32), ("XML", 51), ("NUMBERS", 56),
        ("MARKDOWN", 57), ("FODS", 59), ("SXC", 60), ("PPTX", 61), ("DOCX", 62), ("EMF", 258), ("JPG", 261),
        ("PNG", 262), ("BMP", 263), ("GIF", 322), ("JSON", 513), ("SQL_SCRIPT", 514), ("X_HTML", 771),
        ("EPUB", 772), ("AZW3", 773), ("PCL", 1025), ("DBF", 515),
    ]),
    "EmfRenderSetting": (False, "BdrCs_EmfRende_312BC6E9", [
        ("EMF_ONLY", 0), ("EMF_PLUS_PREFER", 1),
    ]),
    "HtmlCrossType": (False, "BdrCs_HtmlCros_98039DBD", [
        ("DEFAULT", 0), ("MS_EXPORT", 1), ("CROSS", 2), ("CROSS_HIDE_RIGHT", 3), ("FIT_TO_CELL", 4),
    ]),
    "HtmlExportDataOptions": (False, "BdrCs_HtmlExpo_02FAAE07", [
        ("TABLE", 1), ("ALL", 255),
    ]),
    "HtmlHiddenColDisplayType": (False, "BdrCs_HtmlHidd_DEE7355C", [
        ("HIDDEN", 0), ("REMOVE", 1),
    ]),
    "HtmlHiddenRowDisplayType": (False, "BdrCs_HtmlHidd_A496AF44", [
        ("HIDDEN", 0), ("REMOVE", 1),
    ]),
    "HtmlLinkTargetType": (False, "BdrCs_HtmlLink_CFBAECFC", [
        ("BLANK", 0), ("PARENT", 1), ("SELF", 2), ("TOP", 3),
    ]),
    "HtmlOfficeMathOutputType": (False, "BdrCs_HtmlOffi_B1A316B6", [
        ("IMAGE", 0), ("MATH_ML", 1),
    ]),
    "HtmlVersion": (False, "BdrCs_HtmlVers_14521283", [
        ("DEFAULT", 0), ("X_HTML", 1), ("HTML5", 2),
    ]),
    "ResourceLoadingType": (False, "BdrCs_Resource_17D466ED", [
        ("DEFAULT", 0), ("SKIP", 1), ("USER_PROVIDED", 2),
    ]),
    "OoxmlCompliance": (False, "BdrCs_OoxmlCom_27E7B771", [
        ("ECMA_376_2006", 0), ("ISO_29500_2008_STRICT", 1),
    ]),
    "OoxmlCompressionType": (False, "BdrCs_OoxmlCom_E4BBABC3", [
        ("LEVEL1", 1), ("LEVEL2", 2), ("LEVEL3", 3), ("LEVEL4", 4), ("LEVEL5", 5), ("LEVEL6", 6),
        ("LEVEL7", 7), ("LEVEL8", 8), ("LEVEL9", 9),
    ]),
    "TxtValueQuoteType": (False, "BdrCs_TxtValue_DA3DF972", [
        ("NORMAL", 0), ("ALWAYS", 1), ("MINIMUM", 2), ("NEVER", 3),
    ]),
    "MergeEmptyTdType": (False, "BdrCs_MergeEmp_AE7CAC95", [
        ("DEFAULT", 0), ("NONE", 1), ("MERGE_FORCELY", 2),
    ]),
    "CellValueFormatStrategy": (False, "BdrCs_CellValu_6E8AF5B6", [
        ("NONE", 0), ("CELL_STYLE", 1), ("DISPLAY_STYLE", 2), ("DISPLAY_STRING", 3),
    ]),
    "WarningType": (True, "BdrCs_WarningT_59D53939", [
        ("FONT_SUBSTITUTION", 0), ("DUPLICATE_DEFINED_NAME", 1), ("UNSUPPORTED_FILE_FORMAT", 2),
        ("INVALID_TEXT_OF_DEFINED_NAME", 3), ("INVALID_FONT_NAME", 4), ("INVALID_AUTO_FILTER_RANGE", 5),
        ("IO", 6), ("LIMITATION", 7), ("INVALID_DATA", 8), ("FORMULA", 9), ("INVALID_OPERATOR", 10),
    ]),
    "FontSourceType": (False, "BdrCs_FontSour_252B7F57", [
        ("FONT_FILE", 0), ("FONTS_FOLDER", 1), ("MEMORY_FONT", 2),
    ]),
    "FontFileFormatType": (False, "BdrCs_FontFile_3DC75DF4", [
        ("UNKNOWN", 0), ("TTF", 1), ("OTF", 2), ("TTC", 3),
    ]),
    "DirectoryType": (False, "BdrCs_Director_1A106E19", [
        ("VOLUME", 0), ("SAME_VOLUME", 1), ("DOWN_DIRECTORY", 2), ("UP_DIRECTORY", 3),
    ]),
    "FileFormatType": (False, "BdrCs_FileForm_56606106", [
        ("CSV", 1), ("XLSX", 6), ("XLSM", 7), ("XLTX", 8), ("XLTM", 9), ("XLAM", 10), ("TSV", 11),
        ("TAB_DELIMITED", 11), ("HTML", 12), ("M_HTML", 17), ("ODS", 14), ("EXCEL_97_TO_2003", 5),
        ("SPREADSHEET_ML", 15), ("XLSB", 16), ("UNKNOWN", 255), ("PDF", 13), ("XPS", 20), ("TIFF", 21),
        ("SVG", 28), ("EXCEL95", 22), ("EXCEL4", 23), ("EXCEL3", 24), ("EXCEL2", 25), ("PPTX", 26),
        ("DOCX", 27), ("DIF", 30), ("DOC", 31), ("PPT", 32), ("MAPI_MESSAGE", 33), ("MS_EQUATION", 34),
        ("OLE_10_NATIVE", 35), ("VSD", 36), ("VSDX", 37), ("DOCM", 38), ("DOTX", 39), ("DOTM", 40),
        ("PPTM", 41), ("POTX", 42), ("POTM", 43), ("PPSX", 44), ("PPSM", 45), ("OOXML", 46), ("ODT", 47),
        ("ODP", 48), ("ODF", 49), ("ODG", 50), ("XML", 51), ("XLT", 52), ("OTT", 53), ("BMP", 54), ("OTS", 55),
        ("NUMBERS", 56), ("NUMBERS09", 56), ("MARKDOWN", 57), ("GRAPH_CHART", 58), ("FODS", 59), ("SXC", 60),
        ("OTP", 61), ("NUMBERS35", 62), ("OLE", 64), ("EMF", 258), ("WMF", 259), ("JPG", 261), ("PNG", 262),
        ("GIF", 322), ("WEB_P", 323), ("JSON", 513), ("SQL_SCRIPT", 514), ("DBF", 515), ("X_HTML", 771),
        ("ONE_NOTE", 772), ("MICROSOFT_CABINET", 773), ("RTF", 774), ("EPUB", 775), ("AZW3", 777),
        ("CHM", 784), ("OXPS", 776), ("G_ZIP", 35615),
    ]),
    "EncryptionType": (False, "BdrCs_Encrypti_E44004E8", [
        ("XOR", 0), ("COMPATIBLE", 1), ("ENHANCED_CRYPTOGRAPHIC_PROVIDER_V1", 2),
        ("STRONG_CRYPTOGRAPHIC_PROVIDER", 3),
    ]),
}

CATALOGUE = {"classes": CLASSES, "enums": ENUMS}

# 57 classes (7 interfaces), 25 enumerations with 255 names.
COUNTS = (57, 25, 255)
INTERFACE_COUNT = 7
FLAGS = ["LoadDataFilterOptions", "WarningType"]


def test_the_counts_are_those_of_the_parts():
    assert (len(CLASSES), len(ENUMS), sum(len(m) for _, _, m in ENUMS.values())) == COUNTS
    assert sum(1 for c in CLASSES.values() if c[0] == "interface") == INTERFACE_COUNT
    assert sorted(n for n, e in ENUMS.items() if e[0]) == sorted(FLAGS)


def test_the_description_holds_the_catalogue(api):
    check_description(api, CATALOGUE)


def test_the_module_holds_the_catalogue(tabrix):
    check_module(tabrix, CATALOGUE)

"""Every member of the load and save option classes, file-format detection,
fonts, XML maps, table import and export and the callback and provider
interfaces reaches its bridge member with the arguments it was given (calls
synthesized from the API description)."""
import pytest

import member_journal

CLASSES = [
    "LoadOptions", "LoadFilter", "AbstractTextLoadOptions", "TxtLoadOptions", "ICustomParser", "HtmlLoadOptions",
    "EbookLoadOptions", "JsonLoadOptions", "XmlLoadOptions", "OdsLoadOptions", "HtmlTableLoadOption",
    "HtmlTableLoadOptionCollection", "LightCellsDataHandler", "LightCellsDataProvider", "SaveOptions",
    "PaginatedSaveOptions", "ImageSaveOptions", "SvgSaveOptions", "PdfSaveOptions", "XpsSaveOptions",
    "PclSaveOptions", "HtmlSaveOptions", "XlsSaveOptions", "XlsbSaveOptions", "OoxmlSaveOptions", "OdsSaveOptions",
    "SpreadsheetML2003SaveOptions", "DifSaveOptions", "TxtSaveOptions", "DocxSaveOptions", "PptxSaveOptions",
    "JsonSaveOptions", "XmlSaveOptions", "MarkdownSaveOptions", "ImportTableOptions", "ExportTableOptions",
    "IWarningCallback", "WarningInfo", "FontConfigs", "IndividualFontConfigs", "FontSourceBase", "FileFontSource",
    "FolderFontSource", "MemoryFontSource", "FontFileDataInfo", "FontSetting", "IStreamProvider",
    "StreamProviderOptions", "FileFormatUtil", "FileFormatInfo", "XmlMap", "XmlDataBinding", "XmlColumnProperty",
    "XmlMapCollection", "IFilePathProvider", "IExportObjectListener", "ExportObjectEvent",
]


@pytest.mark.parametrize("case", member_journal.params(CLASSES))
def test_member_reaches_its_bridge_member(case, tabrix, wrap, journal, refhost):
    member_journal.check(case, tabrix, wrap, journal, refhost)

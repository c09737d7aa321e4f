"""Bridge naming and slot order derived from the description, held against the
lists and names printed for the worked types."""
import re

import pytest

import naming

# The 105 members of Workbook's bridge class as printed, ranges included.
WORKBOOK_PRINTED = """
ctor_000_Workbook to ctor_005_Workbook;
call_000_Save to call_004_Save, call_000_CreateStyle, call_001_CreateStyle, call_000_Replace to
call_008_Replace, call_000_Copy, call_001_Copy, call_000_CalculateFormula to call_002_CalculateFormula,
call_000_RefreshDynamicArrayFormulas, call_001_RefreshDynamicArrayFormulas, call_000_ImportXml,
call_001_ImportXml, call_000_ExportXml, call_001_ExportXml, call_000_ParseFormulas,
call_000_StartAccessCache, call_000_CloseAccessCache, call_000_RemoveUnusedStyles,
call_000_CreateBuiltinStyle, call_000_CreateTabrixColor, call_000_Combine, call_000_GetStyleInPool,
call_000_GetFonts, call_000_GetNamedStyle, call_000_MergeNamedStyles, call_000_ChangePalette,
call_000_IsColorInPalette, call_000_GetMatchingColor, call_000_SetEncryptionOptions, call_000_Protect,
call_000_ProtectSharedWorkbook, call_000_Unprotect, call_000_UnprotectSharedWorkbook,
call_000_RemoveMacro, call_000_RemoveDigitalSignature, call_000_AcceptAllRevisions,
call_000_RemoveExternalLinks, call_000_GetThemeColor, call_000_SetThemeColor, call_000_CustomTheme,
call_000_CopyTheme, call_000_HasExernalLinks, call_000_UpdateCustomFunctionDefinition,
call_000_UpdateLinkedDataSource, call_000_SetDigitalSignature, call_000_AddDigitalSignature,
call_000_GetDigitalSignature, call_000_RemovePersonalInformation, call_000_Close;
get_Settings, get_Worksheets, get_Colors, get_CountOfStylesInPool, get_DefaultStyle, set_DefaultStyle,
get_IsDigitallySigned, get_IsWorkbookProtectedWithPassword, get_VbaProject, get_HasMacro,
get_HasRevisions, get_FileName, set_FileName, get_TabrixDataTableFactory, get_DataSorter, get_Theme,
get_BuiltInDocumentProperties, get_CustomDocumentProperties, get_FileFormat, set_FileFormat,
get_HasCustomFunction, get_InterruptMonitor, set_InterruptMonitor, get_ContentTypeProperties,
get_CustomXmlParts, get_DataMashup, get_RibbonXml, set_RibbonXml, get_AbsolutePath, set_AbsolutePath,
get_DataConnections, get_DataModel;
btp_TypeOf, btp_CastTo, btp_ReInterpretObj, btp_CastAs, btp_IsAssignable
"""

# The 38 members of TabrixHelper's bridge class as printed: static methods,
# static properties, plumbing.
TABRIX_HELPER_PRINTED = """
call_000_CreateSafeSheetName, call_001_CreateSafeSheetName, call_000_GetTextWidth, call_000_GetVersion,
call_000_CellNameToIndex, call_000_CellIndexToName, call_000_ColumnIndexToName, call_000_ColumnNameToIndex,
call_000_RowIndexToName, call_000_RowNameToIndex, call_000_ConvertR1C1FormulaToA1,
call_000_ConvertA1FormulaToR1C1, call_000_GetDateTimeFromDouble, call_000_GetDoubleFromDateTime,
call_000_GetUsedColors, call_000_AddAddInFunction, call_000_MergeFiles, call_000_NeedQuoteInFormula,
call_000_InitForDotNetCore;
getsa_SignificantDigits, setsa_SignificantDigits, getsa_DPI, setsa_DPI, getsa_StartupPath,
setsa_StartupPath, getsa_AltStartPath, setsa_AltStartPath, getsa_LibraryPath, setsa_LibraryPath,
getsa_CustomImplementationFactory, setsa_CustomImplementationFactory, getsa_IsCloudPlatform,
setsa_IsCloudPlatform;
btp_TypeOf, btp_CastTo, btp_ReInterpretObj, btp_CastAs, btp_IsAssignable
"""

ENUM_PRINTED = ("btp_TypeOf, btp_CastTo, btp_ReInterpretObj, btp_AsUniEnum, btp_CastAs, "
                "btp_IsAssignable, btp_GetType")


def expand(printed):
    """The member list of a printed slot list: "a to b" ranges expanded."""
    items = [x.strip() for x in re.split(r"[,;]", " ".join(printed.split())) if x.strip()]
    out = []
    for item in items:
        m = re.match(r"^(\w+?)_(\d{3})_(\w+) to \1_(\d{3})_\3$", item)
        if m:
            prefix, first, name, last = m.groups()
            out += [f"{prefix}_{n:03d}_{name}" for n in range(int(first), int(last) + 1)]
        else:
            out.append(item)
    return out


def test_workbook_slots_are_the_printed_list(api):
    printed = expand(WORKBOOK_PRINTED)
    assert len(printed) == 105
    assert naming.slots(api.type("Workbook")) == printed


def test_tabrix_helper_slots_are_the_printed_list(api):
    printed = expand(TABRIX_HELPER_PRINTED)
    assert len(printed) == 38
    assert naming.slots(api.type("TabrixHelper")) == printed


@pytest.mark.parametrize("name", ["AccessCacheOptions", "ExceptionType", "ExternalLinkType",
                                  "ProtectionType", "RenameStrategy", "SheetType",
                                  "UpdateLinksType", "VisibilityType", "ParameterType"])
def test_enumeration_slots_are_the_printed_seven(api, name):
    assert naming.slots(api.type(name)) == expand(ENUM_PRINTED)


@pytest.mark.parametrize("name, bridge", [
    ("Workbook", "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Workbook_8390C5AB"),
    ("SheetType", "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_SheetTyp_245466BC"),
    ("Font", "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Font_90621FEC"),
    ("AccessCacheOptions", "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_AccessCa_5B60C0B7"),
    ("ExceptionType", "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Exceptio_240D8233"),
    ("ExternalLinkType", "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_External_D6B3276F"),
    ("ProtectionType", "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Protecti_80A03E7C"),
    ("RenameStrategy", "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_RenameSt_A00DC03B"),
    ("UpdateLinksType", "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_UpdateLi_09C366BC"),
    ("VisibilityType", "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Visibili_0D553423"),
    ("SaveFormat", "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_SaveForm_6996D1F1"),
    ("TabrixHelper", "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_TabrixHe_68546835"),
    ("CustomImplementationFactory", "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_CustomIm_A6AC0F42"),
    ("ParameterType", "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Paramete_7AD42B63"),
    ("DigitalSignatureCollection",
     "BdrNs_Varnox.BdrNs_Tabrix.BdrNs_DigitalSignatures.BdrCs_DigitalS_E87C6670"),
    ("DataModel", "BdrNs_Varnox.BdrNs_Tabrix.BdrNs_DataModels.BdrCs_DataMode_D6246490"),
])
def test_bridge_class_names(api, name, bridge):
    assert naming.bridge_class(api.type(name)) == bridge


# Slot derivation on small described types: each row a description body and
# the slot list it must give.
SHAPES = [
    ("class A 00000001\n  prop X: int32 get set\n  static prop Y: str get\n  static prop Z: bool get set\n"
     "  prop W: bool get\n",
     ["get_X", "set_X", "get_W", "getsa_Y", "getsa_Z", "setsa_Z", *naming.CLASS_PLUMBING]),
    ("interface IThing 00000002\n  method Run ()\n",
     ["call_000_Run", "btp_TypeOf", "btp_CastTo", "btp_CastAs", "btp_IsAssignable"]),
    ("class C 00000003\n  indexer -> C\n  method Get (i: int32) -> int32\n  method Get (n: str) -> int32\n",
     ["call_000_Get", "call_001_Get", "btp_SqGetItem", *naming.CLASS_PLUMBING]),
    ("struct CellArea FAC80651\n  ctor ()\n  ctor (a: int32)\n",
     ["ctor_000_CellArea", "ctor_001_CellArea", *naming.CLASS_PLUMBING]),
    ("class LongerName 0000000A\n",
     [*naming.CLASS_PLUMBING]),
]


@pytest.mark.parametrize("body, expected", SHAPES)
def test_slot_derivation(parse, body, expected):
    api = parse({"x.api": "namespace Varnox.Tabrix module varnox.tabrix\n" + body})
    assert naming.slots(api.types[0]) == expected


def test_short_and_long_names_share_the_prefix_rule(parse):
    api = parse({"x.api": "namespace Varnox.Tabrix.Charts module varnox.tabrix.charts\n"
                          "class Chart 5EC83F3F\nclass ExternalLinkType D6B3276F\n"})
    assert naming.bridge_class(api.type("Chart")) == \
        "BdrNs_Varnox.BdrNs_Tabrix.BdrNs_Charts.BdrCs_Chart_5EC83F3F"
    assert naming.bridge_class(api.type("ExternalLinkType")).endswith("BdrCs_External_D6B3276F")

"""Every member of the document-property, metadata, signature, label and
revision classes and of the VBA, markup and web-extension classes reaches
its bridge member with the arguments it was given (calls synthesized from
the API description)."""
import pytest

import member_journal

CLASSES = [f"{module}.{name}" for module, names in (
    ("Properties", ("DocumentProperty", "DocumentPropertyCollection", "BuiltInDocumentPropertyCollection",
                    "CustomDocumentPropertyCollection", "ContentTypeProperty", "ContentTypePropertyCollection",
                    "CustomProperty", "CustomPropertyCollection")),
    ("DigitalSignatures", ("DigitalSignature", "DigitalSignatureCollection")),
    ("Metadata", ("MetadataOptions", "WorkbookMetadata")),
    ("Metas", ("SensitivityLabel", "SensitivityLabelCollection")),
    ("Revisions", ("Revision", "RevisionCollection", "RevisionLog", "RevisionLogCollection", "RevisionHeader",
                   "HighlightChangesOptions", "RevisionAutoFormat", "RevisionCellChange", "RevisionCellComment",
                   "RevisionCellMove", "RevisionFormat", "RevisionQueryTable", "RevisionCustomView",
                   "RevisionDefinedName", "RevisionInsertDelete", "RevisionInsertSheet", "RevisionMergeConflict",
                   "RevisionRenameSheet")),
    ("Vba", ("VbaProject", "VbaProjectReference", "VbaProjectReferenceCollection", "VbaModule",
             "VbaModuleCollection")),
    ("Markup", ("CustomXmlPart", "CustomXmlPartCollection", "SmartTag", "SmartTagCollection", "SmartTagProperty",
                "SmartTagPropertyCollection", "SmartTagSetting", "SmartTagOptions")),
    ("WebExtensions", ("WebExtension", "WebExtensionCollection", "WebExtensionReference",
                       "WebExtensionReferenceCollection", "WebExtensionBinding", "WebExtensionBindingCollection",
                       "WebExtensionProperty", "WebExtensionPropertyCollection", "WebExtensionTaskPane",
                       "WebExtensionTaskPaneCollection")),
) for name in names]


@pytest.mark.parametrize("case", member_journal.params(CLASSES))
def test_member_reaches_its_bridge_member(case, tabrix, wrap, journal, refhost):
    member_journal.check(case, tabrix, wrap, journal, refhost)

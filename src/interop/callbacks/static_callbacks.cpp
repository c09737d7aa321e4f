// The StaticCallbacks record of nine group pointers and the GenericCallbacks
// table of 200 element-reader slots.
#include "static_callbacks.h"

#include <utility>

#include "list_callbacks.h"
#include "stream_callbacks.h"

// The slot counts are part of the wire format.
static_assert(sizeof(ValueReaderCallbacks) == 11 * sizeof(void*), "11 value readers");
static_assert(sizeof(ValueBuilderCallbacks) == 14 * sizeof(void*), "14 value builders");
static_assert(sizeof(BufferCallbacks) == 4 * sizeof(void*), "4 buffer slots");
static_assert(sizeof(WrapCallbacks) == sizeof(void*), "1 wrap slot");
static_assert(sizeof(StaticCallbacks) == 9 * sizeof(void*), "9 groups");
static_assert(sizeof(IteratorCallbacks) == sizeof(void*), "1 iterator slot");
static_assert(sizeof(ListCallbacks) == 11 * sizeof(void*), "11 list slots");
static_assert(sizeof(ListItemCallbacks) == 11 * sizeof(void*), "11 list item slots");
static_assert(sizeof(SequenceCallbacks) == 3 * sizeof(void*), "3 sequence slots");
static_assert(sizeof(StreamCallbacks) == 13 * sizeof(void*), "13 stream slots");
static_assert(sizeof(GenericCallbacks) == 200 * sizeof(void*), "200 generic entries");

namespace {

// The element types of entries i and i + 100: the library's types in ordinal
// order of their .NET full names, then the system types likewise.
const char* const kElementTypeNames[kElementTypeCount] = {
    "CellArea",
    "CellBorderType",
    "CellWatch",
    "charts.Chart",
    "charts.LegendEntry",
    "charts.Series",
    "charts.Sparkline",
    "charts.SparklineGroup",
    "charts.Trendline",
    "Column",
    "Comment",
    "ConditionalFormattingIcon",
    "ConditionalFormattingValue",
    "CustomFilter",
    "datamodels.DataModelRelationship",
    "datamodels.DataModelTable",
    "DataSorterKey",
    "drawing.CheckBox",
    "drawing.GradientStop",
    "drawing.OleObject",
    "drawing.Picture",
    "drawing.Shape",
    "drawing.ShapeGuide",
    "drawing.ShapePath",
    "drawing.ShapePathPoint",
    "drawing.ShapeSegmentPath",
    "drawing.TextBox",
    "drawing.texts.TextTabStop",
    "ErrorCheckOption",
    "externalconnections.ConnectionParameter",
    "externalconnections.ExternalConnection",
    "FilterColumn",
    "FontSetting",
    "FontSourceBase",
    "FormatConditionCollection",
    "HorizontalPageBreak",
    "HtmlTableLoadOption",
    "Hyperlink",
    "ICustomParser",
    "markup.CustomXmlPart",
    "markup.SmartTag",
    "markup.SmartTagProperty",
    "metas.SensitivityLabel",
    "Name",
    "ods.OdsCellField",
    "ParameterType",
    "pivot.CustomPiovtFieldGroupItem",
    "pivot.PivotArea",
    "pivot.PivotAreaFilter",
    "pivot.PivotConditionalFormat",
    "pivot.PivotFilter",
    "pivot.PivotFormatCondition",
    "pivot.PivotGroupByType",
    "pivot.PivotTable",
    "pivot.PivotTableFormat",
    "properties.ContentTypeProperty",
    "properties.CustomProperty",
    "properties.DocumentProperty",
    "ProtectedRange",
    "QueryTable",
    "querytables.PowerQueryFormula",
    "querytables.PowerQueryFormulaItem",
    "querytables.PowerQueryFormulaParameter",
    "Range",
    "ReferredArea",
    "revisions.Revision",
    "revisions.RevisionLog",
    "Scenario",
    "ScenarioInputCell",
    "slicers.Slicer",
    "slicers.SlicerCacheItem",
    "Style",
    "StyleFlag",
    "tables.ListColumn",
    "tables.ListObject",
    "tables.TableStyle",
    "tables.TableStyleElement",
    "ThreadedComment",
    "ThreadedCommentAuthor",
    "timelines.Timeline",
    "Validation",
    "vba.VbaModule",
    "vba.VbaProjectReference",
    "VerticalPageBreak",
    "webextensions.WebExtension",
    "webextensions.WebExtensionBinding",
    "webextensions.WebExtensionProperty",
    "webextensions.WebExtensionReference",
    "webextensions.WebExtensionTaskPane",
    "Workbook",
    "Worksheet",
    "XmlMap",
    "System.Boolean",
    "System.Double",
    "System.Drawing.Color",
    "System.Int32",
    "System.Object",
    "System.Object[]",
    "System.Single",
    "System.String",
};

// The element readers arrive with the element types' converters. Until then
// each slot holds a reader that fails cleanly: .NET reports the TypeError.
void raise_reader_missing(int index) {
  PyErr_Format(PyExc_TypeError, "element reader not available for '%s'", kElementTypeNames[index]);
}

template <int I>
int32_t reserved_list_reader(PyObject*, int32_t, void*) {
  raise_reader_missing(I);
  return -1;
}

template <int I>
int32_t reserved_sequence_reader(PyObject*, int32_t, PyObject** out_item, void*) {
  if (out_item) *out_item = nullptr;
  raise_reader_missing(I);
  return -1;
}

// The slots start with the reserved readers; get_generic_callbacks puts the
// generated ones in before the table is first handed out.
template <int... I>
struct ReaderSlots {
  static ListElementReader list_readers[kElementTypeCount];
  static SequenceElementReader sequence_readers[kElementTypeCount];
  static const GenericCallbacks table;
};

template <int... I>
ListElementReader ReaderSlots<I...>::list_readers[kElementTypeCount] = {&reserved_list_reader<I>...};

template <int... I>
SequenceElementReader ReaderSlots<I...>::sequence_readers[kElementTypeCount] = {&reserved_sequence_reader<I>...};

// Each entry is the address of its own slot; .NET reads the reader through it.
template <int... I>
const GenericCallbacks ReaderSlots<I...>::table = {
    {&ReaderSlots<I...>::list_readers[I]..., &ReaderSlots<I...>::sequence_readers[I]...}};

template <int... I>
const GenericCallbacks* generic_table(std::integer_sequence<int, I...>) {
  using Slots = ReaderSlots<I...>;
  for (const GeneratedElementReaders* e = g_generated_element_readers; e->index >= 0; ++e) {
    if (e->index >= kElementTypeCount) continue;
    Slots::list_readers[e->index] = reinterpret_cast<ListElementReader>(e->list_reader);
    Slots::sequence_readers[e->index] = reinterpret_cast<SequenceElementReader>(e->sequence_reader);
  }
  return &Slots::table;
}

}  // namespace

const StaticCallbacks* get_static_callbacks() {
  static const StaticCallbacks record = {
      get_value_reader_callbacks(), get_value_builder_callbacks(), get_buffer_callbacks(),
      get_wrap_callbacks(),         get_iterator_callbacks(),      get_list_callbacks(),
      get_list_item_callbacks(),    get_sequence_callbacks(),      get_stream_callbacks(),
  };
  return &record;
}

const GenericCallbacks* get_generic_callbacks() {
  static const GenericCallbacks* const table = generic_table(std::make_integer_sequence<int, kElementTypeCount>{});
  return table;
}

const char* generic_element_type_name(int index) {
  return index >= 0 && index < kElementTypeCount ? kElementTypeNames[index] : nullptr;
}

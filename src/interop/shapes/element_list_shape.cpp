#include "element_list_shape.h"

namespace shapes {

const char* const kElementListMembers[kElementListMemberCount] = {
    "SqGetItem",  "SqGetItemNoCheck", "SqSetItem",     "SqSetItemNoChek", "Insert",
    "RemoveAt",   "Pop",              "SqInplaceConcat", "SqInplaceRepeat", "MpSetItems",
    "MpRemoveItems", "Reverse",       "Sort",          "IndexBy",         "CountOf",
};

const char* const kElementCollectionMembers[kElementCollectionMemberCount] = {
    "SqLength", "Add", "Remove", "Clear", "SqInplaceConcat", "SqInplaceRepeat", "SqContains", "CountOf",
};

bool element_table_failed(const TypeDelegateTable& table, std::string& text) {
  if (!table.failed) return false;
  text = table.error_text;
  return true;
}

}  // namespace shapes

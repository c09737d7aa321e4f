/*
 * Names the members of the two element delegate tables, positioned by the slot enums.
 */
#include "element_list_shape.h"

namespace shapes {

// Order must follow ElementListSlot: "Pop" sits at index 6, kListPop. A missing name would leave a
// null last entry.
const char* const kElementListMembers[kElementListMemberCount] = {
    "SqGetItem",  "SqGetItemNoCheck", "SqSetItem",     "SqSetItemNoChek", "Insert",
    "RemoveAt",   "Pop",              "SqInplaceConcat", "SqInplaceRepeat", "MpSetItems",
    "MpRemoveItems", "Reverse",       "Sort",          "IndexBy",         "CountOf",
};

const char* const kElementCollectionMembers[kElementCollectionMemberCount] = {
    "SqLength", "Add", "Remove", "Clear", "SqInplaceConcat", "SqInplaceRepeat", "SqContains", "CountOf",
};

}  // namespace shapes

// The journal of bridge calls, read by tests through refhost_journal_*.
//
// Entry format (one line per call, stable):
//   <class full name>.<member>(<arguments>)[ -> throw <exception type>: <message>[ (undelivered)]]
// Arguments are "name=value" joined by ", ", in parameter order; out-slots
// are not listed. Values: handles and pointers as "0x" and lower-case hex
// without leading zeros (a null pointer is "null"), integers in decimal, an
// InteropArg record as "{kind=<k>, payload=0x<hex>}", texts in double quotes.
// A member that throws a .NET exception gets the " -> throw" suffix;
// "(undelivered)" means that no exception callback was set.
// Example: "Varnox.Bindrel.Interop.ObjectHost.Dispose(h=0x5ab1000001000000)".
#pragma once

#include <cstdint>
#include <string>

namespace refhost::journal {

// Appends an entry; its index, or -1 while the journal is switched off.
int64_t append(std::string entry);
// Appends text to the entry at `index` (ignored when it no longer exists).
void amend(int64_t index, const std::string& suffix);
int64_t count();
// The entry's text, valid until the next change of the journal; null when out
// of range.
const char* entry(int64_t index);
void clear();
void enable(bool on);

}  // namespace refhost::journal

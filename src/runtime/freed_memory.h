#pragma once
// How the C library's heap treats memory given back.

namespace poolsheets::runtime {

// Drawing a page of PDF takes and frees a few hundred kilobytes (the
// compressor's tables, cairo's page state). Given back to the system after
// each page, as the C library does by default, they cost every page page
// faults and a flush of the address translation caches, many times the cost
// of drawing it; a run of thousands of pages then takes minutes. Memory given
// back is kept for reuse instead, up to a few dozen megabytes. Affects the
// whole process; harmless to call again.
void keepFreedMemoryForReuse();

}  // namespace poolsheets::runtime

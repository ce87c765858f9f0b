#pragma once
// A large database for the benchmarks: clients with years, tabs and entries.
#include "model/record.h"

namespace selvano::bench {

// One client with `years` years of `tabs` tabs holding `entries` computed entries each.
RecordList makeDatabase(int years = 10, int tabs = 12, int entries = 300);

// The ten-year database with texts for the filters and the search: four account titles in turn,
// fifty project comments and a receipt number "B-n" on every entry. Made once per process.
const RecordListPtr& databaseWithTexts();

} // namespace selvano::bench

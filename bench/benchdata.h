#pragma once
// A large database for the benchmarks: clients with years, tabs and entries.
#include "model/record.h"

namespace selvano::bench {

// One client with `years` years of `tabs` tabs holding `entries` computed entries each.
RecordList makeDatabase(int years = 10, int tabs = 12, int entries = 300);

} // namespace selvano::bench

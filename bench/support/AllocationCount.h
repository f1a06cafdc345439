#pragma once
// The allocations of the process so far, for benches that must allocate nothing per frame.
// A bench that links AllocationCount.cpp counts every operator new from its start.
namespace benchsupport {
long AllocationCount();
}

#pragma once

#include <functional>

// Work split into parts that run at once on the processor's cores: part 0 on
// the calling thread, the others on a pool of threads kept for it.
namespace CoreWork {

// The parts worth splitting work into: one for each core, at most 16.
int cores();

// Runs job(0) to job(parts - 1) at once and returns when all are done.
void run(int parts, const std::function<void(int)>& job);

}

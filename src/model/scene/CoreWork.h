#pragma once

#include <functional>

class QThreadPool;

// Work split into parts that run at once on the processor's cores: part 0 on
// the calling thread, the others offered to a pool of threads kept for it.
// A part that no pool thread has taken by the time the caller is done with
// its own is run by the caller: a pool that cannot start a thread (too many
// processes, no address space left) slows the work down but never leaves
// the caller waiting on work that nobody runs.
namespace CoreWork {

// The parts worth splitting work into: one for each core, at most 16.
int cores();

// Runs job(0) to job(parts - 1) and returns when all are done. The parts
// go to pool, or to the pool kept for this work when none is given.
void run(int parts, const std::function<void(int)>& job, QThreadPool* pool = nullptr);

}

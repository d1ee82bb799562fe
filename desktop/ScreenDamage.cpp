/*
 * Counts screen-damage marks in one atomic counter, so any thread may mark and a reader only
 * compares counts.
 */
#include "desktop/ScreenDamage.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<unsigned> damageCount{0};
}

// Relaxed order is enough here, because readers use only the count itself and no other data
// depends on it.
void MarkScreenDamaged() { damageCount.fetch_add(1, std::memory_order_relaxed); }

unsigned ScreenDamageCount() { return damageCount.load(std::memory_order_relaxed); }

}  // namespace plat

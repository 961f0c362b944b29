/*
 * Reads the process's current size in pages from /proc/self/statm and sets the soft RLIMIT_AS to
 * that many bytes plus `mehr`. The destructor puts the old limit back. A finite old limit is never
 * raised, and nothing changes when the read or getrlimit fails.
 */
#include "speicherdeckel.h"

#include <unistd.h>

#include <cstdio>

namespace pvtest {

Speicherdeckel::Speicherdeckel(qint64 mehr) {
  unsigned long long seiten = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  const bool gelesen = statm && std::fscanf(statm, "%llu", &seiten) == 1;
  if (statm) std::fclose(statm);
  if (!gelesen || getrlimit(RLIMIT_AS, &vorher_) != 0) return;
  rlimit deckel = vorher_;
  deckel.rlim_cur = rlim_t(seiten) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(mehr);
  if (vorher_.rlim_cur != RLIM_INFINITY && deckel.rlim_cur > vorher_.rlim_cur) return;
  gesetzt_ = setrlimit(RLIMIT_AS, &deckel) == 0;
}

Speicherdeckel::~Speicherdeckel() {
  if (gesetzt_) setrlimit(RLIMIT_AS, &vorher_);
}

}  // namespace pvtest

#pragma once

#include <QtGlobal>
#include <sys/resource.h>

namespace pvtest {

// Caps the address space of this process at what it takes now plus `mehr`
// bytes, for as long as it lives: a test of a bound then fails at once with
// std::bad_alloc where the bound is gone, instead of taking the machine's
// memory.
class Speicherdeckel {
 public:
  explicit Speicherdeckel(qint64 mehr = qint64(256) << 20);
  ~Speicherdeckel();
  Speicherdeckel(const Speicherdeckel&) = delete;
  Speicherdeckel& operator=(const Speicherdeckel&) = delete;

 private:
  rlimit vorher_{};
  bool gesetzt_ = false;
};

}  // namespace pvtest

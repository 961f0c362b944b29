#pragma once

#include <QString>
#include <cstdint>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

namespace pv {

// How MesBeg and MesEnd hold a date and time.
inline const QString kMesszeitFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

// A lock of its holder's own: a copy of the holder gets a new one, and an
// assignment to it keeps the one it has.
class Eigensperre {
 public:
  Eigensperre() = default;
  Eigensperre(const Eigensperre&) {}
  Eigensperre& operator=(const Eigensperre&) { return *this; }
  std::timed_mutex& operator()() const { return mutex_; }

 private:
  mutable std::timed_mutex mutex_;
};

// The current measurement: times in seconds since the start and the
// processed values, both 1-based (element 0 holds no value), with the texts
// that describe the measurement.
struct Messdaten {
  std::vector<float> x = std::vector<float>(1, 0.0f);
  std::vector<float> y = std::vector<float>(1, 0.0f);
  int32_t m = 0;
  QString MesBeg;         // "dd.mm.yyyy hh:mm:ss"
  QString MesEnd;         // "dd.mm.yyyy hh:mm:ss"
  QString Messung;        // file name without folder and extension
  QString MessDateiName;  // the file last opened or saved; empty for a new recording
  // The most values the series takes: the count is a 32-bit number.
  int32_t Hoechstzahl = std::numeric_limits<int32_t>::max();
  // Held by the thread the measurement belongs to for each change of it
  // (anhaengen takes it itself) and by another thread for each read (the
  // rescue of an end the main thread does not come to), which so never
  // sees it half-changed. The thread it belongs to reads without it.
  Eigensperre sperre;

  [[nodiscard]] std::unique_lock<std::timed_mutex> aendern() const { return std::unique_lock(sperre()); }

  void leeren() {
    const Messdaten leer;
    const std::lock_guard aenderung(sperre());
    *this = leer;
  }
  // Appends one value; elements beyond m left by an earlier recording are
  // dropped first, so x and y always hold m + 1 elements afterwards. Throws
  // std::bad_alloc when the series cannot grow (no memory left, or
  // Hoechstzahl values held), leaving it as it was.
  void anhaengen(float zeit, float wert) {
    if (m >= Hoechstzahl) throw std::bad_alloc();
    const std::lock_guard aenderung(sperre());
    x.resize(static_cast<size_t>(m) + 1);
    y.resize(static_cast<size_t>(m) + 1);
    x.push_back(zeit);
    try {
      y.push_back(wert);
    } catch (...) {
      x.pop_back();
      throw;
    }
    ++m;
  }
};

}  // namespace pv

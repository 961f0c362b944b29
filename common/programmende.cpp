#include "programmende.h"

namespace pv {

namespace {

// The instance alive, for the signal handler.
std::atomic<Programmende*> lebend{nullptr};

}  // namespace

Programmende::Programmende() { lebend.store(this); }

Programmende::~Programmende() {
  Programmende* selbst = this;
  lebend.compare_exchange_strong(selbst, nullptr);
}

Programmende::Versuch::Versuch(Programmende& ende) : ende_(ende) {
  int offen = kOffen;
  begonnen_ = ende_.stand_.compare_exchange_strong(offen, kImGange);
  if (begonnen_) ende_.angefragt_.store(false);
}

Programmende::Versuch::~Versuch() {
  if (!begonnen_ || gelungen_) return;
  ende_.nachzuholen_ = ende_.angefragt_.exchange(false);
  ende_.stand_.store(kOffen);
}

void Programmende::Versuch::gelungen(int status) {
  if (!begonnen_) return;
  gelungen_ = true;
  ende_.status_ = status;
  ende_.stand_.store(kDurch);
}

bool Programmende::nachholen() {
  const bool offen = nachzuholen_ && !begonnen();
  nachzuholen_ = false;
  return offen;
}

bool Programmende::imGange() {
  const Programmende* ende = lebend.load();
  return ende != nullptr && ende->begonnen();
}

}  // namespace pv

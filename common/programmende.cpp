#include "programmende.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "common/sperrbesitzer.h"
#include "common/uhr.h"

namespace pv {

namespace {

// What other threads and the signal handler read: the instance alive; the
// signals' clock (0: no signal since the last try failed); the number of
// the try under way or through, which a failed try moves on, so that its
// deadline no longer holds; the exit code of the try that went through (-1
// while none has), which a deadline reads after the instance is gone.
std::atomic<Programmende*> lebend{nullptr};
std::atomic<int64_t> ersterSignalMs{0};
std::atomic<uint64_t> versuchNummer{0};
std::atomic<int> durchMitStatus{-1};

std::atomic<const int32_t*> werteAnzahl{nullptr};
std::atomic<const int32_t*> werteGesichert{nullptr};

// Writes `text` on standard error where it takes it within a while: one
// that no one reads (a pipe gone full) must not hold the end it tells of.
void schreiben(const char* text) {
  for (size_t rest = std::strlen(text); rest > 0;) {
    pollfd frei{STDERR_FILENO, POLLOUT, 0};
    if (::poll(&frei, 1, 200) != 1 || (frei.revents & POLLOUT) == 0) return;
    const ssize_t n = ::write(STDERR_FILENO, text, rest);
    if (n <= 0) return;
    text += n;
    rest -= static_cast<size_t>(n);
  }
}

void zahlSchreiben(int64_t zahl) {
  char text[24] = {};
  std::to_chars(text, text + sizeof text - 1, zahl);
  schreiben(text);
}

// The values since the last save: from `von` to `bis`.
int64_t werteBis() {
  const int32_t* anzahl = werteAnzahl.load();
  return anzahl ? *static_cast<const volatile int32_t*>(anzahl) : 0;
}

int64_t werteVon() {
  const int32_t* gesichert = werteGesichert.load();
  return (gesichert ? *static_cast<const volatile int32_t*>(gesichert) : 0) + 1;
}

// The program folder's lock, where that goes within a second: the folder may
// lie on a file system that no longer answers, which must not keep the
// process from its end.
void ordnersperrenEntfernen() {
  static std::atomic<bool> entfernt{false};
  try {
    std::thread([] {
      eigeneSperrenEntfernen(Sperrart::Ordner);
      entfernt.store(true);
    }).detach();
  } catch (const std::system_error&) {
    return;
  }
  for (int i = 0; i < 100 && !entfernt.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Ends the process: the lock files first, then the line where one is
// given, once it is true. Touches nothing but plain static data and system
// calls: it may run while the main thread destroys static objects in exit().
[[noreturn]] void prozessBeenden(int status, const char* zeile) {
  eigeneSperrenEntfernen(Sperrart::Port);
  ordnersperrenEntfernen();
  if (zeile) verloreneWerteMelden(zeile);
  std::_Exit(status);
}

// Sleeps until `ziel` on the running clock, which goes on while the
// computer sleeps.
void schlafenBis(int64_t ziel) {
  timespec t{static_cast<time_t>(ziel / 1000), static_cast<long>(ziel % 1000) * 1'000'000};
  while (::clock_nanosleep(CLOCK_BOOTTIME, TIMER_ABSTIME, &t, nullptr) != 0) {
  }
}

}  // namespace

Programmende::Programmende() {
  ersterSignalMs.store(0);
  durchMitStatus.store(-1);
  lebend.store(this);
}

Programmende::~Programmende() {
  Programmende* selbst = this;
  lebend.compare_exchange_strong(selbst, nullptr);
}

Programmende::Versuch::Versuch(Programmende& ende) : ende_(ende) {
  int offen = kOffen;
  begonnen_ = ende_.stand_.compare_exchange_strong(offen, kImGange);
  if (!begonnen_) return;
  ende_.angefragt_.store(false);
  versuchNummer.fetch_add(1);
}

Programmende::Versuch::~Versuch() {
  if (!begonnen_ || gelungen_) return;
  ende_.nachzuholen_ = ende_.angefragt_.exchange(false);
  // The next try begins anew: its own deadline, its own clock.
  versuchNummer.fetch_add(1);
  ersterSignalMs.store(ende_.nachzuholen_ ? Uhren::laufzeitMsSystem() : 0);


  ende_.stand_.store(kOffen);
}

void Programmende::Versuch::gelungen(int status) {
  if (!begonnen_) return;
  gelungen_ = true;
  ende_.status_.store(status);
  durchMitStatus.store(status);
  ende_.stand_.store(kDurch);
}

bool Programmende::nachholen() {
  const bool offen = nachzuholen_ && !begonnen();
  nachzuholen_ = false;
  return offen;
}

void Programmende::fristSetzen(std::chrono::milliseconds frist) {
  if (!begonnen()) return;
  const uint64_t nummer = versuchNummer.load();
  const int64_t ziel = Uhren::laufzeitMsSystem() + frist.count();
  // The line's start is made now: by the deadline the application object
  // may be gone.
  const std::string anfang = (QCoreApplication::applicationName() +
                              QStringLiteral(": Das Programmende kam nicht rechtzeitig zum Abschluss und wurde "
                                             "erzwungen; "))
                                 .toLocal8Bit()
                                 .toStdString();
  try {
    std::thread([nummer, ziel, anfang] {
      schlafenBis(ziel);
      if (versuchNummer.load() != nummer) return;
      if (const int status = durchMitStatus.load(); status >= 0) prozessBeenden(status, nullptr);
      prozessBeenden(werteVerloren() ? 1 : 0, anfang.c_str());
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had (the user's process limit): the end is left to
    // the event loop rather than aborting the process.
  }
}

void Programmende::abwarten() const {
  while (uebernommen_.load()) std::this_thread::sleep_for(std::chrono::hours(1));
}

bool Programmende::imGange() {
  const Programmende* ende = lebend.load();
  return ende != nullptr && ende->begonnen();
}

int64_t Programmende::signalKam(int64_t jetzt) {
  int64_t erster = 0;
  return ersterSignalMs.compare_exchange_strong(erster, jetzt) ? jetzt : erster;
}

int64_t Programmende::ersterSignal() { return ersterSignalMs.load(); }

bool Programmende::uebernehmen(std::chrono::milliseconds nachSignal) {
  Programmende* ende = lebend.load();
  const int64_t erster = ersterSignalMs.load();
  if (ende == nullptr || erster == 0 || Uhren::laufzeitMsSystem() - erster < nachSignal.count()) return false;
  int offen = kOffen;
  if (!ende->stand_.compare_exchange_strong(offen, kImGange)) return false;
  ende->uebernommen_.store(true);
  versuchNummer.fetch_add(1);
  return true;
}

void Programmende::uebernommenBeenden(int status) {
  durchMitStatus.store(status);
  if (Programmende* ende = lebend.load()) {
    ende->status_.store(status);
    ende->stand_.store(kDurch);
  }
  prozessBeenden(status, nullptr);
}

void zwangsendeWerte(const int32_t* anzahl, const int32_t* gesichert) {
  werteAnzahl.store(anzahl);
  werteGesichert.store(gesichert);
}

bool werteVerloren() { return werteVon() <= werteBis(); }

void verloreneWerteMelden(const char* anfang) {
  const int64_t von = werteVon();
  const int64_t bis = werteBis();
  schreiben(anfang);
  if (von < bis) {
    schreiben("die Messwerte ");
    zahlSchreiben(von);
    schreiben(" bis ");
    zahlSchreiben(bis);
    schreiben(" seit der letzten Sicherung sind verloren.\n");
  } else if (von == bis) {
    schreiben("der Messwert ");
    zahlSchreiben(bis);
    schreiben(" seit der letzten Sicherung ist verloren.\n");
  } else {
    schreiben("es gingen keine Messwerte verloren.\n");
  }
}

}  // namespace pv

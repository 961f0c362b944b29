#include "beendensignale.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "common/programmende.h"
#include "common/sperrbesitzer.h"
#include "common/uhr.h"

namespace pv {

namespace {

constexpr std::array<int, 3> kSignale = {SIGTERM, SIGHUP, SIGINT};

// What the handler may touch: the write ends of the socket pair and of the
// watchdog's pipe, how long a main thread may keep the first signal
// waiting, and the handlers found before, put back at the end.
int schreibende = -1;
int leseende = -1;
int wacheSchreiben = -1;
int wacheLesen = -1;
std::atomic<bool> wacheBeenden{false};
int64_t zwangsfristMs = 0;
struct sigaction vorher[kSignale.size()];
bool uebernommen[kSignale.size()];

// The forced end's line: its start, made from the application's name when
// the signals are taken over.
char zwangsendeAnfang[256];

// A repeated SIGTERM or SIGINT while the event loop has not come to the
// first one for the whole bound and no end is under way: the main thread
// hangs in a system call (a network folder gone, a FIFO), and the signal's
// default action ends the process. SIGHUP comes once and never forces the
// end. An end under way is never cut short: its writes go on.
bool zwangsende(int nummer) {
  const int64_t jetzt = Uhren::laufzeitMsSystem();
  const int64_t erster = Programmende::signalKam(jetzt);
  return nummer != SIGHUP && !Programmende::imGange() && jetzt - erster >= zwangsfristMs;
}

void wecken(int fd, char byte) {
  if (fd < 0) return;
  // Non-blocking: with the pair full a wake-up is pending already.
  [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
}

void signalEmpfangen(int nummer) {
  const int fehler = errno;
  if (wacheLesen < 0 && zwangsende(nummer)) {
    // Only the port's lock: the program folder may lie on a file system
    // that no longer answers, which is why the end is forced. The line
    // comes last, once it is true.
    eigeneSperrenEntfernen(Sperrart::Port);
    verloreneWerteMelden(zwangsendeAnfang);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(nummer, &standard, nullptr);
    // Blocked while its handler runs: it ends the process on the return.
    ::raise(nummer);
    return;
  }
  Programmende::signalKam(Uhren::laufzeitMsSystem());
  wecken(schreibende, static_cast<char>(nummer));
  wecken(wacheSchreiben, static_cast<char>(nummer));
  errno = fehler;
}

// The watchdog: sleeps until a signal comes, then until the main thread has
// begun the end or the first signal has waited `frist`, and then takes the
// end over. While an end is under way it looks again ten times a second:
// one that fails sets the clock back, and an end owed then is due anew.
void wachen(std::chrono::milliseconds frist, const std::function<int()>& retten) {
  for (;;) {
    const int64_t erster = Programmende::ersterSignal();
    int64_t warten = -1;
    if (erster != 0) {
      warten = Programmende::imGange() ? 100
                                       : std::max<int64_t>(0, erster + frist.count() - Uhren::laufzeitMsSystem());
    }
    pollfd wach{wacheLesen, POLLIN, 0};
    if (::poll(&wach, 1, static_cast<int>(std::min<int64_t>(warten, 60'000))) > 0) {
      char bytes[64];
      [[maybe_unused]] const ssize_t n = ::read(wacheLesen, bytes, sizeof bytes);
    }
    if (wacheBeenden.load()) return;
    if (!Programmende::uebernehmen(frist)) continue;
    int status = 1;
    try {
      status = retten();
    } catch (...) {
    }
    Programmende::uebernommenBeenden(status);
  }
}

// The instance whose `retten` an exit() calls.
std::atomic<Notausgang*> notausgang{nullptr};

void schliessen() {
  for (int* fd : {&schreibende, &leseende, &wacheSchreiben, &wacheLesen}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

}  // namespace

Beendensignale::Beendensignale(std::function<void()> beenden, std::chrono::milliseconds zwangsfrist, Wache wache,
                               QObject* parent)
    : QObject(parent), beenden_(std::move(beenden)) {
  if (schreibende >= 0) return;  // another instance owns the signals
  int paar[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, paar) != 0) return;
  leseende = paar[0];
  schreibende = paar[1];
  zwangsfristMs = zwangsfrist.count();
  const QByteArray anfang = (QCoreApplication::applicationName() +
                             QStringLiteral(": Das Programm reagierte nicht und wurde durch ein zweites Signal "
                                            "zwangsweise beendet; "))
                                .toLocal8Bit()
                                .left(sizeof zwangsendeAnfang - 1);
  std::memcpy(zwangsendeAnfang, anfang.constData(), anfang.size() + 1);
  // Without a thread to be had (the user's process limit) the second
  // signal forces the end as before.
  int rohr[2];
  if (wache.retten && ::pipe2(rohr, O_NONBLOCK | O_CLOEXEC) == 0) {
    wacheLesen = rohr[0];
    wacheSchreiben = rohr[1];
    wacheBeenden.store(false);
    try {
      wache_ = std::thread(wachen, wache.frist, std::move(wache.retten));
    } catch (const std::system_error&) {
      for (int* fd : {&wacheSchreiben, &wacheLesen}) {
        ::close(*fd);
        *fd = -1;
      }
    }
  }
  struct sigaction neu {};
  neu.sa_handler = signalEmpfangen;
  sigemptyset(&neu.sa_mask);
  neu.sa_flags = SA_RESTART;
  for (size_t i = 0; i < kSignale.size(); ++i) {
    // A signal ignored from the start stays ignored: started with nohup,
    // the program outlives its terminal.
    uebernommen[i] = ::sigaction(kSignale[i], nullptr, &vorher[i]) == 0 && vorher[i].sa_handler != SIG_IGN &&
                     ::sigaction(kSignale[i], &neu, nullptr) == 0;
  }
  melder_ = new QSocketNotifier(leseende, QSocketNotifier::Read, this);
  connect(melder_, &QSocketNotifier::activated, this, &Beendensignale::lesen);
  ok_ = true;
}

Beendensignale::~Beendensignale() {
  if (!ok_) return;
  for (size_t i = 0; i < kSignale.size(); ++i) {
    if (uebernommen[i]) ::sigaction(kSignale[i], &vorher[i], nullptr);
  }
  delete melder_;
  if (wache_.joinable()) {
    wacheBeenden.store(true);
    wecken(wacheSchreiben, 0);
    wache_.join();
  }
  schliessen();
}

void Beendensignale::lesen() {
  char bytes[16];
  const ssize_t n = ::read(leseende, bytes, sizeof bytes);
  if (n <= 0) return;
  // One call serves all signals read at once: the end happens only once.
  if (beenden_) beenden_();
}

Notausgang::Notausgang(std::function<void()> retten) : retten_(std::move(retten)) {
  // Registered once, when the first instance is made. Static objects made
  // later are destroyed before the handler runs; Qt makes its calendars,
  // which every date text needs (an end time, a log line), on first use:
  // they are made first.
  static const bool registriert = [] {
    [[maybe_unused]] const QString datum = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    return std::atexit(&Notausgang::ausgang) == 0;
  }();
  if (registriert) notausgang.store(this);
}

Notausgang::~Notausgang() {
  Notausgang* selbst = this;
  notausgang.compare_exchange_strong(selbst, nullptr);
}

void Notausgang::ausgang() {
  Notausgang* n = notausgang.exchange(nullptr);
  if (n == nullptr || !n->retten_) return;
  try {
    n->retten_();
  } catch (...) {
  }
}

Sitzungsende::Sitzungsende(QGuiApplication& anwendung, std::function<void()> sichern, std::function<void()> beenden)
    : anwendung_(&anwendung), beenden_(std::move(beenden)) {
  connect(&anwendung, &QGuiApplication::commitDataRequest, this, [sichern = std::move(sichern)](QSessionManager&) {
    sichern();
  });
  anwendung.installEventFilter(this);
}

bool Sitzungsende::eventFilter(QObject* objekt, QEvent* ereignis) {
  if (ereignis->type() != QEvent::Quit || objekt != anwendung_) return false;
  beenden_();
  return true;
}

}  // namespace pv

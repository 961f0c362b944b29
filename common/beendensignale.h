#pragma once

#include <QObject>
#include <QStringList>
#include <chrono>
#include <functional>
#include <thread>

class QGuiApplication;
class QSocketNotifier;

namespace pv {

// The signals with which the system asks the program to end: SIGTERM (a
// shutdown, a logout, `kill`), SIGHUP (the terminal or the session is gone)
// and SIGINT (Ctrl+C). The handler itself only writes the signal's number
// into a socket pair; a socket notifier reads it in the event loop, nested
// loops of open dialogs included, and calls `beenden` there.
// A signal the program was started with ignored (nohup) stays ignored.
// A main thread blocked in a system call (a display that no longer
// answers, a network folder gone) never comes to the event loop. With a
// `Wache`, a thread of its own, woken by the handler, then takes the end
// over (Programmende::uebernehmen) once the first signal has waited
// `Wache::frist` and no end is under way, runs `Wache::retten` and ends the
// process with the exit code it returns, this process's lock files removed
// first. Without one, a SIGTERM or SIGINT that comes when the first signal
// has waited `zwangsfrist` (the signals' clock is Programmende's) and no end
// is under way ends the process as the signal's default action does.
// Before, this process's port locks go (never the program folder's, which
// may sit on a file system that no longer answers), and then a line on
// standard error says that the end was forced and which values since the
// last save are lost (zwangsendeWerte).
// One instance at a time; the destructor puts the previous handlers back.
struct Wache {
  std::chrono::milliseconds frist{0};
  // Keeps what the end keeps without the main thread, the display or a
  // widget; returns the exit code.
  std::function<int()> retten;
};

class Beendensignale : public QObject {
 public:
  Beendensignale(std::function<void()> beenden, std::chrono::milliseconds zwangsfrist, Wache wache = {},
                 QObject* parent = nullptr);
  ~Beendensignale() override;
  Beendensignale(const Beendensignale&) = delete;
  Beendensignale& operator=(const Beendensignale&) = delete;

 private:
  void lesen();

  std::function<void()> beenden_;
  QSocketNotifier* melder_ = nullptr;
  std::thread wache_;
  bool ok_ = false;  // false when the socket pair could not be made: the
                     // signals then end the process as before
};

// The desktop session's requests (xcb's session management): before the
// session ends, and for a mere checkpoint, it asks the program to keep its
// data (`sichern`, the program goes on); when it ends, it sends the
// application a quit request, which ends the program through `beenden`
// instead of closing its windows one by one with their questions.
class Sitzungsende : public QObject {
 public:
  Sitzungsende(QGuiApplication& anwendung, std::function<void()> sichern, std::function<void()> beenden);
  Sitzungsende(const Sitzungsende&) = delete;
  Sitzungsende& operator=(const Sitzungsende&) = delete;

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  QGuiApplication* anwendung_;
  std::function<void()> beenden_;
};

// The end of the process through exit() past the program's own end: Qt's
// xcb plugin calls exit(1) when the connection to the X server breaks, and
// no other code of the program runs then. While an instance lives, such an
// end first calls `retten`, once, on the thread that called exit(). By then
// static objects made after the first instance are gone, and the window
// system may be: `retten` does file work only and touches no widget beyond
// reading its text. Its end, the program's own end, disarms it.
class Notausgang {
 public:
  explicit Notausgang(std::function<void()> retten);
  ~Notausgang();
  Notausgang(const Notausgang&) = delete;
  Notausgang& operator=(const Notausgang&) = delete;

 private:
  static void ausgang();

  std::function<void()> retten_;
};

}  // namespace pv

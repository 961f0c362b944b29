#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace pv {

// How far the program's end has come: the one place that every way of
// ending asks ("Ende" and the window's close button, a signal, the desktop
// session, the display gone, the error handler's quit, the rescue of an end
// the main thread does not come to). Each of them begins its try at the end
// before it writes anything and says how it went:
//  - under way, from a `Versuch` that began it: a repeated signal does not
//    cut it short, and another way of ending that comes meanwhile only ends
//    the event loops the end waits in, noted as owed (`anfragen`);
//  - through (`Versuch::gelungen`): the process ends, with its exit code;
//  - failed, a `Versuch` left without `gelungen` (a return, an exception):
//    the program goes on as if no end had been chosen, and every later end
//    begins anew. An end owed meanwhile is then the failed one's caller's
//    to run (`nachholen`), so that nothing it would have kept is lost.
// The end's timing is kept here too, and begins anew with each try:
//  - the signals' clock (`signalKam`): when the first signal asking for the
//    end came since the last try failed. The signal handler forces the end
//    by it, and the signals' watchdog takes the end over by it
//    (Beendensignale). A try that fails sets it back: to the moment of the
//    failure where an end is owed then, else to none;
//  - the deadline (`fristSetzen`), which ends the process unless the try it
//    was set for fails first.
// One instance for each run of the program, made with it. The signal
// handler and other threads ask the instance alive.
class Programmende {
 public:
  Programmende();
  ~Programmende();
  Programmende(const Programmende&) = delete;
  Programmende& operator=(const Programmende&) = delete;

  // One try at the end, for the scope of its writing.
  class Versuch {
   public:
    explicit Versuch(Programmende& ende);
    ~Versuch();
    Versuch(const Versuch&) = delete;
    Versuch& operator=(const Versuch&) = delete;
    // This try began the end: none was under way or through before.
    bool begonnen() const { return begonnen_; }
    // The end went through; the process ends with `status`.
    void gelungen(int status);

   private:
    Programmende& ende_;
    bool begonnen_;
    bool gelungen_ = false;
  };

  // An end is under way or went through.
  bool begonnen() const { return stand_.load() != kOffen; }
  // The exit code of the end that went through: 1 when values that would
  // have been lost went to no file, else 0.
  int status() const { return status_.load(); }
  // Another way of ending came while an end was under way.
  void anfragen() { angefragt_.store(true); }
  // True once after an end failed that another way of ending asked for
  // meanwhile: that end is owed now.
  bool nachholen();

  // The deadline of the try under way or through: `frist` from now the
  // process ends unless it has ended by then or that try has failed
  // meanwhile (the next try sets a deadline of its own). Before, this
  // process's lock files go (sperrdateiMerken), the program folder's given
  // a second: a file system that no longer answers keeps no process from
  // its end, and the next start takes that lock over. A try that went
  // through ends with its exit code. One still under way has not kept what
  // it was to keep: a line on standard error says which values since the
  // last save are lost (zwangsendeWerte), and the exit code is 1 where any
  // are. Without a try nothing is set.
  void fristSetzen(std::chrono::milliseconds frist);
  // The bound on the writing of an end without a box (a signal's, the
  // session's, the display gone, the rescue's): such a try sets it as its
  // deadline as it begins (`schreibfristSetzen`). None until it is fixed:
  // the program fixes it, a test of its parts ends no process.
  void schreibfristFestlegen(std::chrono::milliseconds frist) { schreibfrist_ = frist; }
  void schreibfristSetzen() {
    if (schreibfrist_.count() > 0) fristSetzen(schreibfrist_);
  }

  // Blocks for good while the end is taken over (`uebernehmen`): the thread
  // that took it ends the process, and this one must not end it first
  // (through exit(), which destroys what that thread reads). Returns at
  // once otherwise.
  void abwarten() const;

  // Whether an end is under way or through in the program running now.
  // Safe in a signal handler.
  static bool imGange();

  // The signals' clock, safe in a signal handler: a signal asking for the
  // end came at `jetzt` (milliseconds on the running clock). Returns when
  // the first one of this try came (`jetzt` where it is that one).
  static int64_t signalKam(int64_t jetzt);
  // When it came; 0 while none has come since the last try failed.
  static int64_t ersterSignal();

  // For a thread other than the main thread: takes the end over where
  // none is under way or through and the first signal came `nachSignal` or
  // more ago. The main thread then begins no end of its own; its requests
  // to end only end its event loops (`abwarten`). True when taken over: the
  // caller keeps what it can and ends the process (`uebernommenBeenden`).
  static bool uebernehmen(std::chrono::milliseconds nachSignal);
  // The end taken over went through: the process ends with `status`, its
  // lock files removed first as at the deadline.
  [[noreturn]] static void uebernommenBeenden(int status);

 private:
  enum : int { kOffen, kImGange, kDurch };
  std::atomic<int> stand_{kOffen};
  std::atomic<bool> angefragt_{false};
  std::atomic<bool> uebernommen_{false};
  std::atomic<int> status_{0};
  bool nachzuholen_ = false;
  std::chrono::milliseconds schreibfrist_{0};
};

// Where the program keeps the number of the measurement's values and the
// number of them that a file holds since the last save, for the line of an
// end that loses them (the forced end, the deadline). Read in a signal
// handler and on the deadline's thread.
void zwangsendeWerte(const int32_t* anzahl, const int32_t* gesichert);

// That line on standard error, with nothing but poll() and write(): `anfang`
// (the program's name and what happened), then which values are lost. Left
// out where standard error takes nothing for a while (a pipe no one reads).
void verloreneWerteMelden(const char* anfang);
// Whether the line would name values.
bool werteVerloren();

}  // namespace pv

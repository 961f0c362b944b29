#pragma once

#include <atomic>

namespace pv {

// How far the program's end has come: the one place that every way of
// ending asks ("Ende" and the window's close button, a signal, the desktop
// session, the display gone, the error handler's quit). Each of them begins
// its try at the end before it writes anything and says how it went:
//  - under way, from a `Versuch` that began it: a repeated signal does not
//    cut it short, and another way of ending that comes meanwhile only ends
//    the event loops the end waits in, noted as owed (`anfragen`);
//  - through (`Versuch::gelungen`): the process ends, with its exit code;
//  - failed, a `Versuch` left without `gelungen` (a return, an exception):
//    the program goes on as if no end had been chosen, and every later end
//    begins anew. An end owed meanwhile is then the failed one's caller's
//    to run (`nachholen`), so that nothing it would have kept is lost.
// One instance for each run of the program, made with it. The signal handler
// asks the instance alive (imGange).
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
  int status() const { return status_; }
  // Another way of ending came while an end was under way.
  void anfragen() { angefragt_.store(true); }
  // True once after an end failed that another way of ending asked for
  // meanwhile: that end is owed now.
  bool nachholen();

  // Whether an end is under way or through in the program running now.
  // Safe in a signal handler.
  static bool imGange();

 private:
  enum : int { kOffen, kImGange, kDurch };
  std::atomic<int> stand_{kOffen};
  std::atomic<bool> angefragt_{false};
  bool nachzuholen_ = false;
  int status_ = 0;
};

}  // namespace pv

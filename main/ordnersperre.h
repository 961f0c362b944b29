#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace pv {

class Sperrdatei;

// Several copies of the program on one program folder. Every running copy
// holds a lock file, so that a copy started on a folder that a running copy
// holds knows it before it writes anything. The first copy locks the program
// folder itself and saves there; a further copy locks a folder of its own
// below it, "Kopie 2", "Kopie 3", ..., where its intermediate and safety
// saves go, so that no copy overwrites another's. A lock left by a copy that
// is gone (a crash) is taken over, and so is one whose owner cannot be read
// once it is a few seconds old (a power loss before its bytes reached the
// disk); the log says so. A lock that this user may not read is another
// user's copy and counts as held. A lock that this copy cannot take counts
// as held too, whoever left it, and the question says what it is: one whose
// owner is gone but that this user may not remove (another user's, in a
// folder with the sticky bit), and anything at the lock's place that is no
// lock (a link, a pipe, a folder, a file far larger than any lock), which is
// never read. Locks are written as Qt's QLockFile writes them, so that
// copies built on it agree (sperrdatei.h). A further copy saves only into a
// real folder of this user's that no one else may write into; any other
// "Kopie N" (another user's folder or link, one that all may write) is
// passed over for the next number, and the question names it. That folder
// is held open from its check on: in a program folder that all may write
// without the sticky bit, another user may rename it away and put a folder
// of their own in its place, and the saves go on into the folder checked
// (gepruefterOrdner), which the copy's end removes only where it is this
// copy's own.
inline const QString kSperrdatei = QStringLiteral("Pelvaron.lock");

// A lock met that the question names, with the user who owns it, so that
// the user knows whom to ask: one that counted as held although its owner
// could not be read (one this user may not read), or the program folder's
// lock that another user's copy holds (Gehalten); a lock whose owner is
// gone but that this copy cannot remove (Verwaist: another user's, in a
// folder with the sticky bit); or something at a lock's place that is no
// lock (KeineSperre: a link, a pipe, a folder, a file far too large; what
// it is in `was`, "eine benannte Pipe (FIFO)").
struct FremdeSperre {
  enum class Art { Gehalten, Verwaist, KeineSperre };
  QString datei;
  QString benutzer;
  Art art = Art::Gehalten;
  QString was;
};

// A further copy's folder passed over: another user's (a link or a real
// folder), or one of this user's that others may write into. The user who
// owns it; empty when it is this user's.
struct FremderOrdner {
  QString ordner;
  QString benutzer;
};

class Ordnersperre {
 public:
  explicit Ordnersperre(const QString& programmordner);
  // Releases the lock; a further copy's folder that it made and that stayed
  // empty goes again.
  ~Ordnersperre();
  Ordnersperre(const Ordnersperre&) = delete;
  Ordnersperre& operator=(const Ordnersperre&) = delete;

  // This copy saves apart and asks first: another copy holds the program
  // folder or a further copy's folder, or the program folder's lock cannot
  // be taken (a stale lock this user may not remove, or no lock at all).
  bool weitereKopie() const { return weitereKopie_; }
  // Of those, one where a copy runs, or may run (one whose lock this user
  // may not read).
  bool andereLaeuft() const { return andereLaeuft_; }
  // Where this copy's intermediate and safety saves go. The program folder
  // also when it cannot be locked at all (a folder that takes no file).
  const QString& sicherungsordner() const { return sicherungsordner_; }
  // The lock file this copy holds; empty when it holds none.
  QString datei() const;
  // The first such lock met; empty when none.
  const FremdeSperre& fremdeSperre() const { return fremd_; }
  // The first further copy's folder passed over; empty when none.
  const FremderOrdner& fremderOrdner() const { return fremderOrdner_; }

 private:
  bool eigenerKopieOrdner(const QString& ordner);
  void weitereKopieSperren(const QString& programmordner);

  std::unique_ptr<Sperrdatei> sperre_;
  QString sicherungsordner_;
  bool weitereKopie_ = false;
  bool andereLaeuft_ = false;
  bool ordnerAngelegt_ = false;
  int ordnerHandle_ = -1;  // the further copy's folder, held open since its check
  FremdeSperre fremd_;
  FremderOrdner fremderOrdner_;
};

// Where the further copy's folder `ordner`, that a live Ordnersperre
// checked, is now, checked again right before each write: `ordner` while
// that name still holds the folder checked. Where another user renamed it
// away (a program folder that all may write, without the sticky bit), the
// folder held open is found by its handle and given back its name, or the
// next free "Kopie N" where another folder took that (the next start looks
// there for its saves); the other user's folder is never written into.
// Where it is gone, a path that takes no file, so that the saves fall back
// as for any folder that takes none. Any other `ordner` as it is. Safe
// from any thread.
QString gepruefterOrdner(const QString& ordner);

// The further copies' folders below `programmordner` that hold saves of
// this user's: those that are real folders of this user's that no one else
// may write into (eigenerOrdner), in the order of their numbers.
QStringList eigeneKopieOrdner(const QString& programmordner);

// The question a copy asks when another one runs on its program folder, or
// when it cannot take the program folder's lock: what going on means, where
// this copy's saves go, what the lock met is (FremdeSperre) and whose, and
// which further copy's folder was passed over and whose it is.
QString weitereKopieFrage(const QString& programmordner, const Ordnersperre& sperre);

}  // namespace pv

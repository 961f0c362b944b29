#pragma once

#include <QString>
#include <sys/types.h>

namespace pv {

// A lock file in the form Qt's QLockFile writes it (the process id, its
// program's file name, the host, the machine's and the boot's id, a line
// each), and held the way Qt holds one (the system's lock on the open
// file), so that copies built on Qt's lock and this one agree. Unlike Qt's
// lock it never reads a lock file itself: whose a lock is, is asked of
// sperrbesitzerLesen, which reads with a bound and never through a link.
// And it never prints anything: a lock that cannot be removed at the end
// (the folder became read-only, someone removed it) stays behind silently,
// and the next copy finds its owner gone.
class Sperrdatei {
 public:
  enum class Ergebnis {
    Genommen,
    Belegt,       // something bears the name already
    KeinZugriff,  // the folder takes no file (no permission, read-only)
    Fehler,       // any other failure (a full disk)
  };

  explicit Sperrdatei(const QString& datei) : datei_(datei) {}
  // Frees the lock.
  ~Sperrdatei();
  Sperrdatei(const Sperrdatei&) = delete;
  Sperrdatei& operator=(const Sperrdatei&) = delete;

  // Makes the file, never through a link nor over anything at its name,
  // and writes this process into it.
  Ergebnis nehmen();
  // Removes the file only while it is still the one this lock made.
  void freigeben();
  // The folder that holds the file has been renamed: the file's new path.
  void verlegt(const QString& datei) { datei_ = datei; }
  bool genommen() const { return fd_ >= 0; }
  const QString& datei() const { return datei_; }

 private:
  QString datei_;
  int fd_ = -1;
  dev_t geraet_ = 0;
  ino_t knoten_ = 0;
};

// Removes the lock file at `datei` left by an owner that is gone, unless a
// process holds it by the system's lock (one that is still writing its
// owner). Never through a link. The caller decides that it is stale, under
// the removal lock beside it.
bool verwaisteSperreEntfernen(const QString& datei);

}  // namespace pv

#include "sperrdatei.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSysInfo>
#include <cerrno>
#include <climits>

#include "common/dateizugriff.h"
#include "common/sperrbesitzer.h"
#include "common/textdatei.h"

namespace pv {

namespace {

// The locks Qt takes on its lock file: flock for the processes of this
// computer, fcntl for network file systems.
bool systemSperre(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
  struct flock daten {};
  daten.l_type = F_WRLCK;
  daten.l_whence = SEEK_SET;
  return ::fcntl(fd, F_SETLK, &daten) == 0;
}

QByteArray inhalt() {
  const pid_t selbst = ::getpid();
  char programm[PATH_MAX] = {};
  programmName(selbst, programm, sizeof programm);
  return QByteArray::number(selbst) + '\n' + programm + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' +
         QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

}  // namespace

Sperrdatei::~Sperrdatei() { freigeben(); }

Sperrdatei::Ergebnis Sperrdatei::nehmen() {
  if (fd_ >= 0) return Ergebnis::Genommen;
  const QByteArray name = QFile::encodeName(datei_);
  // Readable by all as Qt's, writable by this user alone.
  const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return Ergebnis::Belegt;
    return errno == EACCES || errno == EROFS || errno == EPERM ? Ergebnis::KeinZugriff : Ergebnis::Fehler;
  }
  // Without the system's lock (a file system that has none) the file alone holds.
  systemSperre(fd);
  struct stat st {};
  const QByteArray text = inhalt();
  if (!allesSchreiben(fd, text.constData(), size_t(text.size())) || ::fstat(fd, &st) != 0) {
    ::close(fd);
    ::unlink(name.constData());
    return Ergebnis::Fehler;
  }
  ::fdatasync(fd);
  fd_ = fd;
  geraet_ = st.st_dev;
  knoten_ = st.st_ino;
  return Ergebnis::Genommen;
}

void Sperrdatei::freigeben() {
  if (fd_ < 0) return;
  const QByteArray name = QFile::encodeName(datei_);
  struct stat st {};
  if (::lstat(name.constData(), &st) == 0 && st.st_dev == geraet_ && st.st_ino == knoten_) ::unlink(name.constData());
  ::close(fd_);
  fd_ = -1;
}

bool verwaisteSperreEntfernen(const QString& datei) {
  const QByteArray name = QFile::encodeName(datei);
  const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && systemSperre(fd) && ::unlink(name.constData()) == 0;
  ::close(fd);
  return ok;
}

}  // namespace pv

#include "dateizugriff.h"

#include "systemfehler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace pv {

namespace {

Dateifehler ausErrno(int fehler) noexcept {
  switch (fehler) {
    case ENOENT:
    case ENOTDIR:
      return Dateifehler::Fehlt;
    case EACCES:
    case EPERM:
    case EROFS:
      return Dateifehler::KeinRecht;
    case ELOOP:   // a link where none is followed
    case ENXIO:   // a FIFO without a reader, a socket
    case EISDIR:
    case ENODEV:
      return Dateifehler::KeineDatei;
    default:
      return Dateifehler::Lesefehler;
  }
}

ssize_t lesen(int fd, char* puffer, size_t groesse) noexcept {
  ssize_t n;
  do n = ::read(fd, puffer, groesse);
  while (n < 0 && errno == EINTR);
  return n;
}

}  // namespace

int dateiOeffnen(const char* pfad, int flags, Herkunft herkunft, Dateifehler& fehler, struct stat* aus) noexcept {
  int zusatz = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (herkunft == Herkunft::Fremde) zusatz |= O_NOFOLLOW;
  if (herkunft == Herkunft::Eigene) {
    // Decided before the file is opened: what becomes a link meanwhile is
    // not followed.
    struct stat l {};
    if (::lstat(pfad, &l) == 0 && S_ISLNK(l.st_mode)) {
      if (l.st_uid != ::geteuid()) {
        fehler = Dateifehler::Fremd;
        return -1;
      }
    } else {
      zusatz |= O_NOFOLLOW;
    }
  }
  const int fd = ::open(pfad, flags | zusatz, 0666);
  if (fd < 0) {
    fehler = ausErrno(errno);
    return -1;
  }
  struct stat st {};
  fehler = ::fstat(fd, &st) != 0           ? Dateifehler::Lesefehler
           : !S_ISREG(st.st_mode)          ? Dateifehler::KeineDatei
           : herkunft == Herkunft::Eigene && st.st_uid != ::geteuid() ? Dateifehler::Fremd
                                           : Dateifehler::Keiner;
  if (fehler != Dateifehler::Keiner) {
    ::close(fd);
    return -1;
  }
  if (aus) *aus = st;
  return fd;
}

ssize_t dateiLesen(const char* pfad, char* puffer, size_t grenze, Herkunft herkunft, Dateifehler& fehler) noexcept {
  const int fd = dateiOeffnen(pfad, O_RDONLY, herkunft, fehler);
  if (fd < 0) return -1;
  size_t gelesen = 0;
  ssize_t n = 1;
  while (gelesen < grenze && (n = lesen(fd, puffer + gelesen, grenze - gelesen)) > 0) gelesen += size_t(n);
  char weiter;
  if (n >= 0 && gelesen == grenze && lesen(fd, &weiter, 1) > 0) fehler = Dateifehler::ZuGross;
  ::close(fd);
  if (n < 0) {
    fehler = Dateifehler::Lesefehler;
    return -1;
  }
  return ssize_t(gelesen);
}

bool dateiLesen(const QString& pfad, QByteArray& inhalt, qint64 grenze, Herkunft herkunft, Dateifehler* fehler) {
  Dateifehler f = Dateifehler::Keiner;
  struct stat st {};
  inhalt.clear();
  const int fd = dateiOeffnen(QFile::encodeName(pfad).constData(), O_RDONLY, herkunft, f, &st);
  // The size a regular file tells bounds the first piece; the system's own
  // files (/proc) tell none, and a file may grow while it is read.
  QByteArray b;
  qint64 gelesen = 0;
  if (fd >= 0 && st.st_size > grenze) f = Dateifehler::ZuGross;
  if (fd >= 0 && f == Dateifehler::Keiner) {
    b.resize(qMin<qint64>(st.st_size, grenze) + 1);
    for (;;) {
      if (gelesen == b.size()) {
        if (gelesen > grenze) {
          f = Dateifehler::ZuGross;
          break;
        }
        b.resize(qMin(gelesen * 2, grenze + 1));
      }
      const ssize_t n = lesen(fd, b.data() + gelesen, size_t(b.size() - gelesen));
      if (n < 0) f = Dateifehler::Lesefehler;
      if (n <= 0) break;
      gelesen += n;
    }
  }
  if (fd >= 0) ::close(fd);
  if (fehler) *fehler = f;
  if (f != Dateifehler::Keiner) return false;
  b.truncate(gelesen);
  inhalt = b;
  return true;
}

bool allesSchreiben(int fd, const char* daten, size_t laenge) noexcept {
  for (size_t geschrieben = 0; geschrieben < laenge;) {
    const ssize_t n = ::write(fd, daten + geschrieben, laenge - geschrieben);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    geschrieben += size_t(n);
  }
  return true;
}

Dateifehler anhaengen(const QString& pfad, const QByteArray& inhalt, Herkunft herkunft) {
  const QByteArray name = QFile::encodeName(pfad);
  Dateifehler fehler = Dateifehler::Keiner;
  struct stat st {};
  int fd = dateiOeffnen(name.constData(), O_WRONLY | O_APPEND, herkunft, fehler, &st);
  const bool neu = fd < 0 && fehler == Dateifehler::Fehlt;
  // Made here, so that a failed append removes no file of another writer's.
  if (neu) fd = dateiOeffnen(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL, herkunft, fehler, &st);
  if (fd < 0) return fehler;
  if (allesSchreiben(fd, inhalt.constData(), size_t(inhalt.size()))) {
    ::close(fd);
    return Dateifehler::Keiner;
  }
  // A partly appended tail is cut off again: the file stays as it was.
  [[maybe_unused]] const bool zurueck = neu ? ::unlink(name.constData()) == 0 : ::ftruncate(fd, st.st_size) == 0;
  ::close(fd);
  return Dateifehler::Lesefehler;
}

QString dateifehlerText(Dateifehler fehler) {
  switch (fehler) {
    case Dateifehler::Keiner: return {};
    case Dateifehler::Fehlt: return systemfehlerText(ENOENT);
    case Dateifehler::KeinRecht: return systemfehlerText(EACCES);
    case Dateifehler::KeineDatei: return QStringLiteral("keine gewöhnliche Datei");
    case Dateifehler::Fremd: return QStringLiteral("gehört einem anderen Benutzer");
    case Dateifehler::ZuGross: return QStringLiteral("zu groß");
    case Dateifehler::Lesefehler: break;
  }
  return systemfehlerText(EIO);
}

QString eigenerDateiname(const QString& pfad) {
  const QFileInfo info(pfad);
  const QString endung = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
  const QString ausweich =
      info.dir().filePath(QStringLiteral("%1-%2%3").arg(info.completeBaseName()).arg(::geteuid()).arg(endung));
  struct stat st {};
  if (::lstat(QFile::encodeName(ausweich).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
    return ausweich;
  if (::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && st.st_uid != ::geteuid()) return ausweich;
  return pfad;
}

}  // namespace pv

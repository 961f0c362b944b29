#include "dateizugriff.h"

#include "systemfehler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstring>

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

// Follows the user's own links from `pfad` to the name they end at, into
// `ziel`, as the system follows them: a relative target counts from the
// folder its link lies in. False with `fehler` set at another user's link
// (Fremd), at a loop or a way too long for `ziel` (KeineDatei), or where a
// link cannot be read. System calls alone, no allocation.
bool eigeneVerweiseFolgen(const char* pfad, char (&ziel)[PATH_MAX], Dateifehler& fehler) noexcept {
  const size_t laenge = std::strlen(pfad);
  if (laenge >= sizeof ziel) {
    fehler = Dateifehler::KeineDatei;
    return false;
  }
  std::memcpy(ziel, pfad, laenge + 1);
  for (int tiefe = 0; tiefe < 40; ++tiefe) {
    struct stat l {};
    if (::lstat(ziel, &l) != 0 || !S_ISLNK(l.st_mode)) return true;
    if (l.st_uid != ::geteuid()) {
      fehler = Dateifehler::Fremd;
      return false;
    }
    char inhalt[PATH_MAX];
    const ssize_t n = ::readlink(ziel, inhalt, sizeof inhalt);
    if (n <= 0 || n == ssize_t(sizeof inhalt)) break;
    const char* schnitt = std::strrchr(ziel, '/');
    const size_t ordner = inhalt[0] == '/' || !schnitt ? 0 : size_t(schnitt - ziel) + 1;
    if (ordner + size_t(n) >= sizeof ziel) break;
    std::memcpy(ziel + ordner, inhalt, size_t(n));
    ziel[ordner + size_t(n)] = '\0';
  }
  fehler = Dateifehler::KeineDatei;  // a loop of links, or one that cannot be read
  return false;
}

}  // namespace

int dateiOeffnen(const char* pfad, int flags, Herkunft herkunft, Dateifehler& fehler, struct stat* aus) noexcept {
  int zusatz = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  // The user's own file is reached through the user's own links alone, each
  // looked at before the file is opened: the name they end at is opened
  // without following a link, so that none set meanwhile is followed.
  char ziel[PATH_MAX];
  if (herkunft == Herkunft::Eigene) {
    if (!eigeneVerweiseFolgen(pfad, ziel, fehler)) return -1;
    pfad = ziel;
  }
  if (herkunft != Herkunft::Benannt) zusatz |= O_NOFOLLOW;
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

namespace {

// Puts the file at `name` that the append wrote to through `fd` back as it
// was (`vorher`): cut to its old size, or, made by the append, removed
// where it bears the name itself and emptied where a link of the user's
// leads to it.
void zuruecknehmen(const char* name, int fd, const struct stat& vorher, bool neu) noexcept {
  struct stat l {};
  if (neu && ::lstat(name, &l) == 0 && l.st_dev == vorher.st_dev && l.st_ino == vorher.st_ino &&
      ::unlink(name) == 0)
    return;
  [[maybe_unused]] const bool gekuerzt = ::ftruncate(fd, neu ? 0 : vorher.st_size) == 0;
}

}  // namespace

Dateifehler anhaengen(const QString& pfad, const QByteArray& inhalt, Herkunft herkunft, int* grund) {
  const QByteArray name = QFile::encodeName(pfad);
  Dateifehler fehler = Dateifehler::Keiner;
  struct stat st {};
  if (grund) *grund = 0;
  int fd = dateiOeffnen(name.constData(), O_WRONLY | O_APPEND, herkunft, fehler, &st);
  const bool neu = fd < 0 && fehler == Dateifehler::Fehlt;
  // Made here, so that a failed append removes no file of another writer's.
  if (neu) fd = dateiOeffnen(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL, herkunft, fehler, &st);
  if (fd < 0) return fehler;
  errno = 0;
  int nummer = allesSchreiben(fd, inhalt.constData(), size_t(inhalt.size())) ? 0 : errno != 0 ? errno : EIO;
  // A partly appended tail is cut off again: the file stays as it was.
  if (nummer != 0) zuruecknehmen(name.constData(), fd, st, neu);
  if (::close(fd) != 0 && errno != EINTR && nummer == 0) {
    // A write that the file system refused only now (a network file system,
    // a quota): the file is opened again to take the tail back off.
    nummer = errno;
    struct stat jetzt {};
    Dateifehler f = Dateifehler::Keiner;
    const int wieder = dateiOeffnen(name.constData(), O_WRONLY, herkunft, f, &jetzt);
    if (wieder >= 0 && jetzt.st_dev == st.st_dev && jetzt.st_ino == st.st_ino)
      zuruecknehmen(name.constData(), wieder, st, neu);
    if (wieder >= 0) ::close(wieder);
  }
  if (nummer == 0) return Dateifehler::Keiner;
  if (grund) *grund = nummer;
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

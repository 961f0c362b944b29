#include "dateizugriff.h"

#include "fehlerbehandlung.h"
#include "laufzeitfehler.h"
#include "sperrbesitzer.h"
#include "systemfehler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

namespace pv {

namespace {

Dateisystemaufrufe aufrufe;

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

const Dateisystemaufrufe& dateisystemaufrufe() noexcept { return aufrufe; }

Dateisystemaufrufersatz::Dateisystemaufrufersatz(const Dateisystemaufrufe& neu)
    : vorher_(std::exchange(aufrufe, neu)) {}

Dateisystemaufrufersatz::~Dateisystemaufrufersatz() { aufrufe = vorher_; }

Verweisende verweiseFolgen(const char* pfad, char (&ziel)[PATH_MAX], bool nurEigene) noexcept {
  const size_t laenge = std::strlen(pfad);
  if (laenge >= sizeof ziel) return Verweisende::Unlesbar;
  std::memcpy(ziel, pfad, laenge + 1);
  for (int tiefe = 0; tiefe < 40; ++tiefe) {
    struct stat l {};
    if (::lstat(ziel, &l) != 0 || !S_ISLNK(l.st_mode)) return Verweisende::Ziel;
    if (nurEigene && l.st_uid != ::geteuid()) return Verweisende::Fremd;
    char inhalt[PATH_MAX];
    const ssize_t n = ::readlink(ziel, inhalt, sizeof inhalt);
    if (n <= 0 || n == ssize_t(sizeof inhalt)) break;
    // Put in the link's place, the target is met by the system as it
    // would be from the link's own folder.
    const char* schnitt = std::strrchr(ziel, '/');
    const size_t ordner = inhalt[0] == '/' || !schnitt ? 0 : size_t(schnitt - ziel) + 1;
    if (ordner + size_t(n) >= sizeof ziel) break;
    std::memcpy(ziel + ordner, inhalt, size_t(n));
    ziel[ordner + size_t(n)] = '\0';
  }
  return Verweisende::Unlesbar;
}

int dateiOeffnen(const char* pfad, int flags, Herkunft herkunft, Dateifehler& fehler, struct stat* aus,
                 int* nummer) noexcept {
  int zusatz = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (nummer) *nummer = 0;
  // The user's own file is reached through the user's own links alone, each
  // looked at before the file is opened: the name they end at is opened
  // without following a link, so that none set meanwhile is followed.
  char ziel[PATH_MAX];
  if (herkunft == Herkunft::Eigene) {
    const Verweisende ende = verweiseFolgen(pfad, ziel, true);
    if (ende != Verweisende::Ziel) {
      fehler = ende == Verweisende::Fremd ? Dateifehler::Fremd : Dateifehler::KeineDatei;
      return -1;
    }
    pfad = ziel;
  }
  if (herkunft != Herkunft::Benannt) zusatz |= O_NOFOLLOW;
  const int fd = ::open(pfad, flags | zusatz, 0666);
  if (fd < 0) {
    fehler = ausErrno(errno);
    if (nummer) *nummer = errno;
    return -1;
  }
  struct stat st {};
  const bool gelesen = ::fstat(fd, &st) == 0;
  if (!gelesen && nummer) *nummer = errno;
  fehler = !gelesen                        ? Dateifehler::Lesefehler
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

ssize_t dateiLesen(const char* pfad, char* puffer, size_t grenze, Herkunft herkunft, Dateifehler& fehler,
                   int* nummer) noexcept {
  const int fd = dateiOeffnen(pfad, O_RDONLY, herkunft, fehler, nullptr, nummer);
  if (fd < 0) return -1;
  size_t gelesen = 0;
  ssize_t n = 1;
  while (gelesen < grenze && (n = lesen(fd, puffer + gelesen, grenze - gelesen)) > 0) gelesen += size_t(n);
  const int lesefehler = n < 0 ? errno : 0;
  char weiter;
  if (n >= 0 && gelesen == grenze && lesen(fd, &weiter, 1) > 0) fehler = Dateifehler::ZuGross;
  ::close(fd);
  if (n < 0) {
    fehler = Dateifehler::Lesefehler;
    if (nummer) *nummer = lesefehler;
    return -1;
  }
  return ssize_t(gelesen);
}

bool dateiLesen(const QString& pfad, QByteArray& inhalt, qint64 grenze, Herkunft herkunft, Dateifehler* fehler,
                int* nummer) {
  Dateifehler f = Dateifehler::Keiner;
  int n = 0;
  struct stat st {};
  inhalt.clear();
  const int fd = dateiOeffnen(QFile::encodeName(pfad).constData(), O_RDONLY, herkunft, f, &st, &n);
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
      const ssize_t stueck = lesen(fd, b.data() + gelesen, size_t(b.size() - gelesen));
      if (stueck < 0) {
        f = Dateifehler::Lesefehler;
        n = errno;
      }
      if (stueck <= 0) break;
      gelesen += stueck;
    }
  }
  if (fd >= 0) ::close(fd);
  if (fehler) *fehler = f;
  if (nummer) *nummer = f == Dateifehler::Keiner ? 0 : n;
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

// Holds the whole file against the appends of other copies, which hold it
// likewise, until `fd` is closed: what one copy takes back is then its own
// alone. A copy stopped while it holds the file holds this one up for a
// second at most; the append then goes on unheld, and takes back only what
// still ends the file.
void fuerDasAnhaengenHalten(int fd) noexcept {
  struct flock sperre {};
  sperre.l_type = F_WRLCK;
  sperre.l_whence = SEEK_SET;
  for (int versuch = 0; versuch < 100; ++versuch) {
    if (::fcntl(fd, F_OFD_SETLK, &sperre) == 0 || (errno != EAGAIN && errno != EACCES)) return;
    ::usleep(10000);
  }
}

// The file at `name` opened for an append, held as above, with its status
// at the open in `st`; `neu` where this append made it. A file that another
// copy's failed append removed while this one waited for it is opened anew.
int zumAnhaengenOeffnen(const char* name, Herkunft herkunft, Dateifehler& fehler, struct stat& st, bool& neu,
                        int& nummer) {
  for (int versuch = 0; versuch < 3; ++versuch) {
    int fd = dateiOeffnen(name, O_WRONLY | O_APPEND, herkunft, fehler, &st, &nummer);
    neu = fd < 0 && fehler == Dateifehler::Fehlt;
    // Made here, so that a failed append removes no file of another writer's.
    if (neu) fd = dateiOeffnen(name, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, herkunft, fehler, &st, &nummer);
    if (fd < 0) {
      if (fehler == Dateifehler::Lesefehler && nummer == EEXIST) continue;  // made meanwhile
      return -1;
    }
    fuerDasAnhaengenHalten(fd);
    struct stat jetzt {};
    if (::fstat(fd, &jetzt) != 0 || jetzt.st_nlink > 0) return fd;
    ::close(fd);
  }
  fehler = Dateifehler::Lesefehler;  // made and removed again, over and over
  nummer = EIO;
  return -1;
}

// This append's bytes: from `anfang` up to `ende`.
struct Angehaengt {
  off_t anfang = 0, ende = 0;
};

// Takes back what this append wrote through `fd` to the file at `name`,
// where its bytes still end the file: cuts them off, or removes the file
// this append made (`neu`) where it holds nothing else and still bears the
// name. Where another copy's bytes follow, both stay.
void zuruecknehmen(const char* name, int fd, const struct stat& vorher, bool neu, Angehaengt a) noexcept {
  struct stat jetzt {}, l {};
  if (::fstat(fd, &jetzt) != 0 || jetzt.st_size != a.ende) return;
  if (neu && a.anfang == 0 && ::lstat(name, &l) == 0 && l.st_dev == vorher.st_dev && l.st_ino == vorher.st_ino &&
      ::unlink(name) == 0)
    return;
  [[maybe_unused]] const bool gekuerzt = ::ftruncate(fd, a.anfang) == 0;
}

// Writes all of `inhalt` to the end of the file; 0, or the error. `a`
// receives where this append's bytes lie, also those of a part written.
int ansEndeSchreiben(int fd, const QByteArray& inhalt, Angehaengt& a) noexcept {
  size_t geschrieben = 0;
  int nummer = 0;
  while (geschrieben < size_t(inhalt.size())) {
    errno = 0;
    const void* rest = inhalt.constData() + geschrieben;
    const size_t laenge = size_t(inhalt.size()) - geschrieben;
    const ssize_t n = aufrufe.schreiben ? aufrufe.schreiben(fd, rest, laenge) : ::write(fd, rest, laenge);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      nummer = errno != 0 ? errno : EIO;
      break;
    }
    geschrieben += size_t(n);
  }
  // Each write put its bytes at the end as it was then, and nothing came
  // between them while the file was held.
  a.ende = geschrieben > 0 ? ::lseek(fd, 0, SEEK_CUR) : 0;
  a.anfang = a.ende - off_t(geschrieben);
  return nummer;
}

}  // namespace

Dateifehler anhaengen(const QString& pfad, const QByteArray& inhalt, Herkunft herkunft, int* grund) {
  const QByteArray name = QFile::encodeName(pfad);
  Dateifehler fehler = Dateifehler::Keiner;
  struct stat st {};
  bool neu = false;
  int nummer = 0;
  if (grund) *grund = 0;
  const int fd = zumAnhaengenOeffnen(name.constData(), herkunft, fehler, st, neu, nummer);
  if (fd < 0) {
    if (grund) *grund = nummer;
    return fehler;
  }
  Angehaengt a;
  nummer = ansEndeSchreiben(fd, inhalt, a);
  // A part written is taken back: the file stays as it was.
  if (nummer != 0 && (a.ende > 0 || neu)) zuruecknehmen(name.constData(), fd, st, neu, a);
  errno = 0;
  if ((aufrufe.schliessen ? aufrufe.schliessen(fd) : ::close(fd)) != 0 && errno != EINTR && nummer == 0) {
    // A write that the file system refused only now (a network file system,
    // a quota): the file is opened again to take this append back.
    nummer = errno != 0 ? errno : EIO;
    struct stat jetzt {};
    Dateifehler f = Dateifehler::Keiner;
    const int wieder = dateiOeffnen(name.constData(), O_WRONLY, herkunft, f, &jetzt);
    if (wieder >= 0 && jetzt.st_dev == st.st_dev && jetzt.st_ino == st.st_ino) {
      fuerDasAnhaengenHalten(wieder);
      zuruecknehmen(name.constData(), wieder, st, neu, a);
    }
    if (wieder >= 0) ::close(wieder);
  }
  if (nummer == 0) return Dateifehler::Keiner;
  if (grund) *grund = nummer;
  return Dateifehler::Lesefehler;
}

QString dateifehlerText(Dateifehler fehler, int nummer) {
  switch (fehler) {
    case Dateifehler::Keiner: return {};
    case Dateifehler::Fehlt: return systemfehlerText(nummer != 0 ? nummer : ENOENT);
    case Dateifehler::KeinRecht: return systemfehlerText(nummer != 0 ? nummer : EACCES);
    case Dateifehler::KeineDatei: return QStringLiteral("keine gewöhnliche Datei");
    case Dateifehler::Fremd: return QStringLiteral("gehört einem anderen Benutzer");
    case Dateifehler::ZuGross: return QStringLiteral("zu groß");
    case Dateifehler::Lesefehler: break;
  }
  return systemfehlerText(nummer != 0 ? nummer : EIO);
}

QString dateiart(mode_t modus) {
  if (S_ISREG(modus)) return QStringLiteral("eine Datei");
  if (S_ISDIR(modus)) return QStringLiteral("ein Ordner");
  if (S_ISFIFO(modus)) return QStringLiteral("eine benannte Pipe (FIFO)");
  if (S_ISSOCK(modus)) return QStringLiteral("ein Socket");
  if (S_ISBLK(modus)) return QStringLiteral("ein Laufwerk");
  if (S_ISCHR(modus)) return QStringLiteral("ein Gerät");
  if (S_ISLNK(modus)) return QStringLiteral("eine symbolische Verknüpfung");
  return QStringLiteral("etwas anderes");
}

namespace {

// The further names tried after the user's own one: more than other users
// leave by chance.
constexpr int kWeitereNamen = 20;

// The `nummer`th name of the file of first choice `pfad`: itself, then
// "Name-<uid>.ext", "Name-<uid>-2.ext", ...; a hidden file's dot begins
// its name (".mitgeliefert-<uid>").
QString kandidat(const QFileInfo& pfad, int nummer) {
  if (nummer == 0) return pfad.filePath();
  const bool ohneStamm = pfad.completeBaseName().isEmpty();
  const QString stamm = ohneStamm ? pfad.fileName() : pfad.completeBaseName();
  const QString endung = ohneStamm || pfad.suffix().isEmpty() ? QString() : u'.' + pfad.suffix();
  const QString zusatz = nummer == 1 ? QStringLiteral("-%1").arg(::geteuid())
                                     : QStringLiteral("-%1-%2").arg(::geteuid()).arg(nummer);
  return pfad.dir().filePath(stamm + zusatz + endung);
}

bool eintrag(const QString& pfad, struct stat& st) { return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0; }

}  // namespace

Eigenname eigenerName(const QString& pfad) {
  const QFileInfo info(pfad);
  const uid_t ich = ::geteuid();
  struct stat st {};
  // A file of the user's own under a further name was made there because
  // the names before it were taken: it is read and written there on.
  int gewaehlt = -1;
  for (int n = 1; n <= kWeitereNamen && gewaehlt < 0; ++n)
    if (eintrag(kandidat(info, n), st) && S_ISREG(st.st_mode) && st.st_uid == ich) gewaehlt = n;
  Eigenname name;
  for (int n = 0; n <= kWeitereNamen && (gewaehlt < 0 || n < gewaehlt); ++n) {
    const QString k = kandidat(info, n);
    if (eintrag(k, st) && st.st_uid != ich)
      name.uebergangen << Belegt{k, n, st};
    else if (gewaehlt < 0)
      gewaehlt = n;
  }
  name.frei = gewaehlt >= 0;
  name.pfad = kandidat(info, name.frei ? gewaehlt : 1);
  return name;
}

bool istEigenerName(const QString& name, const QString& ersteWahl) {
  const QFileInfo erste(ersteWahl);
  for (int n = 0; n <= kWeitereNamen; ++n)
    if (name.compare(QFileInfo(kandidat(erste, n)).fileName(), Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString uebergangenText(const Eigenname& name) {
  QStringList teile;
  for (const Belegt& b : name.uebergangen)
    teile << QStringLiteral("%1 %2%3 des Benutzers %4")
                 .arg(QFileInfo(b.pfad).fileName(), teile.isEmpty() ? QStringLiteral("ist ") : QString(),
                      dateiart(b.st.st_mode), benutzerName(b.st.st_uid));
  return teile.join(QStringLiteral(", "));
}

QString eigenerDateiname(const QString& pfad) {
  const Eigenname name = eigenerName(pfad);
  const bool eigenerTeilsBelegt =
      std::any_of(name.uebergangen.begin(), name.uebergangen.end(), [](const Belegt& b) { return b.nummer > 0; });
  struct stat st {};
  if (!eigenerTeilsBelegt || (name.frei && eintrag(name.pfad, st))) return name.pfad;
  // Said once a run, and not again from the error log's own name.
  static QMutex schutz;
  static QSet<QString> gesagt;
  thread_local bool imLog = false;
  {
    const QMutexLocker halten(&schutz);
    if (imLog || gesagt.contains(name.pfad)) return name.pfad;
    gesagt.insert(name.pfad);
  }
  const QString folge = name.frei ? QStringLiteral("Pelvaron legt seine Datei stattdessen als %1 an.")
                                        .arg(QDir::toNativeSeparators(name.pfad))
                                  : QStringLiteral("Pelvaron findet daneben keinen freien Namen für seine Datei.");
  imLog = true;
  Tolvek::FehlerProtokollieren(QStringLiteral("Dateiname"), Laufzeitfehler::kPfadZugriff,
                               uebergangenText(name) + QStringLiteral("; ") + folge);
  imLog = false;
  return name.pfad;
}

}  // namespace pv

#include "textdatei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "cp1252.h"
#include "fehlerbehandlung.h"
#include "laufzeitfehler.h"
#include "sperrbesitzer.h"
#include "systemfehler.h"

namespace pv {

bool textdateiLesen(const QString& pfad, QString& text, qint64 grenze, Herkunft herkunft, Dateifehler* fehler,
                    int* nummer) {
  QByteArray bytes;
  if (!dateiLesen(pfad, bytes, grenze, herkunft, fehler, nummer)) return false;
  text = vonCp1252(bytes);
  return true;
}

namespace {

const Dateisystemaufrufe& aufrufe = dateisystemaufrufe();

// Said in the error log and on standard error: the log itself may be what
// cannot be written.
void dateihinweis(int nummer, const QString& text) {
  thread_local bool imLog = false;
  std::fprintf(stderr, "Pelvaron: %s\n", text.toLocal8Bit().constData());
  if (imLog) return;
  imLog = true;
  Tolvek::FehlerProtokollieren(QStringLiteral("Datei speichern"), nummer, text);
  imLog = false;
}

// The folder a file's new name goes into, held open from before the name
// changes until it is on disk: a rename is only kept across a power loss
// once the folder itself is synced. A folder that this user may write but
// not read cannot be opened; the file is saved all the same, silently. One
// that cannot be opened for another reason (no descriptor left) is told as
// a failed sync.
class Ordnereintrag {
 public:
  explicit Ordnereintrag(const QString& ordner) {
    const QByteArray pfad = QFile::encodeName(ordner);
    fd_ = aufrufe.ordnerOeffnen ? aufrufe.ordnerOeffnen(pfad.constData())
                                : ::open(pfad.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fehler_ = fd_ < 0 ? errno : 0;
  }
  ~Ordnereintrag() {
    if (fd_ >= 0) ::close(fd_);
  }
  Ordnereintrag(const Ordnereintrag&) = delete;
  Ordnereintrag& operator=(const Ordnereintrag&) = delete;

  // After `datei` took its new name. File systems without a folder sync
  // (shared folders of a virtual machine) refuse it, and keep the name.
  void sichern(const QString& datei) const {
    if (fd_ < 0 && fehler_ == EACCES) return;
    if (fd_ >= 0 && ((aufrufe.ordnerSync ? aufrufe.ordnerSync(fd_) : ::fsync(fd_)) == 0 || errno == EINVAL ||
                     errno == ENOTSUP))
      return;
    dateihinweis(Laufzeitfehler::kGeraetEA,
                 QStringLiteral("Die Datei %1 wurde gespeichert, ihr Ordner konnte aber nicht auf den Datenträger "
                                "geschrieben werden; nach einem Stromausfall kann die neue Datei fehlen.")
                     .arg(QDir::toNativeSeparators(datei)));
  }

 private:
  int fd_ = -1;
  int fehler_ = 0;
};

void fremderVerweisMelden(const QString& pfad) {
  dateihinweis(Laufzeitfehler::kPfadZugriff,
               QStringLiteral("Die Datei %1 ist ein Verweis eines anderen Benutzers; ihm wird nicht gefolgt, "
                              "die Datei wurde nicht geschrieben.")
                   .arg(QDir::toNativeSeparators(pfad)));
}

// Another user's entry at the name of a file of the program's own: named,
// with its kind and owner.
void fremdenEintragMelden(const QString& pfad, const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return fremderVerweisMelden(pfad);
  dateihinweis(Laufzeitfehler::kPfadZugriff,
               QStringLiteral("An der Stelle der Datei %1 liegt %2 des Benutzers %3; Pelvaron ersetzt nichts "
                              "eines anderen Benutzers, die Datei wurde nicht geschrieben.")
                   .arg(QDir::toNativeSeparators(pfad), dateiart(st.st_mode), benutzerName(st.st_uid)));
}

// The permissions a replacement keeps: those of the file at `pfad` where
// this user owns it, with the user's own reading and writing, so that what
// is saved can be read again. Nothing otherwise: the new file gets a new
// file's.
std::optional<mode_t> eigenerModus(const QByteArray& pfad) {
  struct stat st {};
  if (::lstat(pfad.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return std::nullopt;
  return (st.st_mode & 07777) | S_IRUSR | S_IWUSR;
}

// An existing file that this user may not write is not replaced through a
// link, as an editor would not overwrite it either: 0, or the system's
// reason (EACCES, EROFS).
int ersetzbar(const QString& ziel) {
  const QByteArray name = QFile::encodeName(ziel);
  return ::access(name.constData(), F_OK) != 0 || ::access(name.constData(), W_OK) == 0 ? 0 : errno;
}

// Writes `inhalt` into the new file `name`, made here, up to the disk; on
// failure the file is removed. 0, or the error (EEXIST: the name is taken).
int exklusivSchreiben(const QByteArray& name, const QByteArray& inhalt, std::optional<mode_t> modus) {
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  const bool ok = (!modus || ::fchmod(fd, *modus) == 0) && allesSchreiben(fd, inhalt.constData(), size_t(inhalt.size())) &&
                  ::fsync(fd) == 0;
  int fehler = ok ? 0 : errno;
  const bool zu = (aufrufe.schliessen ? aufrufe.schliessen(fd) : ::close(fd)) == 0;
  if (zu && ok) return 0;
  if (ok) fehler = errno;  // the close reports a write the disk refused late
  ::unlink(name.constData());
  // Never EEXIST, which tells of a name taken: a write that wrote nothing
  // leaves errno as it was.
  return fehler == 0 || fehler == EEXIST ? EIO : fehler;
}

// A new hidden file beside `ziel` that holds `inhalt` on disk, with the
// permissions `modus` when given; its path, empty on failure (nothing is
// left behind then, and `fehler`, where given, holds the error).
QByteArray nebendateiSchreiben(const QString& ziel, const QByteArray& inhalt, std::optional<mode_t> modus,
                               int* fehler = nullptr) {
  const QFileInfo info(ziel);
  const QByteArray stamm = QFile::encodeName(QDir(info.absolutePath()).filePath(u'.' + info.fileName())) + '.';
  int grund = EEXIST;
  for (int versuch = 0; versuch < 100 && grund == EEXIST; ++versuch) {
    const QByteArray name = stamm + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    grund = exklusivSchreiben(name, inhalt, modus);
    if (grund == 0) return name;
  }
  if (fehler) *fehler = grund;
  return {};
}

// Replaces whatever bears the name (a file, a link) by the new file,
// without following a link.
bool anDieStelleSetzen(const QString& pfad, const QByteArray& inhalt, int* fehler) {
  const Ordnereintrag ordner(QFileInfo(pfad).absolutePath());
  const QByteArray ziel = QFile::encodeName(pfad);
  const QByteArray neu = nebendateiSchreiben(pfad, inhalt, eigenerModus(ziel), fehler);
  if (neu.isEmpty()) return false;
  if (std::rename(neu.constData(), ziel.constData()) != 0) {
    if (fehler) *fehler = errno;
    ::unlink(neu.constData());
    return false;
  }
  ordner.sichern(pfad);
  return true;
}

// How a new name is put on a complete file without replacing another.
enum class Benennung { Umbenennen, Verknuepfen, Anlegen };

// Gives the file `neu` the name `ziel`; 0, or the error (EEXIST: taken).
// A way the file system lacks moves `weg` on to the next one.
int benennen(Benennung& weg, const QByteArray& neu, const QByteArray& ziel, const QByteArray& inhalt) {
  if (weg == Benennung::Umbenennen) {
    if ((aufrufe.umbenennenOhneErsetzen
             ? aufrufe.umbenennenOhneErsetzen(neu.constData(), ziel.constData())
             : ::renameat2(AT_FDCWD, neu.constData(), AT_FDCWD, ziel.constData(), RENAME_NOREPLACE)) == 0)
      return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    weg = Benennung::Verknuepfen;
  }
  if (weg == Benennung::Verknuepfen) {
    if ((aufrufe.verknuepfen ? aufrufe.verknuepfen(neu.constData(), ziel.constData())
                             : ::link(neu.constData(), ziel.constData())) == 0) {
      ::unlink(neu.constData());
      return 0;
    }
    if (errno != EPERM && errno != ENOSYS && errno != ENOTSUP) return errno;
    // The last way writes the contents again, under the name itself; the
    // file beside it would only take room.
    ::unlink(neu.constData());
    weg = Benennung::Anlegen;
  }
  return exklusivSchreiben(ziel, inhalt, std::nullopt);
}

}  // namespace

bool fremderVerweis(const QString& pfad) {
  struct stat st {};
  return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISLNK(st.st_mode) && st.st_uid != ::geteuid();
}

bool eigenerOrdner(const QString& pfad) {
  struct stat st {};
  return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString echterPfad(const QString& pfad) {
  char echt[PATH_MAX];
  if (!pfad.isEmpty() && ::realpath(QFile::encodeName(pfad).constData(), echt)) return QFile::decodeName(echt);
  return QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
}

QString verweisZiel(const QString& pfad, Verweise verweise) {
  char ziel[PATH_MAX];
  const QByteArray name = QFile::encodeName(pfad);
  if (verweiseFolgen(name.constData(), ziel, verweise == Verweise::NurEigene) == Verweisende::Unlesbar) return pfad;
  if (name == ziel) return pfad;
  // Qt takes "a/.." out as written, where the system goes through the link
  // "a" first: the folder is given as the system reaches it, where it is.
  char* schnitt = std::strrchr(ziel, '/');
  if (!schnitt) return QFile::decodeName(ziel);
  const QByteArray datei(schnitt + 1);
  *schnitt = '\0';
  char echt[PATH_MAX];
  if (!::realpath(schnitt == ziel ? "/" : ziel, echt)) return QFile::decodeName(QByteArray(ziel) + '/' + datei);
  return QDir(QFile::decodeName(echt)).filePath(QFile::decodeName(datei));
}

namespace {

// Puts the new file at `ziel`, where nothing of another user's bears the
// name: over the user's own entry, or under the free name, replacing
// nothing that another user put there meanwhile.
bool eigeneErsetzen(const QString& ziel, const QByteArray& inhalt, int* fehler) {
  const Ordnereintrag ordner(QFileInfo(ziel).absolutePath());
  const QByteArray name = QFile::encodeName(ziel);
  Benennung weg = Benennung::Umbenennen;
  QByteArray neu;
  int grund = EEXIST;
  for (int versuch = 0; versuch < 3 && grund == EEXIST; ++versuch) {
    struct stat st {};
    const bool da = ::lstat(name.constData(), &st) == 0;
    if (da && st.st_uid != ::geteuid()) {
      fremdenEintragMelden(ziel, st);
      grund = EPERM;
      break;
    }
    // The last way of naming writes the file under the name itself.
    if (neu.isEmpty() && (da || weg != Benennung::Anlegen)) {
      neu = nebendateiSchreiben(ziel, inhalt, eigenerModus(name), &grund);
      if (neu.isEmpty()) break;
    }
    grund = da ? (std::rename(neu.constData(), name.constData()) == 0 ? 0 : errno)
               : benennen(weg, neu, name, inhalt);
    if (grund == 0 || (!da && weg == Benennung::Anlegen)) neu.clear();  // renamed, or taken away by benennen
  }
  if (!neu.isEmpty()) ::unlink(neu.constData());
  if (grund == 0) {
    ordner.sichern(ziel);
    return true;
  }
  if (fehler) *fehler = grund;
  return false;
}

}  // namespace

bool dateiErsetzen(const QString& pfad, const QByteArray& inhalt, Verweise verweise, int* fehler) {
  // Never through another user's link: not even one set meanwhile, nor one
  // that the user's own links lead to.
  const QString ziel = verweisZiel(pfad, verweise);
  if (verweise == Verweise::NurEigene) return eigeneErsetzen(ziel, inhalt, fehler);
  const int nein = ersetzbar(ziel);
  if (nein == 0) return anDieStelleSetzen(ziel, inhalt, fehler);
  if (fehler) *fehler = nein;
  return false;
}

QString dateiUnterFreiemNamen(const QString& ordner, const std::function<QString(qint64)>& name,
                              const QByteArray& inhalt) {
  const Ordnereintrag eintrag(ordner);
  const QDir d(ordner);
  QByteArray neu = nebendateiSchreiben(d.filePath(name(1)), inhalt, std::nullopt);
  if (neu.isEmpty()) return {};
  Benennung weg = Benennung::Umbenennen;
  for (qint64 n = 1;; ++n) {
    const QString pfad = d.filePath(name(n));
    const int fehler = benennen(weg, neu, QFile::encodeName(pfad), inhalt);
    if (fehler == 0) {
      eintrag.sichern(pfad);
      return pfad;
    }
    if (fehler != EEXIST) break;
  }
  if (weg != Benennung::Anlegen) ::unlink(neu.constData());
  return {};
}

namespace {

// Writes a block beside `ziel` up to the disk, under a new name of its own,
// and removes it again: a full file system still takes an empty file.
bool probeSchreiben(const QString& ziel, int* fehler) {
  const QByteArray probe = nebendateiSchreiben(ziel, QByteArray(4096, '\0'), std::nullopt, fehler);
  if (probe.isEmpty()) return false;
  if (::unlink(probe.constData()) == 0) return true;
  if (fehler) *fehler = errno;
  return false;
}

}  // namespace

bool dateiSchreibbar(const QString& pfad) {
  const QString ziel = verweisZiel(pfad);
  return ersetzbar(ziel) == 0 && probeSchreiben(ziel, nullptr);
}

bool ordnerSchreibbar(const QString& ordner, int* fehler) {
  return probeSchreiben(QDir(ordner).filePath(QStringLiteral(".schreibprobe")), fehler);
}

bool dateiUebernehmen(const QString& zwischendatei, const QString& ziel) {
  const QString echt = verweisZiel(ziel);
  const Ordnereintrag ordner(QFileInfo(echt).absolutePath());
  const QByteArray name = QFile::encodeName(echt);
  const std::optional<mode_t> modus = eigenerModus(name);
  QFile datei(zwischendatei);
  const bool ok = datei.open(QIODevice::ReadOnly) && (!modus || ::fchmod(datei.handle(), *modus) == 0) &&
                  ::fsync(datei.handle()) == 0 && ersetzbar(echt) == 0 &&
                  std::rename(QFile::encodeName(zwischendatei).constData(), name.constData()) == 0;
  if (!ok) {
    QFile::remove(zwischendatei);
    return false;
  }
  ordner.sichern(echt);
  return true;
}

bool dateiAnhaengen(const QString& pfad, const QByteArray& inhalt, Verweise verweise, QString* grund) {
  const Herkunft herkunft = verweise == Verweise::NurEigene ? Herkunft::Eigene : Herkunft::Benannt;
  int nummer = 0;
  const Dateifehler fehler = anhaengen(pfad, inhalt, herkunft, &nummer);
  // The link where the way stops: the name itself, or one that the user's
  // own links lead to.
  const QString verweis = fehler == Dateifehler::Fremd ? verweisZiel(pfad, verweise) : QString();
  if (!verweis.isEmpty() && fremderVerweis(verweis)) fremderVerweisMelden(verweis);
  if (grund) *grund = dateifehlerText(fehler, nummer);
  return fehler == Dateifehler::Keiner;
}

QStringList dateienIn(const QString& ordner, const QString& muster) {
  return QDir(ordner).entryList({muster}, QDir::Files | QDir::Hidden, QDir::Name);
}

QString crLfZeilenenden(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return text;
}

CrLfText& CrLfText::zeile(const QString& text) {
  bytes_ += zuCp1252(text);
  bytes_ += "\r\n";
  return *this;
}

CrLfText& CrLfText::zeilen(const QStringList& texte) {
  for (const QString& t : texte) zeile(t);
  return *this;
}

}  // namespace pv

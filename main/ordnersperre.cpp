#include "ordnersperre.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/allgemein.h"
#include "common/fehlerbehandlung.h"
#include "common/textdatei.h"
#include "common/laufzeitfehler.h"
#include "common/sperrbesitzer.h"
#include "common/uhr.h"
#include "main/sperrdatei.h"

namespace pv {

namespace {

constexpr int kHoechsteKopie = 99;

QString kopieOrdner(const QString& programmordner, int nummer) {
  return QDir(programmordner).filePath(QStringLiteral("Kopie %1").arg(nummer));
}

// How long a copy takes at most from creating its lock file to having its
// owner written into it. A lock whose owner cannot be read after that was
// left half written (a power loss) and is taken over.
constexpr std::chrono::seconds kBesitzerFrist{3};
constexpr std::chrono::milliseconds kNachsehen{100};

// The lock that a copy removing a stale lock holds meanwhile, as Qt does.
const QString kEntfernen = QStringLiteral(".rmlock");

// Notes the lock `datei` that the question names, unless one is noted
// already.
void notieren(FremdeSperre* fremd, const QString& datei, uid_t uid, FremdeSperre::Art art = FremdeSperre::Art::Gehalten,
              const QString& was = {}) {
  if (fremd && fremd->datei.isEmpty()) *fremd = {datei, benutzerName(uid), art, was};
}

enum class Besitzer { Laeuft, Fort, Unlesbar, KeineSperre };

// Who holds a lock that could not be taken, by the rule every lock owner is
// judged by (sperrbesitzer.h): a lock from another computer counts as held,
// and so does one of an owner that cannot be known (another user's that
// this user may not read). Something that is no lock at all (a link, a
// pipe, a folder, a file far too large) is held by no running copy, yet no
// copy can put its lock there. Both are noted in `fremd` with the user who
// owns them. Only its owner being gone makes a lock stale, never its age
// (which counts where the file system keeps no lock of its own, on a
// network folder).
Besitzer besitzer(const QString& datei, FremdeSperre* fremd = nullptr) {
  const Sperrbesitzer b = sperrbesitzerLesen(QFile::encodeName(datei).constData());
  if (b.keineSperre) {
    notieren(fremd, datei, b.eigentuemer, FremdeSperre::Art::KeineSperre, keineSperreText(b));
    return Besitzer::KeineSperre;
  }
  if (b.unbekannt) {
    notieren(fremd, datei, b.eigentuemer);
    return Besitzer::Laeuft;
  }
  if (b.pid <= 0) return Besitzer::Unlesbar;
  const QString rechner = QString::fromUtf8(b.rechner);
  if (!rechner.isEmpty() && rechner != QSysInfo::machineHostName()) return Besitzer::Laeuft;
  return sperrbesitzerLaeuft(b) ? Besitzer::Laeuft : Besitzer::Fort;
}

bool aelterAlsFrist(const QString& datei) {
  const qint64 alter = QFileInfo(datei).lastModified().msecsTo(QDateTime::currentDateTime());
  return std::abs(alter) >= std::chrono::milliseconds(kBesitzerFrist).count();
}

// Which file a path names: a lock removed and made anew is another one.
struct Kennung {
  dev_t geraet;
  ino_t knoten;
  timespec geaendert;
  bool operator==(const Kennung& k) const {
    return geraet == k.geraet && knoten == k.knoten && geaendert.tv_sec == k.geaendert.tv_sec &&
           geaendert.tv_nsec == k.geaendert.tv_nsec;
  }
};

std::optional<Kennung> kennung(const QString& datei) {
  struct stat st {};
  if (::lstat(QFile::encodeName(datei).constData(), &st) != 0) return std::nullopt;
  return Kennung{st.st_dev, st.st_ino, st.st_ctim};
}

// The removal lock beside `datei`, that a copy removing a lock holds
// meanwhile, as Qt does. One that a copy left behind (its owner gone, or
// none written a while after) is taken over.
std::unique_ptr<Sperrdatei> entfernenSperren(const QString& datei, FremdeSperre* fremd) {
  const QString name = datei + kEntfernen;
  auto entfernen = std::make_unique<Sperrdatei>(name);
  if (entfernen->nehmen() == Sperrdatei::Ergebnis::Genommen) return entfernen;
  const Besitzer wer = besitzer(name, fremd);
  const bool verwaist = wer == Besitzer::Fort || (wer == Besitzer::Unlesbar && aelterAlsFrist(name));
  if (verwaist && verwaisteSperreEntfernen(name) && entfernen->nehmen() == Sperrdatei::Ergebnis::Genommen)
    return entfernen;
  return nullptr;
}

// Removes the lock at `datei` whose owner is gone, under the removal lock.
bool verwaisteEntfernen(const QString& datei, FremdeSperre* fremd) {
  const auto entfernen = entfernenSperren(datei, fremd);
  return entfernen && besitzer(datei) == Besitzer::Fort && verwaisteSperreEntfernen(datei);
}

// Takes over the lock `gesehen` whose owner could not be read, and logs that
// it did. Under the removal lock, and only while the file is still that one
// or old and still without a readable owner: two copies taking it over at
// once never remove the other's fresh lock. Fails while a copy keeps the
// file locked (one that is writing its owner) or where the folder takes no
// change.
bool uebernehmen(Sperrdatei& sperre, const QString& datei, const Kennung& gesehen, FremdeSperre* fremd) {
  const auto entfernen = entfernenSperren(datei, fremd);
  if (!entfernen) return false;
  const std::optional<Kennung> jetzt = kennung(datei);
  const bool dieselbe = jetzt && (*jetzt == gesehen || aelterAlsFrist(datei));
  if (!dieselbe || besitzer(datei) != Besitzer::Unlesbar) return false;
  if (!verwaisteSperreEntfernen(datei) || sperre.nehmen() != Sperrdatei::Ergebnis::Genommen) return false;
  Tolvek::FehlerProtokollieren(QStringLiteral("Programmstart"), pv::Laufzeitfehler::kPfadZugriff,
                               QStringLiteral("Sperrdatei ohne lesbaren Besitzer übernommen: ") +
                                   QDir::toNativeSeparators(datei));
  return true;
}

// Why a folder's lock was not taken.
enum class Lage {
  Frei,       // taken; or the folder takes no file, where no copy can lock it either
  Laeuft,     // a copy runs that holds it, or may run
  Blockiert,  // none runs, yet this copy cannot take it (noted in `fremd`)
};

// The lock at `datei`, whose owner is gone, that could not be removed: held
// while another copy removes it, until that copy holds the folder itself;
// also where this user may not remove it (another user's, in a folder with
// the sticky bit). Not where the folder takes no file (read-only): no copy
// can lock it, and none saves there.
Lage nichtEntfernt(const QString& ordner, const QString& datei, FremdeSperre* fremd) {
  struct stat st {};
  if (!QFileInfo(ordner).isWritable() || ::lstat(QFile::encodeName(datei).constData(), &st) != 0) return Lage::Frei;
  notieren(fremd, datei, st.st_uid, FremdeSperre::Art::Verwaist);
  return Lage::Blockiert;
}

// The lock of `ordner`. Nothing when it cannot be taken (`lage`): a copy
// runs that holds it, or a lock that no copy holds keeps it (see Lage),
// noted in `fremd` with its owner; or the folder takes no file, where a
// lock that a copy left behind cannot be removed either.
std::unique_ptr<Sperrdatei> sperren(const QString& ordner, Lage& lage, FremdeSperre* fremd) {
  const QString datei = QDir(ordner).filePath(kSperrdatei);
  auto sperre = std::make_unique<Sperrdatei>(datei);
  lage = Lage::Frei;
  std::optional<Kennung> gesehen;
  int64_t bis = 0;
  int64_t entfernenBis = 0;  // how long another copy's removal is waited for
  for (;;) {
    const Sperrdatei::Ergebnis ergebnis = sperre->nehmen();
    if (ergebnis == Sperrdatei::Ergebnis::Genommen) return sperre;
    if (ergebnis != Sperrdatei::Ergebnis::Belegt) return nullptr;
    const Besitzer wer = besitzer(datei, fremd);
    if (wer == Besitzer::Fort) {
      const std::optional<Kennung> verwaist = kennung(datei);
      if (verwaisteEntfernen(datei, fremd)) continue;
      // Another copy that removes it holds the removal lock meanwhile.
      const int64_t jetzt = uhren().laufzeitMs();
      if (entfernenBis == 0) entfernenBis = jetzt + std::chrono::milliseconds(kBesitzerFrist).count();
      if (QFileInfo::exists(datei + kEntfernen) && jetzt < entfernenBis) {
        std::this_thread::sleep_for(kNachsehen);
        continue;
      }
      if (kennung(datei) != verwaist) continue;  // removed or replaced meanwhile: judged anew
      lage = nichtEntfernt(ordner, datei, fremd);
      return nullptr;
    }
    if (wer != Besitzer::Unlesbar) {
      lage = wer == Besitzer::Laeuft ? Lage::Laeuft : Lage::Blockiert;
      return nullptr;
    }
    const std::optional<Kennung> diese = kennung(datei);
    if (!diese) continue;  // gone meanwhile: taken at once
    if (diese != gesehen) {
      // A new file: a copy that made it gets the time to write its owner.
      gesehen = diese;
      bis = uhren().laufzeitMs() + std::chrono::milliseconds(kBesitzerFrist).count();
    }
    // A young one may be a copy just starting: read again after a while.
    if (!aelterAlsFrist(datei) && uhren().laufzeitMs() < bis) {
      std::this_thread::sleep_for(kNachsehen);
      continue;
    }
    if (uebernehmen(*sperre, datei, *gesehen, fremd)) return sperre;
    lage = QFileInfo(ordner).isWritable() ? Lage::Laeuft : Lage::Frei;
    return nullptr;
  }
}

// Whether a copy runs on the further copy's folder `ordner`; a lock there
// whose copy runs is noted in `fremd`.
bool gesperrt(const QString& ordner, FremdeSperre* fremd) {
  if (!QFileInfo::exists(QDir(ordner).filePath(kSperrdatei))) return false;
  Lage lage = Lage::Frei;
  FremdeSperre gemerkt;
  sperren(ordner, lage, &gemerkt);
  if (lage != Lage::Laeuft) return false;
  if (fremd && fremd->datei.isEmpty()) *fremd = gemerkt;
  return true;
}

// Further copies' folders as checked, each held open since its check
// (Ordnersperre::ordnerHandle_): which folder it is, whatever name it has
// meanwhile.
struct Geprueft {
  QString pfad;  // the name it was checked under
  QString ort;   // the name it has now
  int handle;
  dev_t geraet;
  ino_t knoten;
};

std::mutex gepruefteSperre;
std::vector<Geprueft>& gepruefte() {
  static std::vector<Geprueft> alle;
  return alle;
}

// Whether `pfad` names the folder `g` holds, not through a link.
bool haelt(const QString& pfad, const Geprueft& g) {
  struct stat st {};
  return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == g.geraet &&
         st.st_ino == g.knoten;
}

// The folder `g` holds, renamed to `neu`, given back the name it was
// checked under or the next free further copy's name, where the next start
// looks for its saves; never in the place of anything.
QString zuruecknennen(const QString& neu, const Geprueft& g) {
  const QByteArray alt = QFile::encodeName(neu);
  const QString programmordner = QFileInfo(g.pfad).path();
  for (int n = 1; n <= kHoechsteKopie; ++n) {
    const QString name = n == 1 ? g.pfad : kopieOrdner(programmordner, n);
    if (::renameat2(AT_FDCWD, alt.constData(), AT_FDCWD, QFile::encodeName(name).constData(), RENAME_NOREPLACE) == 0)
      return name;
    if (errno != EEXIST && errno != ENOTEMPTY) break;
  }
  return neu;
}

// Where the folder `g` holds is now (see gepruefterOrdner).
QString jetzt(Geprueft& g) {
  if (haelt(g.ort, g)) return g.ort;
  // Renamed: the handle knows its name. Anyone but its owner can rename a
  // folder only within the folder that holds it.
  const QByteArray handle = "/proc/self/fd/" + QByteArray::number(g.handle);
  char ziel[PATH_MAX];
  const ssize_t n = ::readlink(handle.constData(), ziel, sizeof ziel - 1);
  const QString neu = n > 0 ? QFile::decodeName(QByteArray(ziel, int(n))) : QString();
  if (!neu.isEmpty() && haelt(neu, g)) {
    g.ort = zuruecknennen(neu, g);
    if (haelt(g.ort, g)) return g.ort;
  }
  // Gone, removed by this user. Its old name takes no file while nothing
  // is there; a removed folder, held open, never takes one.
  struct stat st {};
  if (::lstat(QFile::encodeName(g.pfad).constData(), &st) != 0 && errno == ENOENT) return g.pfad;
  return QFile::decodeName(handle);
}

// Holds the further copy's folder `ordner` open, as it is now, for
// gepruefterOrdner; -1 where it cannot be.
int festhalten(const QString& ordner) {
  const int handle = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (handle < 0) return -1;
  if (::fstat(handle, &st) != 0) {
    ::close(handle);
    return -1;
  }
  const std::lock_guard<std::mutex> sperre(gepruefteSperre);
  gepruefte().push_back({ordner, ordner, handle, st.st_dev, st.st_ino});
  return handle;
}

// Lets the folder held by `handle` go; where it is now, empty where it is
// gone.
QString loslassen(int handle) {
  const std::lock_guard<std::mutex> sperre(gepruefteSperre);
  auto& alle = gepruefte();
  for (auto g = alle.begin(); g != alle.end(); ++g) {
    if (g->handle != handle) continue;
    QString ordner = jetzt(*g);
    if (!haelt(ordner, *g)) ordner.clear();
    ::close(handle);
    alle.erase(g);
    return ordner;
  }
  return {};
}

}  // namespace

// Whether this copy may save into the further copy's folder `ordner`: a
// real folder of this user's that no one else may write into. In a program
// folder that all users share, another user's folder or link there could
// take this copy's saves, or remove them. One that is not is noted.
bool Ordnersperre::eigenerKopieOrdner(const QString& ordner) {
  if (eigenerOrdner(ordner)) return true;
  struct stat st {};
  if (fremderOrdner_.ordner.isEmpty() && ::lstat(QFile::encodeName(ordner).constData(), &st) == 0)
    fremderOrdner_ = {ordner, st.st_uid == ::geteuid() ? QString() : benutzerName(st.st_uid)};
  return false;
}

Ordnersperre::Ordnersperre(const QString& programmordner) : sicherungsordner_(programmordner) {
  Lage lage = Lage::Frei;
  sperre_ = sperren(programmordner, lage, &fremd_);
  weitereKopie_ = lage != Lage::Frei;
  andereLaeuft_ = lage == Lage::Laeuft;
  // Another user's copy holds the folder: the question says whose.
  struct stat st {};
  const QString gehalten = QDir(programmordner).filePath(kSperrdatei);
  if (andereLaeuft_ && ::lstat(QFile::encodeName(gehalten).constData(), &st) == 0 && st.st_uid != ::geteuid())
    notieren(&fremd_, gehalten, st.st_uid);
  if (sperre_) {
    // The first copy may have ended while further ones run on. Only this
    // user's own further copies' folders count: in another user's, or
    // behind a link, the stale lock taken over would be removed and a
    // removal lock made there.
    for (int n = 2; n <= kHoechsteKopie && !weitereKopie_; ++n) {
      const QString ordner = kopieOrdner(programmordner, n);
      weitereKopie_ = andereLaeuft_ = eigenerOrdner(ordner) && gesperrt(ordner, &fremd_);
    }
    return;
  }
  // A folder that takes no lock takes no saves either; those say so.
  if (weitereKopie_) weitereKopieSperren(programmordner);
}

// Takes the first further copy's folder below `programmordner` that is this
// user's own and free, made where missing, and holds it open.
void Ordnersperre::weitereKopieSperren(const QString& programmordner) {
  for (int n = 2; n <= kHoechsteKopie; ++n) {
    const QString ordner = kopieOrdner(programmordner, n);
    // Made so that no one else may write into it, whatever the umask.
    const bool neu = ::mkdir(QFile::encodeName(ordner).constData(), 0755) == 0;
    if (!eigenerKopieOrdner(ordner)) continue;
    const int handle = festhalten(ordner);
    Lage lage = Lage::Frei;
    if (handle >= 0) sperre_ = sperren(ordner, lage, &fremd_);
    andereLaeuft_ = andereLaeuft_ || lage == Lage::Laeuft;
    if (sperre_) {
      sicherungsordner_ = ordner;
      ordnerAngelegt_ = neu;
      ordnerHandle_ = handle;
      return;
    }
    if (handle >= 0) loslassen(handle);
    if (neu) QDir().rmdir(ordner);
  }
}

QStringList eigeneKopieOrdner(const QString& programmordner) {
  QStringList ordner;
  for (int n = 2; n <= kHoechsteKopie; ++n)
    if (eigenerOrdner(kopieOrdner(programmordner, n))) ordner << kopieOrdner(programmordner, n);
  return ordner;
}

Ordnersperre::~Ordnersperre() {
  // A further copy's own folder, wherever it is now: its lock goes, and the
  // folder too where this copy made it and it stayed empty.
  const QString ordner = ordnerHandle_ >= 0 ? loslassen(ordnerHandle_) : QString();
  if (sperre_ && !ordner.isEmpty()) sperre_->verlegt(QDir(ordner).filePath(kSperrdatei));
  sperre_.reset();
  if (ordnerAngelegt_ && !ordner.isEmpty()) ::rmdir(QFile::encodeName(ordner).constData());
}

QString gepruefterOrdner(const QString& ordner) {
  const std::lock_guard<std::mutex> sperre(gepruefteSperre);
  for (Geprueft& g : gepruefte()) {
    if (g.pfad == ordner) return jetzt(g);
  }
  return ordner;
}

QString Ordnersperre::datei() const { return sperre_ ? QDir(sicherungsordner_).filePath(kSperrdatei) : QString(); }

namespace {

// What the lock met is and whose, for the question.
QString fremdeSperreText(const FremdeSperre& fremd) {
  const QString datei = QDir::toNativeSeparators(fremd.datei);
  switch (fremd.art) {
    case FremdeSperre::Art::Gehalten:
      break;
    case FremdeSperre::Art::Verwaist:
      return QStringLiteral("Die Sperrdatei\r\n%1\r\ngehört dem Benutzer „%2“. Sie ist verwaist: Das Programm, das "
                            "sie angelegt hat, läuft nicht mehr. Pelvaron kann sie aber nicht entfernen; bitten Sie "
                            "den Benutzer oder Ihren Administrator, sie zu löschen.\r\n\r\n")
          .arg(datei, fremd.benutzer);
    case FremdeSperre::Art::KeineSperre:
      return QStringLiteral("An der Stelle der Sperrdatei\r\n%1\r\nliegt %3 statt einer Sperrdatei; das ist keine "
                            "Sperre eines laufenden Programms. Es gehört dem Benutzer „%2“. Bitten Sie ihn oder Ihren "
                            "Administrator, das zu entfernen.\r\n\r\n")
          .arg(datei, fremd.benutzer, fremd.was);
  }
  return QStringLiteral("Die Sperrdatei\r\n%1\r\ngehört dem Benutzer „%2“.\r\n\r\n").arg(datei, fremd.benutzer);
}

}  // namespace

QString weitereKopieFrage(const QString& programmordner, const Ordnersperre& sperre) {
  const FremdeSperre& fremd = sperre.fremdeSperre();
  const QString ordnerText = QDir::toNativeSeparators(programmordner);
  const QString anfang =
      sperre.andereLaeuft()
          ? QStringLiteral("Pelvaron läuft bereits mit dem Programmordner\r\n%1\r\n\r\n").arg(ordnerText)
          : QStringLiteral("Pelvaron kann den Programmordner\r\n%1\r\nnicht für sich sperren.\r\n\r\n").arg(ordnerText);
  const QString einstellungen =
      sperre.andereLaeuft() ? QStringLiteral("Beide Programme verwenden dieselben Einstellungen; beim Beenden bleiben "
                                             "die des zuletzt beendeten Programms erhalten.\r\n")
                            : QString();
  const FremderOrdner& ordner = sperre.fremderOrdner();
  const QString uebergangen =
      ordner.ordner.isEmpty() ? QString()
      : ordner.benutzer.isEmpty()
          ? QStringLiteral("Der Ordner\r\n%1\r\nkann auch von anderen Benutzern beschrieben werden und wird "
                           "nicht verwendet.\r\n\r\n")
                .arg(QDir::toNativeSeparators(ordner.ordner))
          : QStringLiteral("Der Ordner\r\n%1\r\ngehört dem Benutzer „%2“ und wird nicht verwendet.\r\n\r\n")
                .arg(QDir::toNativeSeparators(ordner.ordner), ordner.benutzer);
  return anfang + (fremd.datei.isEmpty() ? QString() : fremdeSperreText(fremd)) + einstellungen +
         (uebergangen.isEmpty() || einstellungen.isEmpty() ? uebergangen : QStringLiteral("\r\n") + uebergangen) +
         QStringLiteral("Zwischenspeicherung und Sicherheitsdatei dieses Programms liegen im Ordner\r\n%1\r\n\r\n"
                        "Möchten Sie Pelvaron trotzdem starten?")
             .arg(QDir::toNativeSeparators(sperre.sicherungsordner()));
}

}  // namespace pv

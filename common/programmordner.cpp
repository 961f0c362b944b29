#include "programmordner.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "systemfehler.h"
#include "textdatei.h"

namespace pv {
namespace {

// The shipped files already copied in once, one name a line: a shipped file
// the user deleted (a device removed in the device list) stays deleted.
const QString kMitgeliefertListe = QStringLiteral(".mitgeliefert");
// Far more than the names of the shipped files take: anything larger is no
// list the program wrote.
constexpr qint64 kListeHoechstens = 64 * 1024;


// Only the kinds of file shipped: whatever else the executable's folder
// holds (a build's own files) is not the user's business.
void fehlendeMitgelieferteKopieren(const QString& von, const QString& nach) {
  const QStringList arten{QStringLiteral("*.ger"), QStringLiteral("*.pvf"), QStringLiteral("*.gif"),
                          QStringLiteral("*.jpg"), QStringLiteral("*.bmp")};
  const QString listenpfad = eigenerDateiname(QDir(nach).filePath(kMitgeliefertListe));
  QStringList schonDa = eigeneListeLesen(listenpfad);
  const qsizetype bekannt = schonDa.size();
  for (const QFileInfo& info : QDir(von).entryInfoList(arten, QDir::Files)) {
    if (schonDa.contains(info.fileName())) continue;
    const QString ziel = QDir(nach).filePath(info.fileName());
    // QFile::copy never overwrites; a link left there counts as a file.
    if (QFileInfo(ziel).isSymLink() || QFile::exists(ziel) || QFile::copy(info.absoluteFilePath(), ziel))
      schonDa << info.fileName();
  }
  if (schonDa.size() != bekannt) dateiErsetzen(listenpfad, schonDa.join(u'\n').toUtf8() + '\n', Verweise::NurEigene);
}

bool absolut(const QString& pfad) { return pfad.startsWith(u'/'); }

QString heimordner() {
  const QString heim = qEnvironmentVariable("HOME");
  if (absolut(heim)) return QDir::cleanPath(heim);
  const long vorschlag = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> puffer(vorschlag > 0 ? std::size_t(vorschlag) : 16384);
  passwd eintrag{};
  passwd* gefunden = nullptr;
  if (::getpwuid_r(::geteuid(), &eintrag, puffer.data(), puffer.size(), &gefunden) == 0 && gefunden &&
      absolut(QFile::decodeName(gefunden->pw_dir)))
    return QDir::cleanPath(QFile::decodeName(gefunden->pw_dir));
  return QStringLiteral("/nonexistent");
}

}  // namespace

// Read as the program's own files are: only a plain file of the user's own
// of at most kListeHoechstens bytes. Anything else holds no entries, and the
// list is written anew in its place.
QStringList eigeneListeLesen(const QString& pfad) {
  QByteArray inhalt;
  if (!dateiLesen(pfad, inhalt, kListeHoechstens, Herkunft::Eigene)) return {};
  return QString::fromUtf8(inhalt).split(u'\n', Qt::SkipEmptyParts);
}

QString rettungsname(qint64 nummer) { return QStringLiteral("pvsave-%1.tmp").arg(nummer); }

bool istRettungsname(const QString& name) {
  static const QRegularExpression muster(QStringLiteral("^pvsave-[0-9]+\\.tmp$"),
                                         QRegularExpression::CaseInsensitiveOption);
  return muster.match(name).hasMatch();
}

std::optional<qint64> rettungsnummer(const QString& name) {
  if (!istRettungsname(name)) return std::nullopt;
  bool zahl = false;
  const qint64 nummer = name.mid(7, name.size() - 11).toLongLong(&zahl);
  if (!zahl || nummer == qint64(::geteuid())) return std::nullopt;
  return nummer;
}

QStringList rettungenIn(const QString& ordner) {
  QStringList rettungen;
  for (const QString& name : dateienIn(ordner, QStringLiteral("pvsave-*.tmp"))) {
    const QString pfad = QDir(ordner).filePath(name);
    if (rettungsnummer(name) && eigeneDatei(pfad)) rettungen << pfad;
  }
  return rettungen;
}

std::optional<struct stat> eigeneDatei(const QString& pfad) {
  Dateifehler fehler = Dateifehler::Keiner;
  struct stat st {};
  const int fd = dateiOeffnen(QFile::encodeName(pfad).constData(), O_RDONLY, Herkunft::Eigene, fehler, &st);
  if (fd < 0) return std::nullopt;
  ::close(fd);
  return st;
}

QString& Programmordner::ordner_() {
  static QString ordner;
  return ordner;
}

QString Programmordner::bestimmen(const QString& exeOrdner, const QString& umgebung,
                                  const QString& anwendungsdaten) {
  // Set first: what the copying logs goes into the folder.
  setzen(umgebung.isEmpty() ? anwendungsdaten : umgebung);
  QDir().mkpath(pfad());
  fehlendeMitgelieferteKopieren(exeOrdner, pfad());
  return pfad();
}

QString Programmordner::ausUmgebungBestimmen() {
  return bestimmen(QCoreApplication::applicationDirPath(), qEnvironmentVariable("PELVARON_HOME"), anwendungsdaten());
}

QString Programmordner::anwendungsdaten() {
  const QString daten = qEnvironmentVariable("XDG_DATA_HOME");
  return QDir::cleanPath((absolut(daten) ? daten : heimordner() + QStringLiteral("/.local/share")) +
                         QStringLiteral("/Pelvaron"));
}

bool Programmordner::beschreibbar(const QString& ordner, int* fehler) {
  return QFileInfo(ordner).isDir() && ordnerSchreibbar(ordner, fehler);
}

QString Programmordner::schreibwarnung(const QString& ordner) {
  int grund = 0;
  if (beschreibbar(ordner, &grund)) return {};
  const QString nichtBeschreibbar = grund == 0 ? QStringLiteral("kann nicht beschrieben werden.")
                                               : QStringLiteral("kann nicht beschrieben werden: %1.")
                                                     .arg(systemfehlerText(grund));
  return QStringLiteral("Der Programmordner\r\n%1\r\n%2\r\n\r\n"
                        "Die Einstellungen, die Zwischenspeicherungen und die Sicherheitsdatei können dort "
                        "nicht gespeichert werden. Nur wenn Pelvaron von außen beendet wird (Abmelden, "
                        "Herunterfahren), legt es die Sicherheitsdatei in einem anderen Ordner ab.\r\n"
                        "Bitte speichern Sie Messungen mit \"Speichern unter...\" in einem anderen Ordner.")
      .arg(QDir::toNativeSeparators(ordner),
           QFileInfo(ordner).isDir() ? nichtBeschreibbar : QStringLiteral("kann nicht angelegt werden."));
}

QStringList& Programmordner::rettungsbasen_() {
  static QStringList basen{QStringLiteral("/var/tmp"), QStringLiteral("/tmp")};
  return basen;
}

QStringList Programmordner::rettungsbasen() { return rettungsbasen_(); }

void Programmordner::rettungsbasenSetzen(const QStringList& ordner) { rettungsbasen_() = ordner; }

QString Programmordner::rettungsordner(const QString& basis) {
  return QDir(basis).filePath(QStringLiteral("Pelvaron-%1").arg(::geteuid()));
}

namespace {

// The name of this user's own folder in a shared folder, or of one that
// mkdtemp made beside it.
bool rettungsordnerName(const QString& name) {
  static const QRegularExpression eigene(QStringLiteral("^Pelvaron-%1(-[A-Za-z0-9]{6})?$").arg(::geteuid()));
  return eigene.match(name).hasMatch();
}

}  // namespace

bool Programmordner::istRettungsort(const QString& ordner) {
  const QString echt = echterPfad(ordner);
  if (echt == echterPfad(anwendungsdaten())) return echt != echterPfad(pfad());
  // The folder itself as it lies in its parent: a link there is no folder
  // of this user's.
  const QFileInfo info(QDir::cleanPath(QFileInfo(ordner).absoluteFilePath()));
  const QString basis = echterPfad(info.path());
  const bool geteilt = std::any_of(rettungsbasen().cbegin(), rettungsbasen().cend(),
                                   [&basis](const QString& b) { return echterPfad(b) == basis; });
  return geteilt && rettungsordnerName(info.fileName()) && eigenerOrdner(QDir(basis).filePath(info.fileName()));
}

QStringList Programmordner::eigeneRettungsordnerIn(const QString& basis) {
  QStringList ordner;
  for (const QString& name : QDir(basis).entryList({QStringLiteral("Pelvaron-*")}, QDir::Dirs | QDir::Hidden, QDir::Name))
    if (rettungsordnerName(name) && eigenerOrdner(QDir(basis).filePath(name))) ordner << QDir(basis).filePath(name);
  return ordner;
}

QStringList Programmordner::rettungsorte() {
  QStringList orte{anwendungsdaten()};
  for (const QString& basis : rettungsbasen()) orte << eigeneRettungsordnerIn(basis);
  orte.removeIf([](const QString& ordner) { return !istRettungsort(ordner) || rettungenIn(ordner).isEmpty(); });
  return orte;
}

void Programmordner::setzen(const QString& ordner) {
  ordner_() = QDir(ordner).absolutePath();
}

QString Programmordner::pfad() { return ordner_(); }

QString Programmordner::datei(const QString& name) { return QDir(ordner_()).filePath(name); }

}  // namespace pv

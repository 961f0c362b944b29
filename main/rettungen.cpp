#include "rettungen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "common/fehlerbehandlung.h"
#include "common/laufzeitfehler.h"
#include "common/meldungen.h"
#include "common/programmende.h"
#include "common/programmordner.h"
#include "common/systemfehler.h"
#include "common/textdatei.h"
#include "common/tolvek.h"
#include "main/messdatei.h"
#include "main/sicherung.h"

namespace pv {

namespace {

// The rescues told of: a line "<time> <path>" each (gemeldetListe).
const QString kGemeldet = QStringLiteral(".rettungen.gemeldet");
// The most rescues the box lists one by one.
constexpr qsizetype kHoechstensAufgezaehlt = 10;

// An earlier version kept a rescue as the safety file, named by a file
// ".pvsave.gerettet" beside it (its inode and modification time).
const QString kVermerk = QStringLiteral(".pvsave.gerettet");

QString kennung(const struct stat& st) {
  return QStringLiteral("%1 %2 %3.%4").arg(st.st_dev).arg(st.st_ino).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
}

// Gives the file `datei` the first free name of `namen`, replacing nothing.
bool alsRettungBenennen(const QString& datei, const std::function<QString(qint64)>& namen) {
  const QByteArray alt = QFile::encodeName(datei);
  for (qint64 n = 1;; ++n) {
    const QByteArray neu = QFile::encodeName(QFileInfo(datei).dir().filePath(namen(n)));
    if (::renameat2(AT_FDCWD, alt.constData(), AT_FDCWD, neu.constData(), RENAME_NOREPLACE) == 0) return true;
    // A file system that cannot rename without replacing: a second name.
    if ((errno == EINVAL || errno == ENOSYS) && ::link(alt.constData(), neu.constData()) == 0) {
      ::unlink(alt.constData());
      return true;
    }
    if (errno != EEXIST) return false;
  }
}

// The safety file in `ordner` that an earlier version marked as a rescue
// takes a rescue name, so that it is told of and kept; then the marker, a
// file of this user's, goes. It stays where the file keeps its name.
void fruehereRettungBenennen(const QString& ordner, const std::function<QString(qint64)>& namen) {
  const QString vermerk = QDir(ordner).filePath(kVermerk);
  if (!eigeneDatei(vermerk)) return;
  const QString datei = QDir(ordner).filePath(kSicherheitsdatei);
  const std::optional<struct stat> st = eigeneDatei(datei);
  if (st && eigeneListeLesen(vermerk).contains(kennung(*st)) && !alsRettungBenennen(datei, namen)) return;
  ::unlink(QFile::encodeName(vermerk).constData());
}

// When a file was written, to the millisecond.
QDateTime geschrieben(const struct stat& st) {
  return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

// What tells a rescue apart from a later file of the same name.
QString schluessel(const QString& datei, const QDateTime& zeit) {
  return QString::number(zeit.toMSecsSinceEpoch()) + u' ' + datei;
}

// Whether the line `eintrag` of the list names a rescue still there as it was.
bool nochDa(const QString& eintrag) {
  const QString datei = eintrag.section(u' ', 1);
  const std::optional<struct stat> st =
      rettungsnummer(QFileInfo(datei).fileName()) ? eigeneDatei(datei) : std::nullopt;
  return st && schluessel(datei, geschrieben(*st)) == eintrag;
}

// Opened as the program's own files are; its values counted from the
// header alone.
std::optional<Gerettet> gerettet(const QString& datei) {
  Dateifehler fehler = Dateifehler::Keiner;
  struct stat st {};
  const int fd = dateiOeffnen(QFile::encodeName(datei).constData(), O_RDONLY, Herkunft::Eigene, fehler, &st);
  if (fd < 0) return std::nullopt;
  Gerettet g{datei, rettungsnummer(QFileInfo(datei).fileName()).value_or(0), geschrieben(st), std::nullopt};
  QFile quelle;
  if (quelle.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    g.werte = messwertanzahl(quelle);
  else
    ::close(fd);
  return g;
}

// In the application data folder: told once to the user, whichever program
// folder the program runs on and whether that takes files or not.
QString gemeldetListe() {
  const QString daten = Programmordner::anwendungsdaten();
  QDir().mkpath(daten);
  return eigenerDateiname(QDir(daten).filePath(kGemeldet));
}

QString werteText(const std::optional<int32_t>& werte) {
  if (!werte) return QStringLiteral("Messwerte");
  return *werte == 1 ? QStringLiteral("1 Messwert") : QStringLiteral("%1 Messwerte").arg(*werte);
}

QString eintrag(const Gerettet& g) {
  return QStringLiteral("%1, gesichert am %2 um %3, in der Datei\r\n%4")
      .arg(werteText(g.werte), g.zeit.toString(QStringLiteral("dd.MM.yyyy")), g.zeit.toString(QStringLiteral("HH:mm:ss")),
           QDir::toNativeSeparators(g.datei));
}

}  // namespace

Rettungsmeldung::Rettungsmeldung(QStringList ordner, QString gemeldetListe)
    : ordner_(std::move(ordner)), gemeldetListe_(std::move(gemeldetListe)) {}

QList<Gerettet> Rettungsmeldung::alle() const {
  QList<Gerettet> alle;
  for (const QString& ordner : ordner_)
    for (const QString& datei : rettungenIn(ordner))
      if (const std::optional<Gerettet> g = gerettet(datei)) alle << *g;
  std::stable_sort(alle.begin(), alle.end(), [](const Gerettet& a, const Gerettet& b) {
    return a.nummer != b.nummer ? a.nummer > b.nummer : a.zeit > b.zeit;
  });
  return alle;
}

QList<Gerettet> Rettungsmeldung::neue(const QList<Gerettet>& alle) const {
  const QStringList liste = eigeneListeLesen(gemeldetListe_);
  const QSet<QString> bekannt(liste.begin(), liste.end());
  QList<Gerettet> neue;
  for (const Gerettet& g : alle)
    if (!bekannt.contains(schluessel(g.datei, g.zeit))) neue << g;
  return neue;
}

bool Rettungsmeldung::gemeldet(const QList<Gerettet>& alle, int* fehler) const {
  QStringList eintraege;
  for (const Gerettet& g : alle) eintraege << schluessel(g.datei, g.zeit);
  for (const QString& eintrag : eigeneListeLesen(gemeldetListe_))
    if (!eintraege.contains(eintrag) && nochDa(eintrag)) eintraege << eintrag;
  return dateiErsetzen(gemeldetListe_, eintraege.join(u'\n').toUtf8() + '\n', Verweise::NurEigene, fehler);
}

QString Rettungsmeldung::text(const QList<Gerettet>& neue) {
  const QString kopf =
      QStringLiteral("Beim Beenden von Pelvaron von außen (Abmelden, Herunterfahren, Verbindung zur Anzeige "
                     "verloren) wurden Messwerte gesichert, die nicht gespeichert waren:\r\n\r\n");
  if (neue.size() == 1) return kopf + eintrag(neue.first()) + QStringLiteral("\r\n\r\nMöchten Sie die Datei jetzt öffnen?");
  QStringList eintraege;
  for (const Gerettet& g : neue.first(std::min(neue.size(), kHoechstensAufgezaehlt))) eintraege << eintrag(g);
  if (neue.size() > kHoechstensAufgezaehlt)
    eintraege << QStringLiteral("und %1 weitere Dateien").arg(neue.size() - kHoechstensAufgezaehlt);
  return kopf + eintraege.join(QStringLiteral("\r\n\r\n")) +
         QStringLiteral("\r\n\r\nMöchten Sie die neueste Datei (die erste) jetzt öffnen? Die anderen öffnen Sie mit "
                        "\"Datei > Öffnen\"; ihre Ordner stehen links im Dateidialog.");
}

bool istRettung(const QString& datei) {
  static const QRegularExpression muster(QStringLiteral("^pvsave(-[0-9]+)*\\.tmp$"),
                                         QRegularExpression::CaseInsensitiveOption);
  return muster.match(QFileInfo(datei).fileName()).hasMatch();
}

void neueRettungenMelden(const std::function<void(const QString&)>& oeffnen) {
  const Ersatzorte orte = ersatzorte();
  const std::function<QString(qint64)> namen = neueRettungsnamen(rettungsordner(orte));
  for (const QString& ordner : QStringList{orte.sicherungsordner} + orte.weitere) fruehereRettungBenennen(ordner, namen);
  const QString liste = gemeldetListe();
  const Rettungsmeldung meldung(rettungsordner(orte), liste);
  const QList<Gerettet> alle = meldung.alle();
  const QList<Gerettet> neue = meldung.neue(alle);
  if (neue.isEmpty()) return;
  const Antwort antwort = Tolvek::meldungen().zeigen(Rettungsmeldung::text(neue), kAnwendungstitel, Knoepfe::JaNein,
                                                     Symbol::Frage, Antwort::Ja);
  // An end that came while the box was open closed it: no one answered.
  if (Programmende::imGange()) return;
  int fehler = 0;
  if (!meldung.gemeldet(alle, &fehler))
    Tolvek::FehlerProtokollieren(QStringLiteral("Programmstart"), Laufzeitfehler::kPfadZugriff,
                                 zugriffsfehlerText(liste, fehler) +
                                     QStringLiteral("; die geretteten Messwerte werden beim nächsten Start "
                                                    "wieder gemeldet."));
  if (antwort == Antwort::Ja) oeffnen(neue.first().datei);
}

}  // namespace pv

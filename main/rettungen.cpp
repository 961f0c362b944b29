#include "rettungen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "common/fehlerbehandlung.h"
#include "common/laufzeitfehler.h"
#include "common/meldungen.h"
#include "common/programmordner.h"
#include "common/systemfehler.h"
#include "common/textdatei.h"
#include "common/tolvek.h"
#include "main/messdatei.h"
#include "main/ordnersperre.h"
#include "main/sicherung.h"

namespace pv {

namespace {

const QString kVermerk = QStringLiteral(".pvsave.gerettet");
// The rescues told of: a line "<time> <path>" each (gemeldetListe).
const QString kGemeldet = QStringLiteral(".rettungen.gemeldet");
// The most rescues the box lists one by one.
constexpr qsizetype kHoechstensAufgezaehlt = 10;

QString vermerkZu(const QString& datei) { return QFileInfo(datei).dir().filePath(kVermerk); }

// Which file a path holds: a file written anew under its name is another
// one, even within the clock's tick.
QString kennung(const struct stat& st) {
  return QStringLiteral("%1 %2 %3.%4").arg(st.st_dev).arg(st.st_ino).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
}

bool alsRettungVermerkt(const QString& datei) {
  const std::optional<struct stat> st = eigeneDatei(datei);
  return st && eigeneListeLesen(vermerkZu(datei)).contains(kennung(*st));
}

// What tells a rescue apart from a later file of the same name.
QString schluessel(const Gerettet& g) {
  return QString::number(g.zeit.toMSecsSinceEpoch()) + u' ' + g.datei;
}

// Opened as the program's own files are; its values counted from the
// header alone.
std::optional<Gerettet> gerettet(const QString& datei) {
  Dateifehler fehler = Dateifehler::Keiner;
  struct stat st {};
  const int fd = dateiOeffnen(QFile::encodeName(datei).constData(), O_RDONLY, Herkunft::Eigene, fehler, &st);
  if (fd < 0) return std::nullopt;
  Gerettet g{datei, QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000),
             std::nullopt};
  QFile quelle;
  if (quelle.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    g.werte = messwertanzahl(quelle);
  else
    ::close(fd);
  return g;
}

// Where the program folder takes no file (read-only, full), the rescues go
// elsewhere, and the list of those told of goes to the application data
// folder: read where it is written, so that each is told of once.
QString gemeldetListe() {
  const QString imProgrammordner = eigenerDateiname(Programmordner::datei(kGemeldet));
  if (dateiSchreibbar(imProgrammordner)) return imProgrammordner;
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

void alsRettungVermerken(const QString& datei) {
  if (const std::optional<struct stat> st = eigeneDatei(datei))
    dateiErsetzen(vermerkZu(datei), kennung(*st).toUtf8() + '\n', Verweise::NurEigene);
}

Rettungsmeldung::Rettungsmeldung(QStringList sicherungsordner, QStringList rettungsorte, QString gemeldetListe)
    : sicherungsordner_(std::move(sicherungsordner)),
      rettungsorte_(std::move(rettungsorte)),
      gemeldetListe_(std::move(gemeldetListe)) {}

QList<Gerettet> Rettungsmeldung::alle() const {
  QStringList dateien;
  for (const QString& ordner : sicherungsordner_) {
    const QString datei = QDir(ordner).filePath(kSicherheitsdatei);
    if (alsRettungVermerkt(datei)) dateien << QFileInfo(datei).absoluteFilePath();
  }
  for (const QString& ordner : rettungsorte_) dateien << rettungenIn(ordner);
  dateien.removeDuplicates();
  QList<Gerettet> alle;
  for (const QString& datei : dateien)
    if (const std::optional<Gerettet> g = gerettet(datei)) alle << *g;
  std::stable_sort(alle.begin(), alle.end(), [](const Gerettet& a, const Gerettet& b) { return a.zeit > b.zeit; });
  return alle;
}

QList<Gerettet> Rettungsmeldung::neue(const QList<Gerettet>& alle) const {
  const QStringList liste = eigeneListeLesen(gemeldetListe_);
  const QSet<QString> bekannt(liste.begin(), liste.end());
  QList<Gerettet> neue;
  for (const Gerettet& g : alle)
    if (!bekannt.contains(schluessel(g))) neue << g;
  return neue;
}

bool Rettungsmeldung::gemeldet(const QList<Gerettet>& alle, int* fehler) const {
  QByteArray inhalt;
  for (const Gerettet& g : alle) inhalt += schluessel(g).toUtf8() + '\n';
  return dateiErsetzen(gemeldetListe_, inhalt, Verweise::NurEigene, fehler);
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
  const QFileInfo info(datei);
  if (istRettungsname(info.fileName()) || info.fileName().compare(kSicherheitsdatei, Qt::CaseInsensitive) == 0)
    return true;
  return Programmordner::istRettungsort(info.absolutePath());
}

void neueRettungenMelden(const std::function<void(const QString&)>& oeffnen) {
  const QString liste = gemeldetListe();
  const Rettungsmeldung meldung(
      QStringList{Programmordner::pfad(), sicherungsordner()} + eigeneKopieOrdner(Programmordner::pfad()),
      Programmordner::rettungsorte(), liste);
  const QList<Gerettet> alle = meldung.alle();
  const QList<Gerettet> neue = meldung.neue(alle);
  if (neue.isEmpty()) return;
  // Remembered before the box: an end while it is open has told of them too.
  int fehler = 0;
  if (!meldung.gemeldet(alle, &fehler))
    Tolvek::FehlerProtokollieren(QStringLiteral("Programmstart"), Laufzeitfehler::kPfadZugriff,
                                 zugriffsfehlerText(liste, fehler) +
                                     QStringLiteral("; die geretteten Messwerte werden beim nächsten Start "
                                                    "wieder gemeldet."));
  if (Tolvek::meldungen().zeigen(Rettungsmeldung::text(neue), kAnwendungstitel, Knoepfe::JaNein, Symbol::Frage,
                                 Antwort::Ja) == Antwort::Ja)
    oeffnen(neue.first().datei);
}

}  // namespace pv

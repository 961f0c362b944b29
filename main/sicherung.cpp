#include "sicherung.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "common/programmordner.h"
#include "common/textdatei.h"
#include "main/hauptzustand.h"
#include "main/messdatei.h"
#include "main/ordnersperre.h"

namespace pv {

QString sicherungsordner() {
  // A further copy's folder, checked again right before each write.
  const QString& eigener = hauptmodul().Sicherungsordner;
  return eigener.isEmpty() ? Programmordner::pfad() : gepruefterOrdner(eigener);
}

QString sicherungsdatei(const QString& name) { return eigenerDateiname(QDir(sicherungsordner()).filePath(name)); }

QString zwischenspeicherFehlerText(const QTime& zeit) {
  return QStringLiteral("Zwischenspeichern um %1 fehlgeschlagen!").arg(zeit.toString(QStringLiteral("HH:mm:ss")));
}

QString messungBeendetText(bool zwischenGespeichert, bool sicherheitGespeichert, const QString& ordner) {
  const QString text = QStringLiteral("Die Messung ist beendet!");
  if (zwischenGespeichert && sicherheitGespeichert) return text;
  const QString was = !zwischenGespeichert && !sicherheitGespeichert
                          ? QStringLiteral("Die Zwischenspeicherung und die Sicherheitsdatei konnten")
                      : !zwischenGespeichert ? QStringLiteral("Die Zwischenspeicherung konnte")
                                             : QStringLiteral("Die Sicherheitsdatei konnte");
  return text + QStringLiteral("\r\n\r\n") + nichtGeschriebenText(was, ordner);
}

QString nichtGeschriebenText(const QString& was, const QString& ordner) {
  return QStringLiteral("%1 im Ordner\r\n%2\r\nnicht geschrieben werden.\r\n"
                        "Bitte speichern Sie die Messung mit \"Speichern unter...\".")
      .arg(was, QDir::toNativeSeparators(ordner));
}

namespace {

// The values, their times and the measurement's start and end.
size_t werteSumme(const Messdaten& d) {
  const size_t n = std::min({size_t(std::max(d.m, 0)) + 1, d.x.size(), d.y.size()});
  size_t summe = qHashBits(d.x.data(), n * sizeof(float));
  summe = qHashBits(d.y.data(), n * sizeof(float), summe);
  return qHashMulti(summe, d.m, d.MesBeg, d.MesEnd);
}

// What tells the file at `datei` apart from another one at its name, or
// from itself changed; empty where there is none.
QString dateistand(const QString& datei) {
  struct stat st {};
  if (datei.isEmpty() || ::stat(QFile::encodeName(datei).constData(), &st) != 0) return {};
  return QStringLiteral("%1 %2 %3 %4.%5")
      .arg(st.st_dev)
      .arg(st.st_ino)
      .arg(st.st_size)
      .arg(st.st_mtim.tv_sec)
      .arg(st.st_mtim.tv_nsec);
}

}  // namespace

void herkunftMerken(const QString& datei) {
  Hauptmodul& h = hauptmodul();
  Hauptmodul::Herkunft neu{datei, werteSumme(h.messdaten), dateistand(datei)};
  // Read by the rescue of an end the main thread does not come to.
  const auto aenderung = h.messdaten.aendern();
  h.herkunft = std::move(neu);
}

QString unveraendertIn() {
  const Hauptmodul& h = hauptmodul();
  const Hauptmodul::Herkunft& k = h.herkunft;
  // Also asked by the rescue of an end the main thread does not come to.
  const std::unique_lock<std::timed_mutex> lesen(h.messdaten.sperre(), std::chrono::seconds(1));
  if (!lesen || k.stand.isEmpty() || k.werte != werteSumme(h.messdaten) || dateistand(k.datei) != k.stand) return {};
  return k.datei;
}

namespace {

// Where `pfad` is a file of the user's own, it as `Ersatzdatei`, held open
// as every file the program reads is opened; else one with no path.
Ersatzdatei ersatzdatei(const QString& pfad) {
  Dateifehler fehler = Dateifehler::Keiner;
  const int fd = dateiOeffnen(QFile::encodeName(pfad).constData(), O_RDONLY, Herkunft::Eigene, fehler);
  if (fd < 0) return {};
  return {pfad, std::shared_ptr<const int>(new int(fd), [](const int* f) {
            ::close(*f);
            delete f;
          })};
}

// Whether the name of `vorige` in `ordner` still holds that very file.
bool nochEigene(const Ersatzdatei& vorige, const QString& ordner) {
  struct stat offen {}, jetzt {};
  return vorige.offen && ::fstat(*vorige.offen, &offen) == 0 &&
         ::lstat(QFile::encodeName(vorige.pfad).constData(), &jetzt) == 0 && S_ISREG(jetzt.st_mode) &&
         jetzt.st_dev == offen.st_dev && jetzt.st_ino == offen.st_ino &&
         echterPfad(QFileInfo(vorige.pfad).absolutePath()) == echterPfad(ordner);
}

// Whether `ordner` lies in one of the shared folders `gemeinsam`.
bool inGemeinsamem(const QString& ordner, const QStringList& gemeinsam) {
  const QString basis = echterPfad(QFileInfo(ordner).path());
  return std::any_of(gemeinsam.cbegin(), gemeinsam.cend(),
                     [&basis](const QString& b) { return echterPfad(b) == basis; });
}

// Puts `inhalt` into `ordner` as this copy's rescue: over `vorige` while
// its name still holds that file, else under a rescue name still free. A
// `vorige` in another folder (a checkpoint's, where the folder of the saves
// took none then) holds some of these values only: it goes once they are
// written, so that the next start tells of them once.
QString retten(const QByteArray& inhalt, const QString& ordner, Ersatzdatei& vorige,
               const std::function<QString(qint64)>& namen, const QStringList& gemeinsam) {
  if (ordner.isEmpty()) return {};
  const bool ueberVorige = nochEigene(vorige, ordner);
  const QString geschrieben =
      ueberVorige ? (dateiErsetzen(vorige.pfad, inhalt, Verweise::NurEigene) ? vorige.pfad : QString())
                  : dateiUnterFreiemNamen(ordner, namen, inhalt);
  if (geschrieben.isEmpty()) return {};
  const QString voriger = QFileInfo(vorige.pfad).absolutePath();
  if (!ueberVorige && nochEigene(vorige, voriger) && ::unlink(QFile::encodeName(vorige.pfad).constData()) == 0 &&
      inGemeinsamem(voriger, gemeinsam))
    ::rmdir(QFile::encodeName(voriger).constData());
  vorige = ersatzdatei(geschrieben);
  return geschrieben;
}

// The folder of this user's own in `basis` for a rescue: that of `vorige`
// first, which may be one of unique name, then rettungsordner, then one of
// unique name already there, else a new one; `angelegt` says whether it
// was made now. Empty when none can be made.
QString eigenerOrdnerIn(const QString& basis, const Ersatzdatei& vorige, bool& angelegt) {
  angelegt = false;
  const QString voriger = QFileInfo(vorige.pfad).absolutePath();
  if (!vorige.pfad.isEmpty() && echterPfad(QFileInfo(voriger).path()) == echterPfad(basis) && eigenerOrdner(voriger))
    return voriger;
  const QString ordner = Programmordner::rettungsordner(basis);
  if (::mkdir(QFile::encodeName(ordner).constData(), 0700) == 0) {
    angelegt = true;
    return ordner;
  }
  const QStringList eigene = Programmordner::eigeneRettungsordnerIn(basis);
  if (!eigene.isEmpty()) return eigene.first();
  QByteArray neu = QFile::encodeName(ordner) + "-XXXXXX";
  if (!::mkdtemp(neu.data())) return {};
  angelegt = true;
  return QFile::decodeName(neu);
}

}  // namespace

QString gerettetIn(const QByteArray& inhalt) {
  const QString datei = unveraendertIn();
  QByteArray dort;
  if (!rettungsnummer(QFileInfo(datei).fileName()) ||
      inGemeinsamem(QFileInfo(datei).absolutePath(), Programmordner::rettungsbasen()) ||
      !dateiLesen(datei, dort, inhalt.size() + kMesstextHoechstlaenge, Herkunft::Eigene))
    return {};
  const Leseergebnis gerettet = messdateiAuswerten(dort);
  const Leseergebnis jetzt = messdateiAuswerten(inhalt);
  return gerettet.gelesen() && jetzt.gelesen() && gerettet.inhalt.texte == jetzt.inhalt.texte ? datei : QString();
}

Ersatzorte ersatzorte() {
  const QString programm = Programmordner::pfad();
  const QStringList weitere = programm.isEmpty() ? QStringList() : QStringList{programm} + eigeneKopieOrdner(programm);
  return {sicherungsordner(), Programmordner::anwendungsdaten(), Programmordner::rettungsbasen(), weitere};
}

QStringList rettungsordner(const Ersatzorte& orte) {
  QStringList alle = QStringList{orte.sicherungsordner} + orte.weitere + QStringList{orte.anwendungsdaten};
  for (const QString& basis : orte.gemeinsam) alle << Programmordner::eigeneRettungsordnerIn(basis);
  QStringList ordner, echte;
  for (const QString& o : alle) {
    const QString echt = echterPfad(o);
    if (o.isEmpty() || echte.contains(echt)) continue;
    echte << echt;
    ordner << o;
  }
  return ordner;
}

std::function<QString(qint64)> neueRettungsnamen(const QStringList& ordner) {
  qint64 hoechste = 0;
  for (const QString& o : ordner)
    for (const QString& datei : rettungenIn(o))
      hoechste = std::max(hoechste, rettungsnummer(QFileInfo(datei).fileName()).value_or(0));
  const qint64 ab = std::min(hoechste, qint64(1) << 53) + 1;
  const qint64 eigene = ::geteuid();
  return [ab, eigene](qint64 n) {
    const qint64 nummer = ab + n - 1;
    return rettungsname(ab <= eigene && nummer >= eigene ? nummer + 1 : nummer);
  };
}

Rettung sicherheitsdateiAblegen(const QByteArray& inhalt, const Ersatzorte& orte, Ersatzdatei& vorige) {
  const std::function<QString(qint64)> namen = neueRettungsnamen(rettungsordner(orte));
  Rettung r{retten(inhalt, orte.sicherungsordner, vorige, namen, orte.gemeinsam), {orte.sicherungsordner}};
  if (!r.datei.isEmpty()) return r;
  if (!orte.anwendungsdaten.isEmpty() && echterPfad(orte.anwendungsdaten) != echterPfad(orte.sicherungsordner)) {
    r.ordner << orte.anwendungsdaten;
    if (QDir().mkpath(orte.anwendungsdaten))
      r.datei = retten(inhalt, orte.anwendungsdaten, vorige, namen, orte.gemeinsam);
    if (!r.datei.isEmpty()) return r;
  }
  for (const QString& basis : orte.gemeinsam) {
    bool angelegt = false;
    const QString eigener = eigenerOrdnerIn(basis, vorige, angelegt);
    r.ordner << (eigener.isEmpty() ? Programmordner::rettungsordner(basis) : eigener);
    if (!eigener.isEmpty()) r.datei = retten(inhalt, eigener, vorige, namen, orte.gemeinsam);
    if (!r.datei.isEmpty()) return r;
    if (angelegt) ::rmdir(QFile::encodeName(eigener).constData());
  }
  return r;
}

QString sicherheitsdateiAusweichText(const Rettung& rettung, const QString& unveraendert) {
  QStringList abgelehnt;
  for (const QString& ordner : rettung.ordner) abgelehnt << QDir::toNativeSeparators(ordner);
  if (!rettung.datei.isEmpty()) abgelehnt.removeLast();
  const QString wo = abgelehnt.size() == 1
                         ? QStringLiteral("im Ordner %1 nicht").arg(abgelehnt.first())
                         : QStringLiteral("weder im Ordner ") + abgelehnt.join(QStringLiteral(" noch im Ordner "));
  const QString folge =
      !rettung.datei.isEmpty()
          ? QStringLiteral("die Messwerte sind in %1 gesichert.").arg(QDir::toNativeSeparators(rettung.datei))
      : !unveraendert.isEmpty()
          ? QStringLiteral("die Messwerte sind unverändert in der Datei %1, aus der sie geöffnet wurden.")
                .arg(QDir::toNativeSeparators(unveraendert))
          : QStringLiteral("die nicht gespeicherten Messwerte sind verloren.");
  return QStringLiteral("Die Sicherheitsdatei konnte %1 geschrieben werden; %2").arg(wo, folge);
}

}  // namespace pv

/*
 * Checks and converts the long-term measurement settings between the stored Einstellungen and the
 * dialog's Langzeitfelder, decides which names the intermediate-save file may take, and computes
 * the waiting time between values. langzeitfelderLaden fills the fields from the settings and also
 * corrects the settings themselves: a too-short duration and an empty file name.
 * langzeitfelderUebernehmen checks the fields in a fixed order, reports the first bad one through
 * Meldungen, and writes the settings only when every check passes. wartezeitBerechnen turns a
 * chosen or typed duration in hours and a count of values into seconds per value, refusing or
 * asking about extreme inputs.
 */
#include "langzeit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>

#include "acquisition/systemports.h"
#include "common/meldungen.h"
#include "common/programmordner.h"
#include "common/textdatei.h"
#include "common/zahlen.h"
#include "common/zahlenformat.h"
#include "devices/geraetedatei.h"
#include "devices/geraetetabelle.h"
#include "main/einstellungsdatei.h"
#include "main/fensterlogik.h"
#include "main/ordnersperre.h"
#include "main/sicherung.h"

namespace pv {

namespace {

// The pictures the program shows: the computer's, and each one a device
// file in the program folder names (by its file name, wherever it lies).
QStringList bilddateien() {
  QStringList namen;
  for (int16_t bild = 0; bild < kComputerbilder; ++bild) namen << computerbildDatei(bild);
  for (const QString& datei : geraetedateienIn(Programmordner::pfad())) {
    const QString bild = geraetedateiTexte(Programmordner::datei(datei)).value(QStringLiteral("Bilddatei"));
    // Keeps only the part after the last '/' or '\\'. Where there is neither, lastIndexOf gives -1
    // and the whole name stays; "bilder\\g.bmp" becomes "g.bmp".
    namen << bild.mid(std::max(bild.lastIndexOf(u'/'), bild.lastIndexOf(u'\\')) + 1);
  }
  return namen;
}

}  // namespace

// Rejects empty or blank names, "." and "..", and anything with a separator, so the file always
// lies directly in the folder it is joined to.
bool zwischenspeicherDateiErlaubt(const QString& name) {
  // A plain name of a file in the folder, nothing that leads elsewhere.
  if (name.trimmed().isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\')) {
    return false;
  }
  // Compared in any case: the device and sensor lists take "*.GER" too.
  // Each also under the names the program gives its own files beside other
  // users' ones ("ErrLog-0.txt").
  const QStringList programmdateien = QStringList{kIniDatei,
                                                 kAlteIniDatei,
                                                 QStringLiteral("ErrLog.txt"),
                                                 QStringLiteral("DebugData.txt"),
                                                 kComPortDatei,
                                                 kSicherheitsdatei,
                                                 kSperrdatei,
                                                 QStringLiteral("pelvaron"),
                                                 QFileInfo(QCoreApplication::applicationFilePath()).fileName()} +
                                     bilddateien();
  for (const QString& datei : programmdateien) {
    // Empty entries are skipped; a device file naming no picture gives one.
    if (!datei.isEmpty() && istEigenerName(name, datei)) return false;
  }
  // Rescue names, and ".ger" and ".pvf" in any case, are refused as well, so "X.GER" fails.
  return !istRettungsname(name) && !name.endsWith(QStringLiteral(".ger"), Qt::CaseInsensitive) &&
         !name.endsWith(QStringLiteral(".pvf"), Qt::CaseInsensitive);
}

QString wartezeitText(float sekunden, QChar dezimal) {
  // Zero and negative times give "0" without going through the formatter.
  if (sekunden <= 0) return QStringLiteral("0");
  return Tolvek::zahlFormatieren(sekunden, 0, 1, dezimal, {}).text;
}

// Takes the settings by reference, because it corrects them as well as reading them.
Langzeitfelder langzeitfelderLaden(Einstellungen& e, QChar dezimal) {
  Langzeitfelder f;
  f.messEndeAuto = e.MessendeAutomatisch;
  // A duration under 60 s is raised to 60 s in the settings themselves.
  if (e.Messdauer < 60) e.Messdauer = 60;
  // For example, 7200 s gives 2 > 1, so it is shown as "2" in hours, while 3600 s gives 1 and is
  // shown as "60" in minutes.
  f.stunden = e.Messdauer / 3600 > 1;
  f.messDauer = singleText(e.Messdauer / (f.stunden ? 3600.0f : 60.0f), dezimal);
  f.zwischenspeichern = e.ZwischenspeichernAutomatisch;
  // A positive interval is shown in minutes, so 900 s becomes "15"; otherwise the field keeps its
  // default.
  if (e.ZwischenspeichernZeit > 0) f.zwischenspeichernMinuten = singleText(e.ZwischenspeichernZeit / 60, dezimal);
  // An empty file name is replaced by kStandardZsDatei in the settings too.
  if (e.ZwischenspeichernDatei.isEmpty()) e.ZwischenspeichernDatei = kStandardZsDatei;
  f.zsDatei = e.ZwischenspeichernDatei;
  f.timeOut = e.TimeOutON == 1;
  f.timeOutZeit = singleText(e.TimeOutTime, dezimal);
  f.min = e.CheckMinON == 1;
  f.minWert = singleText(e.CheckMin, dezimal);
  f.max = e.CheckMaxON == 1;
  f.maxWert = singleText(e.CheckMax, dezimal);
  return f;
}

bool langzeitfelderUebernehmen(const Langzeitfelder& f, const QString& ordner, QChar dezimal,
                               Einstellungen& e, Meldungen& meldungen) {
  // feld names the field being checked, so fehlt's message points at the first failing one.
  // Because all writes come at the end, a failure leaves e untouched.
  QString feld;
  const auto fehlt = [&] {
    meldungen.hinweis(QStringLiteral("Fehlende oder unzulässige Eingabe bei ") + feld);
    return false;
  };
  const auto zahl = [&](const QString& text) { return singleLesen(text, dezimal); };

  feld = QStringLiteral("Messdauer");
  float d = 0;
  // The duration is checked only when the automatic end is on; otherwise d stays 0 and is stored
  // as 0. For example, "2" in hours gives 7200 s. The limits 60 to 3600000 s are 1 minute to 1000
  // hours.
  if (f.messEndeAuto) {
    const auto wert = zahl(f.messDauer);
    if (!wert) return fehlt();
    d = *wert * (f.stunden ? 3600.0f : 60.0f);
    if (d < 60 || d > 3600000) {
      meldungen.hinweis(QStringLiteral("Die eingegebene Messdauer kann nicht übernommen werden.\r\n"
                                       "Bitte ändern Sie den Wert! (min. 1 Minute, max. 1000 Stunden)"));
      return false;
    }
  }

  feld = QStringLiteral("Zwischenspeichern-Intervall");
  const auto minuten = zahl(f.zwischenspeichernMinuten);
  // The interval must be a number even while intermediate saving is off; its range, 0.5 min = 30 s
  // to 1439 min = 86340 s, is checked only while saving is on.
  if (!minuten) return fehlt();
  const float s = *minuten * 60;
  if (f.zwischenspeichern && (s < 30 || s > 86340)) {
    meldungen.hinweis(QStringLiteral("Die Zwischenspeicherungs-Zeit muss zwischen 0,5 und 1439 Minuten liegen.\r\n"
                                     "Bitte korrigieren Sie Ihre Eingaben"));
    return false;
  }

  // A folder that takes no file only matters while intermediate saving is
  // on; then it is said as such, not as a wrong entry.
  feld = QStringLiteral("Datei für Zwischenspeicherung");
  if (!zwischenspeicherDateiErlaubt(f.zsDatei)) return fehlt();
  if (f.zwischenspeichern && !dateiSchreibbar(QDir(ordner).filePath(f.zsDatei))) {
    meldungen.hinweis(QStringLiteral("Die Datei \"%1\" für die Zwischenspeicherung kann im Ordner\r\n"
                                     "%2\r\n"
                                     "nicht geschrieben werden.\r\n"
                                     "Bitte wählen Sie einen anderen Dateinamen oder schalten Sie das "
                                     "Zwischenspeichern aus.")
                          .arg(f.zsDatei, QDir::toNativeSeparators(ordner)));
    return false;
  }

  // A negative time-out would be a watchdog that cannot run.
  feld = QStringLiteral("'Time Out'-Zeit");
  const auto t = zahl(f.timeOutZeit);
  // The time-out must be a number of at least 0 even when the time-out is switched off.
  if (!t || *t < 0) return fehlt();

  feld = QStringLiteral("Messbereich Minimum");
  const auto mn = zahl(f.minWert);
  if (!mn) return fehlt();
  feld = QStringLiteral("Messbereich Maximum");
  const auto mx = zahl(f.maxWert);
  if (!mx) return fehlt();
  // Equal limits pass; only a minimum above the maximum is refused. Both limits must be numbers
  // even when switched off.
  if (*mn > *mx) {
    meldungen.hinweis(QStringLiteral("Messbereich-Maximum muss größer sein als Messbereich-Minimum.\r\n"
                                     "Bitte korrigieren Sie Ihre Eingaben"));
    return false;
  }

  e.MessendeAutomatisch = f.messEndeAuto;
  e.Messdauer = d;
  e.ZwischenspeichernAutomatisch = f.zwischenspeichern;
  e.ZwischenspeichernZeit = s;
  e.ZwischenspeichernDatei = f.zsDatei;
  e.TimeOutON = f.timeOut ? 1 : 0;
  e.TimeOutTime = *t;
  e.CheckMinON = f.min ? 1 : 0;
  e.CheckMin = *mn;
  e.CheckMaxON = f.max ? 1 : 0;
  e.CheckMax = *mx;
  return true;
}

std::optional<float> wartezeitBerechnen(const Wartezeitwahl& wahl, QChar dezimal, Meldungen& meldungen) {
  // Choice 0 means the typed text, 1..6 pick hours, and any other choice leaves h empty, which
  // gives the "unmöglich" message.
  static constexpr std::array<float, 7> kStunden{0, 1, 2, 3, 6, 12, 24};
  // Choice 0 means the typed count and 1..5 pick a preset.
  static constexpr std::array<int32_t, 6> kAnzahl{0, 1000, 5000, 10000, 20000, 30000};
  const auto unmoeglich = [&]() -> std::optional<float> {
    meldungen.hinweis(QStringLiteral("Mit diesen Angaben kann die Wartezeit nicht berechnet werden.\r\n"
                                     "Überprüfen Sie bitte Ihre Eingaben."));
    return std::nullopt;
  };

  std::optional<float> h;
  if (wahl.dauer == 0) {
    h = singleLesen(wahl.dauerText, dezimal);
  } else if (wahl.dauer >= 1 && wahl.dauer <= 6) {
    h = kStunden[wahl.dauer];
  }
  std::optional<int32_t> n;
  if (wahl.anzahl == 0) {
    if (const auto z = zahlLesen(wahl.anzahlText, dezimal)) n = ganzzahl32(*z);
  } else if (wahl.anzahl >= 1 && wahl.anzahl <= 5) {
    n = kAnzahl[wahl.anzahl];
  }
  if (!h || !n) return unmoeglich();

  // Over 10000 h is always refused. Over 1000 h asks first, with "Nein" as the default.
  if (*h > 10000) {
    meldungen.zeigen(QStringLiteral("Bis Sie diese Messung abgeschlossen hätten \r\n"
                                    "wäre Ihr Computersystem derart veraltet,\r\n"
                                    "dass man Ihr Messergebnis anzweifeln würde ;-)\r\n"
                                    "Wählen Sie deshalb bitte eine kürzere Messdauer."),
                     QString(), Knoepfe::Ok, Symbol::Ausruf, Antwort::Ok);
    return std::nullopt;
  }
  if (*h > 1000) {
    const Antwort a = meldungen.zeigen(QStringLiteral("Ihre Messung erstreckt sich über einen Zeitraum\r\n"
                                                      "von mehr als einem Monat. Sind Sie sicher,\r\n"
                                                      "dass Sie die richtige Einstellung gewählt haben?\r\n"
                                                      "(Nehmen Sie doch etwas Rücksicht auf Ihren Computer!)"),
                                       QStringLiteral("Laaannggzeitmessung!!"), Knoepfe::JaNein, Symbol::Ausruf,
                                       Antwort::Nein);
    if (a != Antwort::Ja) return std::nullopt;
  }
  // A count of 0 fails only at the division, after the duration's own
  // messages. A duration of 0 hours or a negative count gives a waiting time
  // of at most 0, which is shown as "0".
  if (*n == 0) return unmoeglich();
  // Computed in double. For example, 24 h and 1000 values give 86400 / 1000 = 86.4 s.
  const double sekunden = static_cast<double>(*h) * 3600.0;
  const auto w = static_cast<float>(sekunden / *n);
  if (w > 86300) {
    // The smallest count that stays under the limit: 1000 h and 10 values give 3600000 / 86300 ≈
    // 41.7, so k = 42, and 3600000 / 42 ≈ 85714 s.
    const auto k = static_cast<int64_t>(std::floor(sekunden / 86300.0)) + 1;
    meldungen.zeigen(QStringLiteral("Bei dieser Messdauer müssen Sie mindestens %1 Messwerte einstellen.\r\n"
                                    "(Mindestens ein Messwert pro Tag!)")
                         .arg(k),
                     QStringLiteral("Achtung"), Knoepfe::Ok, Symbol::Kritisch, Antwort::Ok);
    return std::nullopt;
  }
  return w;
}

}  // namespace pv

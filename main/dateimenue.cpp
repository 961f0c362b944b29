/*
 * Runs the file menu: open, save, save as, export and the recent-files list, plus the measurement
 * label's tooltip. Opening first goes through vorOeffnenFragen, which may call MMesSpUn_Click for
 * an unsaved measurement with values. MessungEinlesen then reads the file into
 * hauptmodul().messdaten and the texts through Aufnahme, updates the labels, and either enters the
 * file in the recent list or, for a rescue file, leaves the measurement unnamed and unsaved.
 * Saving writes through Aufnahme::MessungSpeichern, then sets MessungGespeichert and the recent
 * list. The recent list is kept as menu captions of the form "&n path", which the free functions
 * number, split and filter.
 */
#include "dateimenue.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <algorithm>

#include "common/cp1252.h"
#include "common/dateiauswahl.h"
#include "common/fehlerbehandlung.h"
#include "common/meldungen.h"
#include "common/tolvek.h"
#include "main/aufnahme.h"
#include "main/form1.h"
#include "main/hauptzustand.h"
#include "main/messdatei.h"
#include "main/rettungen.h"
#include "main/sicherung.h"

namespace pv {

namespace {

// Example: 3 and C:\a.MES give "&3 C:\a.MES", the ampersand making the digit the entry's shortcut
// key.
QString beschriftung(int nummer, const QString& pfad) {
  return u'&' + QString::number(nummer) + u' ' + pfad;
}

const QString kFilterMessung = QStringLiteral("Pelvaron Messung (*.MES)");
const QString kKeineMesswerte = QStringLiteral("Es liegen keine Messwerte vor!");

// A control character: a line end would cut the settings line short and
// leave another file's path behind; a tab splits a menu entry.
bool hatSteuerzeichen(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

}  // namespace

// Falls back to "Messung1" when the start text does not parse with kMesszeitFormat, which includes
// an empty one.
QString messungNachBeginn(const QString& beginn) {
  const QDateTime zeit = QDateTime::fromString(beginn, kMesszeitFormat);
  return zeit.isValid() ? QStringLiteral("Messung ") + zeit.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"))
                        : QStringLiteral("Messung1");
}

// Everything after the first blank, so "&2 C:\My Files\a.MES" gives "C:\My Files\a.MES" with the
// path's own blanks kept; a caption without a blank gives an empty path.
QString letzteDateiPfad(const QString& beschriftung) {
  const qsizetype blank = beschriftung.indexOf(u' ');
  return blank < 0 ? QString() : beschriftung.mid(blank + 1);
}

// Captions that cp1252 cannot hold or that contain a control character are dropped. Entries before
// the first drop stay as they are; each later one is renumbered to its new place, so with three
// entries and the second dropped the third becomes "&2 path".
QStringList letzteDateienSpeicherbar(const QStringList& beschriftungen) {
  QStringList speicherbar;
  for (qsizetype k = 0; k < beschriftungen.size(); ++k) {
    const QString& b = beschriftungen[k];
    if (!istCp1252(b) || hatSteuerzeichen(b)) continue;
    const qsizetype neu = speicherbar.size();
    speicherbar << (neu == k ? b : beschriftung(static_cast<int>(neu + 1), letzteDateiPfad(b)));
  }
  return speicherbar;
}

// Moves `datei` to the front and renumbers from 1. Paths compare case-insensitively; of several
// matches only the last is removed. A new file in a full list first cuts it to anzahl − 1: with
// anzahl 4 and A B C D, adding E gives E A B C. With anzahl 0 or less the result holds only the
// new file.
QStringList letzteDateienVerwalten(const QStringList& beschriftungen, const QString& datei, int anzahl) {
  QStringList pfade;
  for (const QString& b : beschriftungen) pfade << letzteDateiPfad(b);
  qsizetype gefunden = -1;
  for (qsizetype k = 0; k < pfade.size(); ++k) {
    if (pfade[k].compare(datei, Qt::CaseInsensitive) == 0) gefunden = k;
  }
  if (gefunden >= 0) {
    pfade.removeAt(gefunden);
  } else if (pfade.size() >= anzahl) {
    pfade = pfade.mid(0, std::max(anzahl - 1, 0));
  }
  pfade.prepend(datei);
  QStringList ergebnis;
  for (qsizetype k = 0; k < pfade.size(); ++k) ergebnis << beschriftung(static_cast<int>(k + 1), pfade[k]);
  return ergebnis;
}

// The recent entries call back through the form's letzteDateiGewaehlt with a 1-based index.
Dateimenue::Dateimenue(Form1& form, Aufnahme& aufnahme) : QObject(&form), f_(form), aufnahme_(aufnahme) {
  for (QAction* a : {f_.MMesOeff, f_.MSpeichern, f_.MMesSpUn, f_.MExport}) a->setEnabled(true);
  connect(f_.MMesOeff, &QAction::triggered, this, &Dateimenue::MMesOeff_Click);
  connect(f_.MSpeichern, &QAction::triggered, this, &Dateimenue::MSpeichern_Click);
  connect(f_.MMesSpUn, &QAction::triggered, this, &Dateimenue::MMesSpUn_Click);
  connect(f_.MExport, &QAction::triggered, this, &Dateimenue::MExport_Click);
  f_.letzteDateiGewaehlt = [this](int index) { MLetzte4_Click(index); };
  // Mouse tracking delivers move events without a pressed button, so the tooltip text is brought
  // up to date as the pointer moves.
  f_.MessungLabel->setMouseTracking(true);
  f_.MessungLabel->installEventFilter(this);
}

bool Dateimenue::eventFilter(QObject* objekt, QEvent* ereignis) {
  const QEvent::Type art = ereignis->type();
  // The event is never consumed, so the tooltip still shows with the text just set.
  if (objekt == f_.MessungLabel && (art == QEvent::MouseMove || art == QEvent::Enter || art == QEvent::ToolTip)) {
    MessungLabel_MouseMove();
  }
  return QObject::eventFilter(objekt, ereignis);
}

void Dateimenue::MessungLabel_MouseMove() {
  // With tooltips off, the text is cleared only when one is set.
  if (hauptmodul().einstellungen.Tooltipps) {
    f_.MessungLabel->setToolTip(AktuelleDatei);
  } else if (!f_.MessungLabel->toolTip().isEmpty()) {
    f_.MessungLabel->setToolTip(QString());
  }
}

bool Dateimenue::vorOeffnenFragen() {
  // Whatever was opened or saved before, a measurement that is not saved
  // and holds values is asked about.
  const Hauptmodul& h = hauptmodul();
  // No values means nothing to lose, so nothing is asked.
  if (h.MessungGespeichert || h.messdaten.m < 1) return true;
  const Antwort a = Tolvek::meldungen().zeigen(
      QStringLiteral("Die aktuelle Messung ist noch nicht gespeichert!\nMöchten Sie die Messung jetzt speichern?"),
      QStringLiteral("Messung vorher speichern?"), Knoepfe::JaNeinAbbrechen, Symbol::Frage, Antwort::Ja);
  if (a == Antwort::Abbrechen) return false;
  // A save that was cancelled or failed keeps the measurement: no open.
  if (a == Antwort::Ja) return MMesSpUn_Click();
  return true;
}

void Dateimenue::MessungEinlesen(const QString& datei) {
  Hauptmodul& h = hauptmodul();
  // Starts from the current texts; the reader fills them from the file.
  Messtexte texte = aufnahme_.messtexte();
  const Leseergebnis r = pv::MessungEinlesen(datei, h.MessungLaeuft, h.messdaten, texte,
                                         [this](const QString& s) { f_.StatusSetzen(s); });
  // After a failed read nothing below changes: labels, saved flag and recent list stay as they
  // were.
  if (!r.gelesen()) return;
  // The table lists the new measurement when it is next activated; until
  // then it shows no row of the old one.
  if (h.TabelleOffen && aufnahme_.tabelleLeeren) aufnahme_.tabelleLeeren();
  aufnahme_.messtexteSetzen(texte);
  f_.LabelNumMW->setText(QString::number(h.messdaten.m));
  f_.MesBegLabel->setText(messzeitText(h.messdaten.MesBeg));
  f_.MesEndLabel->setText(messzeitText(h.messdaten.MesEnd));
  f_.MessungLabel->setText(messungLabelText(datei));
  // All values read count as secured.
  h.WerteGesichert = h.messdaten.m;
  herkunftMerken(datei);
  // Rescued values are saved once the user saves them elsewhere: "Speichern"
  // asks where, under a name from their start, and "Ende" asks first. A
  // rescue folder may be /tmp.
  if (istRettung(datei)) {
    // With the file name cleared, MSpeichern_Click goes to "Speichern unter", and the rescue file
    // never enters the recent list.
    h.messdaten.MessDateiName.clear();
    h.messdaten.Messung = messungNachBeginn(h.messdaten.MesBeg);
    h.MessungGespeichert = false;
    return;
  }
  LetzteDateienVerwalten(datei);
  h.MessungGespeichert = true;
}

void Dateimenue::MMesOeff_Click() {
  Einstellungen& e = hauptmodul().einstellungen;
  if (!vorOeffnenFragen()) return;
  const QString datei = dateiauswahl().dateiZumLesen(&f_, QStringLiteral("Öffnen"), e.OrdnerMessungen,
                                                     kFilterMessung + QStringLiteral(";;Alle Dateien (*.*)"));
  // An empty name means the dialog was cancelled.
  if (datei.isEmpty()) return;
  // Set before reading, so the label's tooltip shows this file even when the read fails.
  AktuelleDatei = datei;
  MessungEinlesen(datei);
}

void Dateimenue::MLetzte4_Click(int index) {
  const QStringList& liste = hauptmodul().einstellungen.LetzteDateien;
  // The index is 1-based; one outside the list is ignored.
  if (index < 1 || index > liste.size()) return;
  // Saving first rewrites the list: the entry clicked is the one opened.
  // A file that is gone is reported by the reader itself.
  Oeffnen(letzteDateiPfad(liste[index - 1]));
}

void Dateimenue::Oeffnen(const QString& datei) {
  if (!vorOeffnenFragen()) return;
  AktuelleDatei = datei;
  MessungEinlesen(datei);
}

bool Dateimenue::MMesSpUn_Click() {
  Hauptmodul& h = hauptmodul();
  Einstellungen& e = h.einstellungen;
  // Refused with a message; vorOeffnenFragen comes here only when values exist.
  if (h.messdaten.m == 0) {
    Tolvek::meldungen().zeigen(kKeineMesswerte, kAnwendungstitel, Knoepfe::Ok, Symbol::Kritisch, Antwort::Ok);
    return false;
  }
  // Gives the dialog a default name.
  if (h.messdaten.Messung.isEmpty()) h.messdaten.Messung = QStringLiteral("Messung1");
  const QString datei = dateiauswahl().dateiZumSchreiben(&f_, QStringLiteral("Speichern unter"), e.OrdnerMessungen,
                                                         h.messdaten.Messung, kFilterMessung, QStringLiteral("MES"));
  if (datei.isEmpty()) return false;
  AktuelleDatei = datei;
  // On failure the measurement stays unsaved and its file name is unchanged, though AktuelleDatei
  // already names the new file.
  if (!aufnahme_.MessungSpeichern(datei)) {
    Tolvek::meldungen().hinweis(QStringLiteral("Beim Speichern der Daten ist ein Fehler aufgetreten!\r\n"
                                               "Bitte überprüfen Sie die Einstellungen und versuchen\r\n"
                                               "Sie es nochmal, da die Daten sonst verloren sein können!"));
    return false;
  }
  h.MessungGespeichert = true;
  feldFarbeSetzen(f_.PicStatStop, kStatusStopRuhe);
  LetzteDateienVerwalten(datei);
  // Later "Speichern" writes to this file without asking.
  h.messdaten.MessDateiName = datei;
  return true;
}

void Dateimenue::MSpeichern_Click() {
  Hauptmodul& h = hauptmodul();
  if (h.messdaten.MessDateiName.isEmpty()) {
    MMesSpUn_Click();
    return;
  }
  // A failed save leaves MessungGespeichert as it was.
  if (!aufnahme_.MessungSpeichern(h.messdaten.MessDateiName)) {
    Tolvek::meldungen().hinweis(QStringLiteral("Es traten Probleme beim Speichern der Datei auf!"));
    return;
  }
  // What is on disk is now the measurement: nothing is lost at exit.
  h.MessungGespeichert = true;
}

void Dateimenue::MExport_Click() {
  if (hauptmodul().messdaten.m == 0) {
    Tolvek::meldungen().zeigen(kKeineMesswerte, kAnwendungstitel, Knoepfe::Ok, Symbol::Kritisch, Antwort::Ok);
    return;
  }
  try {
    // Without an export callback nothing happens; an exception it throws is handed to
    // Tolvek::Fehlerbehandlung with this source label.
    if (exportOeffnen) exportOeffnen();
  } catch (const std::exception& fehler) {
    Tolvek::Fehlerbehandlung(QStringLiteral("Form1 -> MExport"), fehler);
  }
}

void Dateimenue::LetzteDateienVerwalten(const QString& datei) {
  Einstellungen& e = hauptmodul().einstellungen;
  // The list is stored in the settings and the menu shows it at once.
  e.LetzteDateien = letzteDateienVerwalten(e.LetzteDateien, datei, e.LetzteDateienAnzahl);
  f_.LetzteDateienZeigen(e.LetzteDateien);
}

}  // namespace pv

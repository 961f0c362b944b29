/*
 * Drives recording of a measurement from the main window's Start, Pause and Stop buttons. It works
 * through the Form1 widgets, the Verbindung that opens and closes the device, and the shared state
 * in hauptmodul() and erfassungsmodul(). Start resets the measurement data while holding the guard
 * from messdaten.aendern(); Pause and Stop flip AufzeichnungAktiv and MessungLaeuft. spiegel_
 * keeps copies of the form's texts, the info text and the start time, refreshed on each edit. With
 * those copies, sicherheitsdateiInhalt and endzeit can work on another thread without reading
 * widgets. The safety file and intermediate saves are written with NurEigene.
 */
#include "aufnahme.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QThread>

#include "acquisition/erfassungszustand.h"
#include "acquisition/seriellerport.h"
#include "common/fehlerbehandlung.h"
#include "common/laufzeitfehler.h"
#include "common/meldungen.h"
#include "common/tolvek.h"
#include "common/uhr.h"
#include "common/zahlen.h"
#include "main/form1.h"
#include "main/hauptzustand.h"
#include "main/langzeit.h"
#include "main/sicherung.h"
#include "main/verbindung.h"

namespace pv {

namespace {

// The Pause button's text also serves as its state: PauseButton_Click compares it with kAnhalten
// to tell running from paused.
const QString kAnhalten = QStringLiteral("&Anhalten");
const QString kWeiter = QStringLiteral("&Weiter");
constexpr uint32_t kPauseAn = 0x007FFF;
constexpr uint32_t kStopAn = 0x0000FF;

}  // namespace

// Any edit of the description fields, the comment or the processing option refreshes spiegel_. The
// first call fills it before any measurement starts.
Aufnahme::Aufnahme(Form1& form, Verbindung& verbindung) : QObject(&form), f_(form), verbindung_(verbindung) {
  f_.StartButton->setEnabled(true);
  connect(f_.StartButton, &QPushButton::clicked, this, &Aufnahme::StartButton_Click);
  connect(f_.PauseButton, &QPushButton::clicked, this, &Aufnahme::PauseButton_Click);
  connect(f_.StopButton, &QPushButton::clicked, this, &Aufnahme::StopButton_Click);
  for (QLineEdit* feld : {f_.TextMessBezeichnung, f_.TextPhysGr, f_.TextZeichen, f_.TextEinheit})
    connect(feld, &QLineEdit::textChanged, this, &Aufnahme::spiegeln);
  connect(f_.TextKommentar, &QTextEdit::textChanged, this, &Aufnahme::spiegeln);
  for (QRadioButton* option : {f_.OptionMWMessgeraet, f_.OptionLinear, f_.OptionFuehler})
    connect(option, &QRadioButton::toggled, this, &Aufnahme::spiegeln);
  spiegeln();
}

// A missing stop colour leaves the stop lamp as it is; only Stop sets it.
void Aufnahme::farben(uint32_t start, uint32_t pause, std::optional<uint32_t> stop) {
  feldFarbeSetzen(f_.PicStatStart, start);
  feldFarbeSetzen(f_.PicStatPause, pause);
  if (stop) feldFarbeSetzen(f_.PicStatStop, *stop);
}

void Aufnahme::StartButton_Click() {
  Hauptmodul& h = hauptmodul();
  Erfassungszustand& z = erfassungsmodul().zustand;
  try {
    // Asks only when there is at least one unsaved value. The default answer is No.
    if (!h.MessungGespeichert && h.messdaten.m >= 1) {
      const Antwort a = Tolvek::meldungen().zeigen(
          QStringLiteral("Die vorhergehende Messung wurde noch nicht gespeichert!\n"
                         "Möchten Sie trotzdem eine neue Messung starten?\n"
                         "(Achtung - Die alten Messwerte gehen dadurch verloren!)"),
          QStringLiteral("Achtung"), Knoepfe::JaNein, Symbol::Keins, Antwort::Nein);
      if (a != Antwort::Ja) return;
    }
    if (f_.OptionLinear->isChecked()) {
      // Both factors are kept in single precision: a number beyond it is
      // as invalid as no number at all.
      const auto lesen = [&](const QString& text) -> std::optional<float> {
        // An empty factor counts as 0: M empty and T "2" give LinearM 0 and LinearT 2.
        if (text.isEmpty()) return 0.0f;
        return singleLesen(text, h.Dezimaltrennzeichen);
      };
      const auto m = lesen(f_.TextM->text());
      const auto t = lesen(f_.TextT->text());
      if (!m || !t) {
        Tolvek::meldungen().hinweis(QStringLiteral("Ungültige Eingabe bei der Formel für die Lineare Funktion!"));
        return;
      }
      h.einstellungen.LinearM = *m;
      h.einstellungen.LinearT = *t;
    }
    // Remembers whether Start had to connect, so Stop closes only a connection that Start opened.
    if (!z.Verbunden) {
      h.VorStartVerbunden = false;
      verbindung_.CommandPort_Click();
    } else {
      h.VorStartVerbunden = true;
    }
    // Only an open connection brings values; without one nothing would be
    // recorded while the buttons said otherwise.
    if (z.VerbindungFehlgeschlagen || !z.Verbunden) return;

    f_.CommandPort->setEnabled(false);
    f_.EinstellungenErmoeglichen(false);
    f_.StopButton->setEnabled(true);
    f_.PauseButton->setEnabled(true);
    f_.PauseButton->setText(kAnhalten);
    f_.StartButton->setEnabled(false);
    if (h.TabelleOffen && tabelleLeeren) tabelleLeeren();

    Messdaten& d = h.messdaten;
    const QDateTime jetzt = uhren().jetzt();
    h.aufzeichnung.starten(uhren().laufzeitMs(), h.XMaxStart);
    {
      const auto aenderung = d.aendern();
      d.MessDateiName.clear();
      d.MesBeg = jetzt.toString(kMesszeitFormat);
      d.MesEnd.clear();
      d.m = 0;
      // The start wall time and runtime milliseconds let endzeit derive the end time from the
      // runtime clock.
      spiegel_.beginn = jetzt;
      spiegel_.startMs = h.aufzeichnung.StartMs;
    }
    spiegeln();
    f_.MessungLabel->setText(QStringLiteral("unbenannt"));
    f_.MesBegLabel->setText(messzeitText(d.MesBeg));
    f_.MesEndLabel->clear();
    Tolvek::zustand().MessStartDatumZeit = jetzt;
    h.WerteGesichert = 0;
    f_.LabelNumMW->clear();

    farben(kStatusGruenHell, kStatusPauseRuhe, std::nullopt);
    h.AufzeichnungAktiv = true;
    h.MessungLaeuft = true;
    h.MessungGespeichert = false;
  } catch (const Laufzeitfehler& fehler) {
    // Two error numbers get their own message and then run Stop to put the buttons back. Any other
    // error goes to the general handler.
    if (fehler.nummer() == 68 || fehler.nummer() == SeriellerPort::kUngueltigePortnummer) {
      Tolvek::meldungen().zeigen(
          fehler.nummer() == 68 ? QStringLiteral("Es können keine Daten empfangen werden.\r\n"
                                                 "Überprüfen Sie Ihre Comport-Einstellung.")
                                : QStringLiteral("Ungültige Comport-Einstellung.\r\n"
                                                 "Ändern Sie den Comport im Menü 'Einstellungen'."),
          kAnwendungstitel, Knoepfe::Ok, Symbol::Kritisch, Antwort::Ok);
      StopButton_Click();
    } else {
      Tolvek::Fehlerbehandlung(QStringLiteral("StartButton_Click"), fehler);
    }
  } catch (const std::exception& fehler) {
    Tolvek::Fehlerbehandlung(QStringLiteral("StartButton_Click"), fehler);
  }
}

// The button text decides the direction. While paused, the settings become editable only when no
// device is connected.
void Aufnahme::PauseButton_Click() {
  Hauptmodul& h = hauptmodul();
  const Erfassungszustand& z = erfassungsmodul().zustand;
  if (f_.PauseButton->text() == kAnhalten) {
    h.AufzeichnungAktiv = false;
    uebergehen([&] { f_.PauseButton->setText(kWeiter); });
    uebergehen([&] { farben(kStatusGruenDunkel, kPauseAn, std::nullopt); });
    if (!z.Verbunden) uebergehen([&] { f_.EinstellungenErmoeglichen(true); });
  } else {
    // Only a serial device that should be connected gets its port back.
    uebergehen([&] {
      if (z.Verbunden && !z.USBGeraet && !f_.MSComm1->PortOpen()) f_.MSComm1->setPortOpen(true);
    });
    h.AufzeichnungAktiv = true;
    uebergehen([&] { f_.PauseButton->setText(kAnhalten); });
    uebergehen([&] { farben(kStatusGruenHell, kStatusPauseRuhe, std::nullopt); });
    uebergehen([&] { f_.EinstellungenErmoeglichen(false); });
  }
  f_.StatusSetzen(QString());
}

// Disconnects only when Start made the connection and it is still open.
void Aufnahme::StopButton_Click() {
  Hauptmodul& h = hauptmodul();
  h.AufzeichnungAktiv = false;
  uebergehen([&] { f_.CommandPort->setEnabled(true); });
  if (!h.VorStartVerbunden && erfassungsmodul().zustand.Verbunden) {
    uebergehen([&] { verbindung_.CommandPort_Click(); });
  }
  uebergehen([&] {
    f_.StartButton->setEnabled(true);
    f_.StartButton->setFocus();
    f_.StopButton->setEnabled(false);
    f_.PauseButton->setEnabled(false);
    f_.MEinstell->setEnabled(true);
  });
  uebergehen([&] {
    // Must run before MessungLaeuft is cleared, since endzeitSetzen sets nothing once the
    // measurement no longer runs.
    if (endzeitSetzen()) f_.MesEndLabel->setText(messzeitText(h.messdaten.MesEnd));
  });
  f_.StatusSetzen(QString());
  h.MessungLaeuft = false;
  uebergehen([&] { farben(kStatusGruenDunkel, kStatusPauseRuhe, kStopAn); });
  uebergehen([&] { f_.EinstellungenErmoeglichen(!erfassungsmodul().zustand.Verbunden); });
}

// On success the saved count becomes the current value count and the measurement takes its name
// from the path. On failure nothing of this changes.
bool Aufnahme::MessungSpeichern(const QString& datei, Verweise verweise) {
  Messdaten& d = hauptmodul().messdaten;
  if (!pv::MessungSpeichern(datei, d, messtexte(), messInfo(), verweise)) return false;
  hauptmodul().WerteGesichert = d.m;
  d.Messung = messungAusPfad(datei, d.Messung);
  f_.MessungLabel->setText(messungLabelText(datei));
  return true;
}

bool Aufnahme::Sicherheitsdatei() {
  return MessungSpeichern(sicherungsdatei(kSicherheitsdatei), Verweise::NurEigene);
}

// Widgets are read only on the object's own thread; elsewhere the copies are used as they stand.
// Waits at most `warten` for the data lock and gives nothing on timeout or when memory runs out.
// While running, the end time is computed; otherwise the stored one is used.
std::optional<QByteArray> Aufnahme::sicherheitsdateiInhalt(std::chrono::milliseconds warten) {
  try {
    if (QThread::currentThread() == thread()) spiegeln();
    const Hauptmodul& h = hauptmodul();
    const std::unique_lock<std::timed_mutex> lesen(h.messdaten.sperre(), warten);
    if (!lesen) return std::nullopt;
    const QString ende = h.MessungLaeuft ? endzeit() : h.messdaten.MesEnd;
    return messdateiBytes(h.messdaten, spiegel_.texte, spiegel_.info, ende);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

// A snapshot taken under the data lock, or nothing if the lock does not come within `warten`.
std::optional<Beendenlage> Aufnahme::beendenlage(std::chrono::milliseconds warten) const {
  const Hauptmodul& h = hauptmodul();
  const std::unique_lock<std::timed_mutex> lesen(h.messdaten.sperre(), warten);
  if (!lesen) return std::nullopt;
  return Beendenlage{h.MessungLaeuft, h.MessungGespeichert, h.messdaten.m};
}

// The form is read before the guard is taken, so no widget access happens while it is held.
void Aufnahme::spiegeln() {
  Messtexte texte = messtexte();
  QString info = messInfo();
  const auto aenderung = hauptmodul().messdaten.aendern();
  spiegel_.texte = std::move(texte);
  spiegel_.info = std::move(info);
}

// The start time plus the runtime elapsed since then. Example: start 10:00:00 at 5000 ms and a
// runtime now of 65000 ms give 10:01:00. Empty before any start.
QString Aufnahme::endzeit() const {
  if (!spiegel_.beginn.isValid()) return {};
  return spiegel_.beginn.addMSecs(uhren().laufzeitMs() - spiegel_.startMs).toString(kMesszeitFormat);
}

// False, leaving MesEnd untouched, when no measurement runs or none was started.
bool Aufnahme::endzeitSetzen() {
  Hauptmodul& h = hauptmodul();
  if (!h.MessungLaeuft || !spiegel_.beginn.isValid()) return false;
  const QString ende = endzeit();
  const auto aenderung = h.messdaten.aendern();
  h.messdaten.MesEnd = ende;
  return true;
}

// The warning symbol appears when either file failed.
void Aufnahme::MessungBeendetMelden(bool zwischenGespeichert, bool sicherheitGespeichert) {
  const bool gespeichert = zwischenGespeichert && sicherheitGespeichert;
  Tolvek::meldungen().hinweis(messungBeendetText(zwischenGespeichert, sicherheitGespeichert, sicherungsordner()),
                              gespeichert ? Symbol::Keins : Symbol::Ausruf);
}

// Any exception counts as a failure. After a failure the setting switches to kStandardZsDatei, so
// the next save uses the default name. Label1 is repainted so the status shows before the save
// blocks.
bool Aufnahme::ZwischenSpeichern() {
  QString& datei = hauptmodul().einstellungen.ZwischenspeichernDatei;
  bool erfolg = false;
  try {
    // A name of one of the program's own files (only a settings file edited
    // by hand holds one) is never written; the default name takes over.
    if (zwischenspeicherDateiErlaubt(datei)) {
      f_.StatusSetzen(QStringLiteral("Zwischenspeichern..."));
      f_.Label1->repaint();
      erfolg = MessungSpeichern(sicherungsdatei(datei), Verweise::NurEigene);
    }
  } catch (...) {
    erfolg = false;
  }
  // The status line is soon written over by the values coming in; the mark
  // beside it stays until an intermediate save succeeds.
  if (erfolg) {
    f_.StatusSetzen(QStringLiteral("Zwischenspeichern erfolgreich beendet"));
    f_.LabelSicherungFehler->clear();
  } else {
    f_.StatusSetzen(QStringLiteral("Fehler beim Zwischenspeichern! Neue Datei: pvsavezs.mes"));
    f_.LabelSicherungFehler->setText(zwischenspeicherFehlerText(QTime::currentTime()));
    datei = kStandardZsDatei;
  }
  f_.LabelSicherungFehler->setVisible(!erfolg);
  f_.Label1->repaint();
  return erfolg;
}

// MessungLaeuft is cleared again after Stop, so it ends false whatever happened inside.
void Aufnahme::anhaltenOhneMeldung() {
  uebergehen([&] { StopButton_Click(); });
  hauptmodul().MessungLaeuft = false;
}

// Stops without touching the window. The end time is set before MessungLaeuft is cleared, because
// endzeitSetzen needs it still set.
void Aufnahme::anhaltenOhneFenster() {
  Hauptmodul& h = hauptmodul();
  h.AufzeichnungAktiv = false;
  uebergehen([&] { endzeitSetzen(); });
  h.MessungLaeuft = false;
}

// Stops, then writes the safety file; the result tells whether it was written.
bool Aufnahme::AbbrechenOhneMeldung() {
  anhaltenOhneMeldung();
  bool gesichert = false;
  uebergehen([&] { gesichert = Sicherheitsdatei(); });
  return gesichert;
}

// A cause is named only for "pv_Abbruch", and code and description only when nummer is above 0.
// With nummer 0 the text ends in CR LF and gets one more; otherwise it gets two, leaving one empty
// line either way.
void Aufnahme::MessungAbbrechen(const QString& grund, int nummer, const QString& text) {
  const bool gesichert = AbbrechenOhneMeldung();
  QString meldung;
  if (grund == QStringLiteral("pv_Abbruch")) {
    meldung = QStringLiteral("Die Messung musste Aufgrund eines Problems beendet werden.\r\n");
    if (nummer > 0) {
      meldung += QStringLiteral("Fehlercode: ") + QString::number(nummer) + QStringLiteral("\r\nFehlerbeschreibung: ") +
                 text;
    }
  }
  if (!gesichert) {
    // Set apart from the cause by an empty line.
    if (!meldung.isEmpty()) meldung += meldung.endsWith(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\r\n\r\n");
    meldung += nichtGeschriebenText(QStringLiteral("Die Sicherheitsdatei konnte"), sicherungsordner());
  }
  Tolvek::meldungen().zeigen(meldung, QStringLiteral("Achtung"), Knoepfe::Ok, Symbol::Ausruf, Antwort::Ok);
}

void Aufnahme::AnzahlSetzen(const QString& text) { f_.LabelNumMW->setText(text); }
QString Aufnahme::EndeText() const { return f_.MesEndLabel->text(); }
void Aufnahme::EndeTextSetzen(const QString& text) { f_.MesEndLabel->setText(text); }

Messtexte Aufnahme::messtexte() const { return f_.messtexte(); }

void Aufnahme::messtexteSetzen(const Messtexte& t) { f_.messtexteSetzen(t); }

// Built from the processing option, both linear factors and the sensor label, with the user's
// decimal separator.
QString Aufnahme::messInfo() const {
  const Hauptmodul& h = hauptmodul();
  return messInfoText(f_.Messwertverarbeitung(), h.einstellungen.LinearM, h.einstellungen.LinearT, f_.LabelFuehler->text(),
                      h.Dezimaltrennzeichen);
}

}  // namespace pv

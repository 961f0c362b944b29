/*
 * Exports the measured values to a text file or to an Excel workbook, chosen by the ExportZiel
 * string "Datei" or "Excel"; for any other target OK stays disabled. The constructor builds the
 * range, decimal and separator controls and fills them from exportVorgaben, using the table's
 * fields when a table is open. OK checks the range and the separator, asks for a path, and hands
 * an export run object to laufen, which steps it and lets events through so Abbrechen can set
 * ExportAbbrechen. laeuft_ is shared by OK, Abbrechen, reject and closeEvent, so that while a run
 * lasts the dialog cannot close and another run cannot start. The two function members serve as
 * hooks for processing events and for opening the finished file.
 */
#include "exportfenster.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWindow>
#include <exception>

#include "common/allgemein.h"
#include "common/balken.h"
#include "common/fehlerbehandlung.h"
#include "common/fensterplatz.h"
#include "common/laufzeitfehler.h"
#include "common/sanduhr.h"
#include "common/textdatei.h"
#include "common/textpruefung.h"
#include "common/tolvek.h"
#include "main/hauptzustand.h"
#include "common/dateiauswahl.h"
#include "views/tabellenfenster.h"
#include "views/tabellenkalkulation.h"

namespace pv {

namespace {

// How often a running export lets events through (repaint, "Abbrechen").
constexpr qint64 kEreignisAbstandMs = 25;

// The error handler's label of the OK click; the apostrophes belong to it.
const QString kOkLabel = QStringLiteral("'TabExp -> OKButton'");

// Every rejection is shown the same way, using its own text, symbol and title.
void ablehnungZeigen(const Ablehnung& a) { Tolvek::meldungen().hinweis(a.text, a.symbol, a.titel); }

}  // namespace

ExportFenster::ExportFenster(const QString& ziel, const TabellenFenster* tabelle, QWidget* parent,
                             Dateiauswahl* auswahl)
    : QDialog(parent), ExportZiel(ziel), auswahl_(auswahl), tabelle_(tabelle) {
  setWindowTitle(QStringLiteral("Export"));
  // Default hooks; laufen and tabellenkalkulationExport check them for null before calling them,
  // so they may be replaced or emptied.
  ereignisseVerarbeiten = [] { QCoreApplication::processEvents(); };
  dateiOeffnen = [](const QString& pfad) { return Tolvek::DateiStarten(pfad); };

  auto* spalte = new QVBoxLayout(this);

  Frame1 = new QGroupBox(QStringLiteral("Messwerte"), this);
  auto* bereich = new QGridLayout(Frame1);
  Option1 = new QRadioButton(QStringLiteral("alle"), Frame1);
  Option2 = new QRadioButton(QStringLiteral("Von"), Frame1);
  Option1->setChecked(true);
  // The range fields start with a space; the presets below overwrite them.
  txtVon = new QLineEdit(QStringLiteral(" "), Frame1);
  Label1 = new QLabel(QStringLiteral("bis"), Frame1);
  txtBis = new QLineEdit(QStringLiteral(" "), Frame1);
  Label2 = new QLabel(QStringLiteral("Schrittweite:"), Frame1);
  txtStep = new QLineEdit(QStringLiteral("1"), Frame1);
  bereich->addWidget(Option1, 0, 0);
  bereich->addWidget(Option2, 1, 0);
  bereich->addWidget(txtVon, 1, 1);
  bereich->addWidget(Label1, 1, 2);
  bereich->addWidget(txtBis, 1, 3);
  bereich->addWidget(Label2, 2, 0);
  bereich->addWidget(txtStep, 2, 1);
  spalte->addWidget(Frame1);

  auto* dezimal = new QHBoxLayout;
  lblDezimalzeichen = new QLabel(QStringLiteral("Dezimalzeichen:"), this);
  comboDezimalzeichen = new QComboBox(this);
  comboDezimalzeichen->addItems({QStringLiteral(","), QStringLiteral(".")});
  dezimal->addWidget(lblDezimalzeichen);
  dezimal->addWidget(comboDezimalzeichen);
  dezimal->addStretch();
  spalte->addLayout(dezimal);

  frameTrennzeichen = new QGroupBox(QStringLiteral("Trennzeichen"), this);
  auto* trenner = new QGridLayout(frameTrennzeichen);
  const QString namen[] = {QStringLiteral("Tabstop"), QStringLiteral("Semikolon"), QStringLiteral("Komma"),
                           QStringLiteral("Leerzeichen"), QStringLiteral("Anderes")};
  for (int i = 0; i < 5; ++i) {
    optTrennzeichen[i] = new QRadioButton(namen[i], frameTrennzeichen);
    trenner->addWidget(optTrennzeichen[i], i, 0);
    connect(optTrennzeichen[i], &QRadioButton::clicked, this, [this, i] {
      // Only the fifth button, "Anderes", enables the typed separator and puts the focus into it.
      txtTrennzeichen->setEnabled(i == 4);
      if (i == 4) txtTrennzeichen->setFocus();
    });
  }
  optTrennzeichen[0]->setChecked(true);
  txtTrennzeichen = new QLineEdit(frameTrennzeichen);
  txtTrennzeichen->setEnabled(false);
  // The separator is written into the file: only what its code page holds.
  speicherbarBegrenzen(txtTrennzeichen);
  trenner->addWidget(txtTrennzeichen, 4, 1);
  spalte->addWidget(frameTrennzeichen);

  Frame2 = new QGroupBox(QStringLiteral("Fortschritt"), this);
  auto* fortschritt = new QHBoxLayout(Frame2);
  ExPrBar = new Balkenanzeige(Frame2);
  ProzLab = new QLabel(QStringLiteral("0 %"), Frame2);
  fortschritt->addWidget(ExPrBar, 1);
  fortschritt->addWidget(ProzLab);
  spalte->addWidget(Frame2);

  auto* knoepfe = new QHBoxLayout;
  OKButton = new QPushButton(QStringLiteral("&OK"), this);
  AbbrButton = new QPushButton(QStringLiteral("&Abbrechen"), this);
  OKButton->setDefault(true);
  knoepfe->addStretch();
  knoepfe->addWidget(OKButton);
  knoepfe->addWidget(AbbrButton);
  spalte->addLayout(knoepfe);

  connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
  connect(AbbrButton, &QPushButton::clicked, this, [this] { AbbrButton_Click(); });
  // Pressing the button already asks a running export to stop.
  connect(AbbrButton, &QPushButton::pressed, this, [this] { ExportAbbrechen = 1; });
  connect(Option1, &QRadioButton::clicked, this, [this] {
    // Choosing "alle" resets the stored range to 1 through the current number of values.
    VonIndex = 1;
    BisIndex = hauptmodul().messdaten.m;
  });
  connect(Option2, &QRadioButton::clicked, this, [this] { txtVon->setFocus(); });
  // Clicking into a range field selects the "Von" option; see eventFilter.
  txtVon->installEventFilter(this);
  txtBis->installEventFilter(this);
  for (QLineEdit* feld : {txtVon, txtBis, txtStep}) ganzzahlfeld(feld);

  // Presets.
  const Hauptmodul& h = hauptmodul();
  const bool datei = ExportZiel == QStringLiteral("Datei");
  // Separators apply to text files only, so the frame is greyed out for the workbook export.
  frameTrennzeichen->setEnabled(datei);
  OKButton->setEnabled(datei || ExportZiel == QStringLiteral("Excel"));
  fortschrittZeigen(0);
  std::optional<TabellenFelder> felder;
  if (tabelle && h.TabelleOffen) felder = tabelle->felder();
  const ExportVorgaben v = exportVorgaben(h.messdaten.m, felder, h.Dezimaltrennzeichen);
  (v.alle ? Option1 : Option2)->setChecked(true);
  txtVon->setText(v.von);
  txtBis->setText(v.bis);
  txtStep->setText(v.schritt);
  // Index 0 is ",", so the combo starts on the system's decimal separator when it is a comma, and
  // on "." otherwise.
  comboDezimalzeichen->setCurrentIndex(h.Dezimaltrennzeichen == u',' ? 0 : 1);
  Tolvek::FensterEinpassen(*this);
}

QString ExportFenster::nichtGeoeffnetText(const QString& pfad) {
  // The path is shown with the platform's native separators.
  return QStringLiteral("Die Messwerte wurden in die Datei '%1' geschrieben.\r\n"
                        "Es konnte kein Programm gestartet werden, das sie öffnet.")
      .arg(QDir::toNativeSeparators(pfad));
}

QString ExportFenster::schreibfehlerText(const QString& pfad) {
  return QStringLiteral("Die Datei '%1' konnte nicht geschrieben werden.\r\n"
                        "Der Export kann nicht durchgeführt werden.")
      .arg(pfad);
}

void ExportFenster::Topmost(bool ein) {
  try {
    // Set on the native window, so the dialog is not hidden and shown
    // again (which would end its modal loop).
    if (QWindow* fenster = windowHandle()) fenster->setFlag(Qt::WindowStaysOnTopHint, ein);
  } catch (const std::exception& fehler) {
    // Any standard exception while setting the flag goes to the error handler under this label,
    // instead of leaving the method.
    Tolvek::Fehlerbehandlung(QStringLiteral("TabExp -> Topmost"), fehler);
  }
}

Trennzeichenwahl ExportFenster::trennzeichenwahl() const {
  for (int i = 0; i < 5; ++i) {
    // The button index is cast to the enum, so the button order must match Trennzeichenwahl, with
    // index 4 being Anderes.
    if (optTrennzeichen[i]->isChecked()) return static_cast<Trennzeichenwahl>(i);
  }
  return Trennzeichenwahl::Tabstop;
}

void ExportFenster::OKButton_Click() {
  const bool datei = ExportZiel == QStringLiteral("Datei");
  // laufen lets events through, so an OK that reaches this method during a run returns here; after
  // normalesEnde has cleared ExportZiel, the target check ends any further click too.
  if (laeuft_ || (!datei && ExportZiel != QStringLiteral("Excel"))) return;
  const Hauptmodul& h = hauptmodul();
  const int32_t m = h.messdaten.m;
  if (m == 0) {
    ablehnungZeigen(keineMesswerteZumExport());
    // With no values there is nothing to export, and the dialog closes after the message.
    entladenAusfuehren();
    return;
  }
  Topmost(true);
  ExportAbbrechen = 0;
  Bereich bereich;
  if (Option1->isChecked()) {
    // "alle" ignores the step field.
    txtVon->setText(QStringLiteral("1"));
    txtBis->setText(QString::number(m));
    bereich = Bereich{1, m, 1};
  } else {
    const Bereichspruefung p =
        exportbereichPruefen(txtVon->text(), txtBis->text(), txtStep->text(), m, h.Dezimaltrennzeichen);
    if (!p.gueltig()) {
      ablehnungZeigen(p.ablehnung);
      if (p.ablehnung.fokus == Eingabefeld::Bis) txtBis->setFocus();
      Topmost(false);
      return;
    }
    bereich = *p.bereich;
  }
  if (datei) {
    // The separator is checked against the full format, which includes the chosen decimal
    // character, so a clash between them is rejected before any file is asked for.
    if (const std::optional<Ablehnung> a = trennzeichenPruefen(exportformat(bereich), gewaehltesTrennzeichen())) {
      ablehnungZeigen(*a);
      trennzeichenFokus(a->fokus);
      Topmost(false);
      return;
    }
  }
  // Stored before the run, so VonIndex and BisIndex hold the range that was actually exported.
  VonIndex = bereich.von;
  BisIndex = bereich.bis;
  try {
    if (datei)
      dateiExport(bereich);
    else
      tabellenkalkulationExport(bereich);
  } catch (const std::exception& fehler) {
    // An exception from either export, including one thrown inside laufen, ends here after
    // laufen's cleanup has run; the dialog stays open.
    Tolvek::Fehlerbehandlung(kOkLabel, fehler);
    Topmost(false);
  }
}

void ExportFenster::dateiExport(const Bereich& bereich) {
  const Hauptmodul& h = hauptmodul();
  const QString pfad =
      dateiErfragen(Exportart::Text, QStringLiteral("Textdatei (*.txt);;Textdatei (*.dat)"), QStringLiteral("txt"));
  // The text export produces its bytes in memory and writes the file only after the run.
  if (pfad.isEmpty()) {  // cancelled: nothing written, the dialog stays
    Topmost(false);
    return;
  }

  ExportOptionen o;
  // Assigns only the Exportformat base part of the options; the separator is added afterwards.
  static_cast<Exportformat&>(o) = exportformat(bereich);
  o.trennzeichen = gewaehltesTrennzeichen();
  TextExportLauf lauf(h.messdaten, aktuelleMessbeschreibung(), o);

  laufen(lauf, bereich);

  // A cancelled run also reaches this point, so the rows produced before the stop are written; a
  // failed write keeps the dialog open.
  if (!dateiErsetzen(pfad, lauf.bytes())) return schreibfehler(pfad);
  normalesEnde();
}

void ExportFenster::tabellenkalkulationExport(const Bereich& bereich) {
  // The workbook limit is checked before any path is asked for, and the focus goes to the step
  // field, since a larger step means fewer rows.
  if (const std::optional<Ablehnung> a = tabellenkalkulationGrenzePruefen(bereich)) {
    ablehnungZeigen(*a);
    txtStep->setFocus();
    Topmost(false);
    return;
  }
  const Hauptmodul& h = hauptmodul();
  const Einstellungen& e = h.einstellungen;
  const QString pfad = dateiErfragen(Exportart::Tabellenkalkulation, QStringLiteral("Excel-Arbeitsmappe (*.xlsx)"),
                                     QStringLiteral("xlsx"));
  if (pfad.isEmpty()) {  // cancelled: nothing written, the dialog stays
    Topmost(false);
    return;
  }

  TabellenkalkulationOptionen o;
  static_cast<Exportformat&>(o) = exportformat(bereich);
  o.zeitKopf = e.XBezeichnung;
  // The value column heading is taken from cell (0, 2) of the table's model when a table window
  // was passed in, and is empty otherwise.
  o.wertKopf = tabelle_ ? tabelle_->modell()->zelle(0, 2) : QString();
  TabellenkalkulationLauf lauf(pfad, h.messdaten, o);
  // A cancelled export keeps the rows written so far: the file is finished
  // and opened all the same.
  laufen(lauf, bereich);
  if (!lauf.schliessen()) return schreibfehler(pfad);
  normalesEnde();
  // The dialog has already closed at this point; the user is told where the file is if no hook is
  // set or the file could not be opened.
  if (!dateiOeffnen || !dateiOeffnen(pfad))
    Tolvek::meldungen().hinweis(nichtGeoeffnetText(pfad), Symbol::Information);
}

template <typename Lauf>
void ExportFenster::laufen(Lauf& lauf, const Bereich& bereich) {
  // From here until the file is written the dialog must stay: OK is off,
  // closing only asks the loop to stop.
  laeuft_ = true;
  OKButton->setEnabled(false);
  // The destructor restores the state even when the run throws, so OK is enabled again and laeuft_
  // is cleared on every way out of laufen.
  struct Aufraeumen {
    ExportFenster* f;
    Sanduhr sanduhr{};
    ~Aufraeumen() {
      sanduhr.aus();
      f->laeuft_ = false;
      f->OKButton->setEnabled(true);
    }
  } aufraeumen{this};

  QElapsedTimer uhr;
  bool erstes = true;
  while (!lauf.fertig()) {
    // Events are let through on the first step and then at most once every 25 ms, so a run of
    // 10,000 quick steps still handles repaints and the Abbrechen press.
    if (erstes || uhr.elapsed() >= kEreignisAbstandMs) {
      erstes = false;
      if (ereignisseVerarbeiten) ereignisseVerarbeiten();
      uhr.start();
    }
    // Checked after events are processed, so a press seen during processEvents stops the run
    // before the next step.
    if (ExportAbbrechen == 1) break;
    // With a single-value range the bar is not moved during the run.
    if (bereich.von != bereich.bis) fortschrittZeigen(lauf.fortschritt());
    lauf.weiter();
  }
}

void ExportFenster::schreibfehler(const QString& pfad) {
  // The user is told which file failed; the log keeps it like any other
  // failure of the export.
  Tolvek::FehlerProtokollieren(kOkLabel, Laufzeitfehler::kPfadZugriff,
                               QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: ") + pfad);
  // Shown as critical, and the dialog stays open so the export can be retried with another path.
  Tolvek::meldungen().hinweis(schreibfehlerText(pfad), Symbol::Kritisch);
  Topmost(false);
}

void ExportFenster::normalesEnde() {
  Topmost(false);
  // Clearing the target blocks any later OK click, since OKButton_Click accepts only "Datei" or
  // "Excel".
  ExportZiel.clear();
  entladenAusfuehren();
}

QString ExportFenster::dateiErfragen(Exportart art, const QString& filter, const QString& endung) {
  const QString name = hauptmodul().messdaten.Messung;
  // An injected file chooser takes precedence over the shared one, and an unnamed measurement is
  // offered as "Messung1".
  return exportDatei(auswahl_ ? *auswahl_ : dateiauswahl(), this, art, QStringLiteral("Export"),
                     name.isEmpty() ? QStringLiteral("Messung1") : name, filter, endung);
}

Exportformat ExportFenster::exportformat(const Bereich& bereich) const {
  const Hauptmodul& h = hauptmodul();
  const Einstellungen& e = h.einstellungen;
  Exportformat f;
  f.bereich = bereich;
  f.dezimalzeichen = dezimalzeichen();
  f.systemDezimalzeichen = h.Dezimaltrennzeichen;
  // Number formats and decimals come from the stored settings, not from this dialog.
  f.xCode = e.XZahlenformatnummer;
  f.xNachkommastellen = e.XNachkommastellen;
  f.yCode = e.YZahlenformatnummer;
  f.yNachkommastellen = e.YNachkommastellen;
  f.messStart = Tolvek::zustand().MessStartDatumZeit;
  return f;
}

QChar ExportFenster::dezimalzeichen() const {
  const QString gewaehlt = comboDezimalzeichen->currentText();
  // Falls back to the system separator when the combo shows no text, and otherwise takes its first
  // character.
  return gewaehlt.isEmpty() ? hauptmodul().Dezimaltrennzeichen : gewaehlt.at(0);
}

void ExportFenster::trennzeichenFokus(Eingabefeld feld) {
  const Trennzeichenwahl wahl = trennzeichenwahl();
  if (wahl == Trennzeichenwahl::Anderes) {
    // Back into the typed separator, all of it selected to type anew.
    txtTrennzeichen->setFocus();
    txtTrennzeichen->selectAll();
  } else if (feld == Eingabefeld::Dezimalzeichen) {
    comboDezimalzeichen->setFocus();
  } else {
    // The focus returns to the button that is currently chosen, so the user sees which separator
    // was rejected.
    optTrennzeichen[static_cast<std::size_t>(wahl)]->setFocus();
  }
}

QString ExportFenster::gewaehltesTrennzeichen() const {
  return trennzeichen(trennzeichenwahl(), txtTrennzeichen->text());
}

void ExportFenster::fortschrittZeigen(int32_t prozent) {
  // Repeated values are skipped, so the bar and the label are redrawn only when the percentage
  // changes.
  if (prozent == angezeigt_) return;
  angezeigt_ = prozent;
  Tolvek::FortschrittZeigen(ExPrBar, static_cast<float>(prozent), hauptmodul().Dezimaltrennzeichen);
  ProzLab->setText(QString::number(prozent) + QStringLiteral(" %"));
}

void ExportFenster::AbbrButton_Click() {
  ExportAbbrechen = 1;
  // A running export closes the dialog itself once it has stopped.
  if (!laeuft_) entladenAusfuehren();
}

void ExportFenster::entladenAusfuehren() {
  // Marks the dialog as unloaded before ending it with Rejected, the same result whichever way it
  // closes.
  entladen_ = true;
  done(QDialog::Rejected);
}

// Escape reaches reject, so it follows the Abbrechen path: while a run lasts it only asks the run
// to stop.
void ExportFenster::reject() { AbbrButton_Click(); }

void ExportFenster::closeEvent(QCloseEvent* ereignis) {
  if (laeuft_) {
    ExportAbbrechen = 1;
    // Ignoring the close keeps the dialog open until laufen has returned and the file is handled.
    ereignis->ignore();
    return;
  }
  entladen_ = true;
  QDialog::closeEvent(ereignis);
}

bool ExportFenster::eventFilter(QObject* objekt, QEvent* ereignis) {
  if (ereignis->type() == QEvent::MouseButtonPress) {
    if (objekt == txtVon) {
      Option2->setChecked(true);
    } else if (objekt == txtBis) {
      Option2->setChecked(true);
      txtBis->setFocus();
    }
  }
  // The press is passed on, so the click still places the cursor in the field.
  return QDialog::eventFilter(objekt, ereignis);
}

}  // namespace pv

// The main window's menu bar: building the menus and keeping the items
// that change at run time (COM port, device list, recent files).
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <utility>

#include "acquisition/comports.h"
#include "acquisition/seriellerport.h"
#include "common/allgemein.h"
#include "common/meldungen.h"
#include "common/tolvek.h"
#include "main/form1.h"

namespace pv {

// Builds the five menus in menu-bar order and stores their items in the public members for other
// code to connect. Most items start disabled until a handler is attached to them.
void Form1::menuesAnlegen() {
  QMenuBar* leiste = menuBar();

  QMenu* datei = MDatei_ = leiste->addMenu(QStringLiteral("&Datei"));
  MMesOeff = datei->addAction(QStringLiteral("&Öffnen"));
  MSpeichern = datei->addAction(QStringLiteral("&Speichern"));
  MMesSpUn = datei->addAction(QStringLiteral("Speichern &unter..."));
  MExport = datei->addAction(QStringLiteral("E&xportieren..."));
  // The recent-file entries are inserted before this separator, so they land between
  // "Exportieren..." and "Ende". It stays hidden while the list is empty.
  MLetzte4Trenner_ = datei->addSeparator();
  MLetzte4Trenner_->setVisible(false);
  MEnde = datei->addAction(QStringLiteral("&Ende"));
  connect(MEnde, &QAction::triggered, this, [this] { ProgrammBeenden(); });
  // Enabled by the file menu's handlers when they are attached.
  for (QAction* a : {MMesOeff, MSpeichern, MMesSpUn, MExport}) a->setEnabled(false);

  MGeraet = leiste->addMenu(QStringLiteral("&Messgerät"));
  // Element 0 is a placeholder, so device item i sits at mnuMessgeraete_[i], matching the 1-based
  // indices of geraetGewaehlt and mnuMessgeraeteHaken.
  mnuMessgeraete_.append(nullptr);
  // Device items are inserted before this separator, which keeps them above "Gerät
  // hinzufügen/bearbeiten/entfernen".
  mnuMessgeraeteTrenner_ = MGeraet->addSeparator();
  MGerHinLoe = MGeraet->addAction(QStringLiteral("Gerät &hinzufügen/bearbeiten/entfernen"));
  connect(MGerHinLoe, &QAction::triggered, this, [this] {
    if (geraetelisteOeffnen) geraetelisteOeffnen();
  });

  QMenu* ansicht = leiste->addMenu(QStringLiteral("&Ansicht"));
  MDSPL = ansicht->addAction(QStringLiteral("&Display"));
  MTabelle = ansicht->addAction(QStringLiteral("&Tabelle"));
  MGrafik = ansicht->addAction(QStringLiteral("&Grafik"));
  // Enabled by the windows attached to the menu; the large display is not
  // built yet.
  for (QAction* a : {MDSPL, MTabelle, MGrafik}) a->setEnabled(false);
  MLineDebug = ansicht->addSeparator();
  MDebugDateiAnzeigen = ansicht->addAction(QStringLiteral("Debug-Datei anzeigen"));
  MDebugGeraetedatenAnzeigen = ansicht->addAction(QStringLiteral("Gerätedaten anzeigen"));
  for (QAction* a : {MLineDebug, MDebugDateiAnzeigen, MDebugGeraetedatenAnzeigen}) a->setVisible(false);

  MEinstell = leiste->addMenu(QStringLiteral("&Einstellungen"));
  MMessung = MEinstell->addAction(QStringLiteral("&Messung..."));
  MMessgeraet = MEinstell->addAction(QStringLiteral("M&essgerät..."));
  connect(MMessgeraet, &QAction::triggered, this, [this] {
    if (messgeraetBearbeiten) messgeraetBearbeiten();
  });
  MComport = MEinstell->addMenu(QStringLiteral("&COM-Port"));
  // A QActionGroup is exclusive by default, so a click ticks the clicked COM item and unticks the
  // others before MCom_Click runs.
  auto* comGruppe = new QActionGroup(this);
  connect(MComport, &QMenu::aboutToShow, this, [this] { comPortsBeschriften(); });
  // MCom has 11 slots and slot 0 stays null, so MCom[i] is COM i. The lambda copies i, so each
  // item reports its own number.
  for (int16_t i = 1; i <= 10; ++i) {
    // Named with their ports once the serial port is there.
    MCom[i] = MComport->addAction(QStringLiteral("COM %1").arg(i));
    MCom[i]->setCheckable(true);
    comGruppe->addAction(MCom[i]);
    connect(MCom[i], &QAction::triggered, this, [this, i] { MCom_Click(i); });
  }
  MOptionen = MEinstell->addAction(QStringLiteral("&Optionen..."));
  MAnimation = MEinstell->addAction(QStringLiteral("&Animation"));
  MAnimation->setCheckable(true);
  MToolTipps = MEinstell->addAction(QStringLiteral("&ToolTipps"));
  MToolTipps->setCheckable(true);
  // Enabled by the handlers attached to them: the main window's own
  // (measurement settings, animation, tool tips) and the options dialog's.
  for (QAction* a : {MMessung, MOptionen, MAnimation, MToolTipps}) a->setEnabled(false);

  QMenu* hilfe = leiste->addMenu(QStringLiteral("&?"));
  MHilfe = hilfe->addAction(QStringLiteral("Hilfe..."));
  MWhatsThis = hilfe->addAction(QStringLiteral("Hilfe zu..."));
  MInfo = hilfe->addAction(QStringLiteral("&Info..."));
  connect(MHilfe, &QAction::triggered, this, [] { Tolvek::HilfeAnzeigen(0); });
  connect(MWhatsThis, &QAction::triggered, this, [] { Tolvek::HilfeAnzeigen(100); });
  MInfo->setEnabled(false);
}

void Form1::MCom_Click(int16_t index) {
  // Numbers outside 1..10 are ignored. MSComm1 must exist before any COM item is clicked.
  if (index < 1 || index > 10) return;
  if (MSComm1->PortOpen()) {
    Tolvek::meldungen().hinweis(QStringLiteral("Die gewählte Schnittstelle ist momentan geöffnet. \r\n"
                                               "Beenden Sie zuerst die Verbindung."));
    // The group has already moved the tick to the clicked item, so it is put back on the port in
    // use.
    MCom[MSComm1->CommPort()]->setChecked(true);
    return;
  }
  MSComm1->setCommPort(index);
  // Ticks explicitly, so that a call from code also shows the number in the menu.
  for (int16_t i = 1; i <= 10; ++i) MCom[i]->setChecked(i == index);
}

int16_t Form1::ComPortNummer() const { return MSComm1->CommPort(); }

void Form1::comPortsBeschriften() {
  const auto text = [](const ComPortZuordnung& port) {
    // Ampersands are doubled so that Qt shows them literally rather than taking them as a mnemonic
    // marker.
    return comPortBeschriftung(port).replace(u'&', QStringLiteral("&&"));
  };
  const Comzuordnung z = MSComm1->comPorts();
  // Only numbers that have a port get a new label; the others keep their last text, at first "COM
  // i".
  for (const ComPortZuordnung& port : z.ports) MCom[port.nummer]->setText(text(port));
  // std::exchange empties the list while the old entries are removed, so the greyed entries from
  // the previous opening never pile up. deleteLater defers each deletion to the event loop.
  for (QAction* a : std::exchange(MComOhneNummer, {})) {
    MComport->removeAction(a);
    a->deleteLater();
  }
  if (z.ohneNummer.empty()) return;
  // The separator goes into the same list, so the next call removes it as well.
  MComOhneNummer << MComport->addSeparator();
  for (const ComPortZuordnung& port : z.ohneNummer) {
    MComOhneNummer << MComport->addAction(text(port));
    MComOhneNummer.back()->setEnabled(false);
  }
}

void Form1::mnuMessgeraeteNeuAufbauen(const QStringList& namen) {
  // Later: the rebuild may run inside the click of one of these items.
  for (qsizetype i = 1; i < mnuMessgeraete_.size(); ++i) {
    MGeraet->removeAction(mnuMessgeraete_[i]);
    mnuMessgeraete_[i]->deleteLater();
  }
  // Keeps only the placeholder.
  mnuMessgeraete_.resize(1);
  // -1 matches no item, so no device is ticked until mnuMessgeraeteHaken is called.
  mnuHaken_ = -1;
  for (qsizetype i = 0; i < namen.size(); ++i) {
    auto* eintrag = new QAction(namen[i], MGeraet);
    eintrag->setCheckable(true);
    // For example, names {"A","B"} give {null, A, B}, and B reports index 2.
    const auto index = static_cast<int16_t>(i + 1);
    connect(eintrag, &QAction::triggered, this, [this, index] {
      // The click toggled the item; only a successful selection ticks it.
      mnuMessgeraeteHaken(mnuHaken_);
      if (geraetGewaehlt) geraetGewaehlt(index);
    });
    // Each item is inserted just before the separator, so the menu order follows the list order.
    MGeraet->insertAction(mnuMessgeraeteTrenner_, eintrag);
    mnuMessgeraete_.append(eintrag);
  }
}

QStringList Form1::mnuMessgeraeteNamen() const {
  QStringList namen;
  // Reads the item texts, so a caption changed by mnuMessgeraeteBeschriftung comes back changed.
  for (qsizetype i = 1; i < mnuMessgeraete_.size(); ++i) namen << mnuMessgeraete_[i]->text();
  return namen;
}

void Form1::mnuMessgeraeteHaken(int16_t index) {
  mnuHaken_ = index;
  // An index outside 1..k, such as -1, unticks every item but is still stored.
  for (qsizetype i = 1; i < mnuMessgeraete_.size(); ++i) mnuMessgeraete_[i]->setChecked(i == index);
}

void Form1::mnuMessgeraeteBeschriftung(int16_t index, const QString& name) {
  // Indices outside 1..k are ignored.
  if (index >= 1 && index < mnuMessgeraete_.size()) mnuMessgeraete_[index]->setText(name);
}

void Form1::LetzteDateienZeigen(const QStringList& beschriftungen) {
  // An entry may be rebuilding the list from its own click: let it finish.
  for (QAction* alt : MLetzte4_) {
    MDatei_->removeAction(alt);
    alt->deleteLater();
  }
  MLetzte4_.clear();
  for (const QString& beschriftung : beschriftungen) {
    auto* eintrag = new QAction(beschriftung, MDatei_);
    // The index is taken from the size before the append, so the first caption gets 1.
    const int index = static_cast<int>(MLetzte4_.size()) + 1;
    connect(eintrag, &QAction::triggered, this, [this, index] {
      if (letzteDateiGewaehlt) letzteDateiGewaehlt(index);
    });
    MDatei_->insertAction(MLetzte4Trenner_, eintrag);
    MLetzte4_.append(eintrag);
  }
  // The separator appears only when at least one entry exists.
  MLetzte4Trenner_->setVisible(!beschriftungen.isEmpty());
}

}  // namespace pv

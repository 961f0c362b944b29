// The graph window's menus and mouse modes: each handler asks the plain
// pieces (grafikauswertung, mausmodi) and shows what they answer.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "common/dateiauswahl.h"
#include "common/eingabebox.h"
#include "common/fehlerbehandlung.h"
#include "common/laufzeitfehler.h"
#include "common/meldungen.h"
#include "common/sanduhr.h"
#include "common/textdatei.h"
#include "common/tolvek.h"
#include "main/hauptzustand.h"
#include "views/ansichtenzustand.h"
#include "views/druckfenster.h"
#include "views/einstellungsfenster.h"
#include "views/grafikfenster.h"
#include "views/messbeschreibung.h"

namespace pv {

namespace {

const QString kBildgroesseFrage = QStringLiteral(
    "Geben Sie bitte die gewünschten Abmessungen \r\nder Grafik (in Pixel) an:\r\nFormat: Pixel Breite; Pixel "
    "Höhe\r\nBeispiel: 800;600\r\n(Minimal: 100 Pixel, Maximal: 4000 Pixel");

}  // namespace

// Connects the actions made in menuesAnlegen and the controls made in statusleisteAnlegen, so it
// must run after both. A second call would connect every handler twice, and each click would then
// run twice.
void FormGRAFIK::werkzeugeVerbinden() {
  connect(MMesspkte, &QAction::triggered, this, [this] { MMesspkte_Click(); });
  connect(MVerbunden, &QAction::triggered, this, [this] { MVerbunden_Click(); });
  connect(MxGitter, &QAction::triggered, this, [this] { MxGitter_Click(); });
  connect(MyGitter, &QAction::triggered, this, [this] { MyGitter_Click(); });
  // i is captured by value, so each of the three step-width items passes its own index.
  for (int i = 0; i < 3; ++i)
    connect(MWDarst[i], &QAction::triggered, this, [this, i] { MWDarst_Click(static_cast<int16_t>(i)); });
  connect(MNeuzeichnen, &QAction::triggered, this, [this] { MNeuzeichnen_Click(); });
  connect(MVorhAns, &QAction::triggered, this, [this] { MVorhAns_Click(); });
  connect(MMinMax, &QAction::triggered, this, [this] { MMinMax_Click(); });
  connect(MMittelArithm, &QAction::triggered, this, [this] { MMittelArithm_Click(); });
  connect(mnuKurveGlaetten, &QAction::triggered, this, [this] { mnuKurveGlaetten_Click(); });
  connect(mnuGrafikExp[0], &QAction::triggered, this, [this] { mnuGrafikExp_Click(0); });
  connect(mnuGrafikExp[1], &QAction::triggered, this, [this] { mnuGrafikExp_Click(1); });
  connect(MGrDruck, &QAction::triggered, this, [this] { MGrDruck_Click(); });
  connect(MOptionen, &QAction::triggered, this, [this] { MOptionen_Click(); });
  connect(MDifferenzieren, &QAction::triggered, this, [this] { MDifferenzieren_Click(); });

  // The plot's mouse signals arrive with the button state and the point unchanged. Each handler
  // builds a fresh context for every event.
  connect(GRAF, &GrafikBild::mausGedrueckt, this, [this](int t, QPointF w) { GRAF_MouseDown(t, w); });
  connect(GRAF, &GrafikBild::mausBewegt, this, [this](int t, QPointF w) { GRAF_MouseMove(t, w); });
  connect(GRAF, &GrafikBild::mausLosgelassen, this, [this](int t) { GRAF_MouseUp(t); });
  connect(OptionZoom, &QRadioButton::clicked, this, [this] { OptionZoom_Click(); });
  connect(OptionKoordinaten, &QRadioButton::clicked, this, [this] { OptionKoordinaten_Click(); });
  connect(OptionFlaecheninhalt, &QRadioButton::clicked, this, [this] { OptionFlaecheninhalt_Click(); });
  // toggled also fires on setChecked, so a programmatic change of the box updates maus.einrasten
  // as well.
  connect(CheckMWRasten, &QCheckBox::toggled, this, [this](bool an) { maus.einrasten = an; });

  // Typing into an axis field switches its automatic box off.
  const std::pair<QLineEdit*, QCheckBox*> felder[] = {
      {TextMinimumX, CheckMinMaxAutoX}, {TextMaximumX, CheckMinMaxAutoX}, {TextIntervallX, CheckIntervallAutoX},
      {TextMinimumY, CheckMinMaxAutoY}, {TextMaximumY, CheckMinMaxAutoY}, {TextIntervallY, CheckIntervallAutoY}};
  // Structured bindings cannot be captured directly before C++20, hence the init-capture.
  // textEdited fires only on typing, not on setText, so filling the fields from code leaves the
  // boxes alone. The connection uses the box as its context and ends when the box is destroyed.
  for (const auto& [feld, box] : felder)
    connect(feld, &QLineEdit::textEdited, box, [box = box] { box->setChecked(false); });
}

// ---- display switches

void FormGRAFIK::MMesspkte_Click() {
  // MesspunkteAnzeigen is a number rather than a bool. Any value other than 1 becomes 1 and 1
  // becomes 0, so a stored 2 turns into 1.
  GrafikEinstellungen& p = grafikParameter();
  p.MesspunkteAnzeigen = p.MesspunkteAnzeigen != 1 ? 1 : 0;
  MMesspkte->setChecked(p.MesspunkteAnzeigen == 1);
  NeuZeichnenOderAnfordern();
}

void FormGRAFIK::MVerbunden_Click() {
  GrafikEinstellungen& p = grafikParameter();
  p.MesswerteVerbunden = p.MesswerteVerbunden != 1 ? 1 : 0;
  MVerbunden->setChecked(p.MesswerteVerbunden == 1);
  NeuZeichnenOderAnfordern();
}

void FormGRAFIK::MxGitter_Click() {
  GrafikEinstellungen& p = grafikParameter();
  p.GitterX = !p.GitterX;
  MxGitter->setChecked(p.GitterX);
  NeuZeichnenOderAnfordern();
}

void FormGRAFIK::MyGitter_Click() {
  GrafikEinstellungen& p = grafikParameter();
  p.GitterY = !p.GitterY;
  MyGitter->setChecked(p.GitterY);
  NeuZeichnenOderAnfordern();
}

// A typed step width (2) asks until it gets an answer. An empty answer falls back to automatic, a
// readable one stores the step and keeps index 2, and anything else shows a note and asks again.
// The final index is what gets marked, so the menu shows the mode actually in effect. For example,
// "abc" and then an empty answer mark "automatisch".
void FormGRAFIK::MWDarst_Click(int16_t Index) {
  GrafikEinstellungen& p = grafikParameter();
  while (Index == 2) {
    const QString antwort = EingabeDialog(QStringLiteral("Geben Sie bitte die gewünschte Schrittweite ein."));
    if (antwort.isEmpty()) {
      Index = 0;
      break;
    }
    if (const std::optional<int32_t> n = schrittweiteLesen(antwort, hauptmodul().Dezimaltrennzeichen)) {
      p.Schrittweite = *n;
      p.SchrittweiteAutomatisch = false;
      break;
    }
    Tolvek::meldungen().hinweis(QStringLiteral("Ungültige Eingabe!"));
  }
  if (Index == 0) {
    p.SchrittweiteAutomatisch = true;
  } else if (Index == 1) {
    p.SchrittweiteAutomatisch = false;
    p.Schrittweite = 1;
  }
  schrittweiteMarkieren(Index);
  NeuZeichnenOderAnfordern();
}

// Checks all four automatic boxes before the redraw, so every axis range and spacing is read as
// automatic.
void FormGRAFIK::MNeuzeichnen_Click() {
  for (QCheckBox* box : {CheckMinMaxAutoX, CheckIntervallAutoX, CheckMinMaxAutoY, CheckIntervallAutoY})
    box->setChecked(true);
  NeuButton_Click();
}

// Writes only the stored previous range into the min and max fields; the interval fields and their
// boxes keep their state. setText does not uncheck the range boxes, so they are cleared here
// explicitly.
void FormGRAFIK::MVorhAns_Click() {
  const Feldumgebung u = feldumgebung();
  const Ansicht a = VorherigeAnsicht;
  CheckMinMaxAutoX->setChecked(false);
  TextMinimumX->setText(feldText(a.XMin, u.x, u));
  TextMaximumX->setText(feldText(a.XMax, u.x, u));
  CheckMinMaxAutoY->setChecked(false);
  TextMinimumY->setText(feldText(a.YMin, u.y, u));
  TextMaximumY->setText(feldText(a.YMax, u.y, u));
  NeuButton_Click();
}

// ---- evaluations

std::optional<Indexbereich> FormGRAFIK::sichtbareWerte() {
  // With no values, or a range without width, this returns empty without a note. A range that
  // contains no value shows a note. Either way the callers simply return.
  const Messdaten& d = hauptmodul().messdaten;
  const GrafikEinstellungen& p = grafikParameter();
  if (d.m == 0 || p.XMin == p.XMax) return std::nullopt;
  std::optional<Indexbereich> b = sichtbarerBereich(d.x, d.m, p.XMin, p.XMax);
  if (!b) Tolvek::meldungen().hinweis(keineWerteImBereichText());
  return b;
}

// Values are searched only within the visible index range and are formatted in each axis's field
// format.
void FormGRAFIK::MMinMax_Click() {
  const std::optional<Indexbereich> b = sichtbareWerte();
  if (!b) return;
  const Messdaten& d = hauptmodul().messdaten;
  const Mauskontext k = mauskontext();
  Tolvek::meldungen().hinweis(extremwerteText(extremwerteSuchen(d.x, d.y, *b), k.fx, k.fy));
}

void FormGRAFIK::MMittelArithm_Click() {
  const std::optional<Indexbereich> b = sichtbareWerte();
  if (!b) return;
  Tolvek::meldungen().hinweis(mittelwertText(mittelwert(hauptmodul().messdaten.y, *b), mauskontext().fy));
}

// Smoothing is refused while recording. The dialog offers "1" as its default. A Laufzeitfehler
// thrown while reading the width is reported and ends the action, and an empty result ends it
// quietly.
void FormGRAFIK::mnuKurveGlaetten_Click() {
  Hauptmodul& h = hauptmodul();
  if (h.MessungLaeuft) {
    Tolvek::meldungen().hinweis(
        QStringLiteral("Diese Funktion kann nicht während der Datenaufzeichnung angewendet werden!"));
    return;
  }
  const QString antwort = EingabeDialog(
      QStringLiteral("Über wieviele benachbarte Messwerte \r\nsoll gemittelt werden?"), {}, QStringLiteral("1"));
  std::optional<int32_t> n;
  try {
    n = glaettungsbreiteLesen(antwort, h.Dezimaltrennzeichen);
  } catch (const Laufzeitfehler& fehler) {
    Tolvek::Fehlerbehandlung(QStringLiteral("KurveGlätten"), fehler);
    return;
  }
  if (!n) return;
  Messdaten& d = h.messdaten;
  {
    // The hourglass lives only in this block, so it disappears before the preview redraw and the
    // question.
    const Sanduhr sanduhr;
    YGeglaettet = geglaettet(d.y, d.m, *n);
  }
  // The flag is true only during this one redraw, so only the preview draws the smoothed curve.
  VorschauGeglaettet = true;
  NeuButton_Click();
  VorschauGeglaettet = false;
  const Antwort a = Tolvek::meldungen().zeigen(
      QStringLiteral("Änderungen übernehmen?\r\nACHTUNG: diese Aktion kann nicht rückgängig gemacht werden!"),
      kAnwendungstitel, Knoepfe::JaNein, Symbol::Frage, Antwort::Ja);
  if (a == Antwort::Ja) {
    const auto aenderung = d.aendern();
    // Copies from element 1 on and leaves element 0 of y as it was. d.y must hold at least as many
    // elements as YGeglaettet.
    std::copy(YGeglaettet.begin() + 1, YGeglaettet.end(), d.y.begin() + 1);
    // The values changed: the exit asks before they are lost.
    h.MessungGespeichert = false;
  } else {
    // Declining drops the smoothed values and redraws the unchanged curve.
    YGeglaettet.clear();
    NeuButton_Click();
  }
}

// ---- export

void FormGRAFIK::mnuGrafikExp_Click(int16_t Index) {
  // The size prompt starts with the plot's current size. An empty answer aborts the export, and an
  // unreadable answer becomes the next default so it can be corrected.
  const QChar dez = hauptmodul().Dezimaltrennzeichen;
  QString vorgabe = bildgroesseText(GRAF->size());
  std::optional<QSize> groesse;
  while (!groesse) {
    const QString antwort = EingabeDialog(kBildgroesseFrage, QStringLiteral("Bildgröße definieren"), vorgabe);
    if (antwort.isEmpty()) return;
    groesse = bildgroesseLesen(antwort, dez);
    if (!groesse) {
      Tolvek::meldungen().hinweis(QStringLiteral("Fehler bei der Eingabe der Abmessungen!"));
      vorgabe = antwort;
    }
  }
  const QString name = hauptmodul().messdaten.Messung;
  // The file name offered is the measurement's name, or "Bild1" when it has none, followed by
  // ".BMP".
  const QString basis = name.isEmpty() ? QStringLiteral("Bild1") : name;

  // However it ends, the export target shrinks again and the window draws on GRAF.
  struct Aufraeumen {
    FormGRAFIK& f;
    // The destructor runs on every way out, including the clipboard return, a cancelled file
    // choice and an exception from the redraw.
    ~Aufraeumen() {
      f.ExportAktiv = false;
      f.picExport.groesseSetzen(QSize(1, 1));
    }
  } const aufraeumen{*this};
  // The target gets its size before the flag is set, so the redraw under ExportAktiv draws at the
  // requested size.
  picExport.groesseSetzen(*groesse);
  ExportAktiv = true;
  NeuButton_Click();
  ExportAktiv = false;
  if (Index == 1) {
    QApplication::clipboard()->setImage(picExport.bild());
    return;
  }
  const QString datei =
      exportDatei(dateiauswahl(), this, Exportart::Bitmap, QStringLiteral("Grafik als Bitmap speichern"),
                  basis + QStringLiteral(".BMP"), QStringLiteral("Bitmapdatei (*.BMP)"), QStringLiteral("BMP"));
  // An empty name means the file choice was cancelled; the picture has already been drawn but is
  // not written.
  if (datei.isEmpty()) return;
  // Encoded first and written through the file functions, so that a file
  // that cannot be written whole keeps what it held.
  QBuffer bmp;
  bmp.open(QIODevice::WriteOnly);
  // Failing to encode and failing to write give the same report.
  if (!picExport.bild().save(&bmp, "BMP") || !dateiErsetzen(datei, bmp.data()))
    Tolvek::Fehlerbehandlung(QStringLiteral("FehlerMMGrafikBMP"), Laufzeitfehler::kPfadZugriff,
                             QStringLiteral("Fehler beim Zugriff auf Pfad/Datei"));
}

// ---- other items

void FormGRAFIK::MGrDruck_Click() { druckfensterZeigen(this); }

void FormGRAFIK::MOptionen_Click() { einstellungenZeigen(this); }

void FormGRAFIK::MDifferenzieren_Click() {
  Tolvek::meldungen().hinweis(QStringLiteral("!oops! not yet finished. sorry"));
}

// ---- mouse modes

Mauskontext FormGRAFIK::mauskontext() const {
  // Builds a fresh snapshot for each event. x and y point into the main module's data, so the
  // context is good only until that data changes. The decimals are the larger of the two axes', so
  // 2 for x and 3 for y give 3.
  const Hauptmodul& h = hauptmodul();
  const GrafikEinstellungen& p = grafikParameter();
  // The window's own last drawing, whatever other surface was drawn on since.
  const Grafikbereich& g = GRAF->flaeche().letzteGrafik;
  const Feldumgebung u = feldumgebung();
  Mauskontext k;
  k.x = &h.messdaten.x;
  k.y = &h.messdaten.y;
  k.m = h.messdaten.m;
  // The drawn range comes from the plot's last drawing, while yMin and yMax come from the record.
  k.gezeichnet = {g.XMin, g.XMax, g.YMin, g.YMax};
  k.yMin = p.YMin;
  k.yMax = p.YMax;
  k.fx = {u.x.code, u.x.nachkommastellen, u.dezimaltrennzeichen, u.messStart};
  k.fy = {u.y.code, u.y.nachkommastellen, u.dezimaltrennzeichen, u.messStart};
  k.xCode = p.XZahlenformat;
  k.yCode = p.YZahlenformat;
  k.nachkommastellen = std::max(p.XNachkommastellen, p.YNachkommastellen);
  k.einheit = aktuelleMessbeschreibung().Einheit;
  return k;
}

// The label changes only when the result carries a text. The plot is repainted on every event, and
// a zoom runs last, after that repaint is requested.
void FormGRAFIK::mausergebnisZeigen(const Mausergebnis& e) {
  if (e.meldung) LabelMultiF->setText(*e.meldung);
  GRAF->update();
  if (e.zoomen) ZoomAusfuehren();
}

void FormGRAFIK::GRAF_MouseDown(int taste, QPointF wert) {
  try {
    mausergebnisZeigen(maus.druecken(taste, wert, mauskontext()));
  } catch (const std::exception& fehler) {
    Tolvek::Fehlerbehandlung(QStringLiteral("Grafik -> GRAF_MouseDown"), fehler);
  }
}

// A failed move only marks the label, so motion events do not open an error report each.
void FormGRAFIK::GRAF_MouseMove(int tasten, QPointF wert) {
  try {
    mausergebnisZeigen(maus.bewegen(tasten, wert, mauskontext()));
  } catch (const std::exception&) {
    LabelMultiF->setText(QStringLiteral("!! MouseMove-Fehler !!"));
  }
}

void FormGRAFIK::GRAF_MouseUp(int taste) { mausergebnisZeigen(maus.loslassen(taste, mauskontext())); }

// The mode state is reset first, so a setChecked(true) that changes the box also writes einrasten
// back into the fresh state.
void FormGRAFIK::mausmodiNeu() {
  maus = Mausmodi{};
  OptionKoordinaten->setChecked(true);
  CheckMWRasten->setChecked(true);
  GRAF->update();
}

void FormGRAFIK::OptionZoom_Click() {
  // When modusWaehlen reports true for zoom, both automatic range boxes are cleared; the other
  // modes leave the boxes as they are.
  if (maus.modusWaehlen(Mausmodus::Zoom, hauptmodul().messdaten.m)) {
    CheckMinMaxAutoX->setChecked(false);
    CheckMinMaxAutoY->setChecked(false);
  }
  GRAF->update();
}

void FormGRAFIK::OptionKoordinaten_Click() {
  maus.modusWaehlen(Mausmodus::Koordinaten, hauptmodul().messdaten.m);
  GRAF->update();
}

void FormGRAFIK::OptionFlaecheninhalt_Click() {
  maus.modusWaehlen(Mausmodus::Integral, hauptmodul().messdaten.m);
  GRAF->update();
}

}  // namespace pv

// The graph window's controls: its menus and the status area below the plot
// with the axis fields, the mouse modes and the current value.
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/allgemein.h"
#include "views/grafikfenster.h"
#include "views/hilfepunkt.h"
#include "views/umbruchzeile.h"

namespace pv {

// Builds the menu bar and keeps each action in a member, so this must run before
// werkzeugeVerbinden, which connects those members. Only the scheme items and "Ende" are connected
// here.
void FormGRAFIK::menuesAnlegen() {
  QMenuBar* leiste = menuBar();
  QMenu* grafik = leiste->addMenu(QStringLiteral("&Grafik"));
  MNeuzeichnen = grafik->addAction(QStringLiteral("&Neuzeichnen"));
  MVorhAns = grafik->addAction(QStringLiteral("&Vorhergehende Ansicht"));
  grafik->addSeparator();
  MDifferenzieren = grafik->addAction(QStringLiteral("D&ifferenzieren"));
  grafik->addSeparator();
  MGrDruck = grafik->addAction(QStringLiteral("&Drucken..."));
  grafik->addSeparator();
  MEnde = grafik->addAction(QStringLiteral("&Ende"));

  QMenu* gitter = leiste->addMenu(QStringLiteral("G&itter"));
  MxGitter = gitter->addAction(QStringLiteral("&x-Gitter"));
  MyGitter = gitter->addAction(QStringLiteral("&y-Gitter"));

  QMenu* darstellung = leiste->addMenu(QStringLiteral("&Darstellung"));
  MMesspkte = darstellung->addAction(QStringLiteral("&Messpunkte"));
  MVerbunden = darstellung->addAction(QStringLiteral("&Verbunden"));
  darstellung->addSeparator();
  // Scheme actions fill MSchema from index 1 to 5, and index 0 is not set here. Each lambda
  // captures its own i by value, so "Schema 3" calls MSchema_Click(3), and "&%1" turns the digit
  // into the item's accelerator.
  for (int i = 1; i <= 5; ++i) {
    MSchema[i] = darstellung->addAction(QStringLiteral("Schema &%1").arg(i));
    MSchema[i]->setCheckable(true);
    connect(MSchema[i], &QAction::triggered, this, [this, i] { MSchema_Click(static_cast<int16_t>(i)); });
  }

  QMenu* einstellungen = leiste->addMenu(QStringLiteral("&Einstellungen"));
  QMenu* schrittweite = einstellungen->addMenu(QStringLiteral("&Schrittweite"));
  // The indices 0 to 3 match MWDarst_Click and schrittweiteMarke: 0 is automatic, 1 is every value
  // and 2 is a typed step width.
  MWDarst[0] = schrittweite->addAction(QStringLiteral("au&tomatisch"));
  MWDarst[1] = schrittweite->addAction(QStringLiteral("&alle"));
  MWDarst[2] = schrittweite->addAction(QStringLiteral("manuell..."));
  einstellungen->addSeparator();
  MOptionen = einstellungen->addAction(QStringLiteral("Optionen..."));

  QMenu* extras = leiste->addMenu(QStringLiteral("E&xtras"));
  MMinMax = extras->addAction(QStringLiteral("Minimum und Maximum"));
  MMittelArithm = extras->addAction(QStringLiteral("Durchschnittswert (arithm. Mittel)"));
  mnuKurveGlaetten = extras->addAction(QStringLiteral("Kurve glätten..."));
  extras->addSeparator();
  // Index 0 saves the picture to a file and index 1 copies it to the clipboard; mnuGrafikExp_Click
  // receives the same index.
  mnuGrafikExp[0] = extras->addAction(QStringLiteral("Grafik als Bitmap speichern..."));
  mnuGrafikExp[1] = extras->addAction(QStringLiteral("Grafik in die Zwischenablage kopieren"));

  QMenu* hilfe = leiste->addMenu(QStringLiteral("&?"));
  mnuHilfe = hilfepunktAnlegen(hilfe, this, kHilfekontext);

  // These actions become checkable after they are created. Their handlers then overwrite the check
  // that a click toggles with the value held in the record, so menu and record cannot drift apart.
  for (QAction* a : {MxGitter, MyGitter, MMesspkte, MVerbunden, MWDarst[0], MWDarst[1], MWDarst[2]})
    a->setCheckable(true);

  connect(MEnde, &QAction::triggered, this, [this] { close(); });
}

// Builds one axis frame on a grid: headers in row 0, the three fields in row 1, and the "auto"
// label with both boxes in row 2. The fields and boxes are handed back through the reference
// parameters, so the caller's members point at them. The frame has no parent until the caller adds
// it to a layout.
QGroupBox* FormGRAFIK::achsenrahmenAnlegen(const QString& titel, QLineEdit*& minimum, QLineEdit*& maximum,
                                           QLineEdit*& intervall, QCheckBox*& minMaxAuto,
                                           QCheckBox*& intervallAuto) {
  auto* rahmen = new QGroupBox(titel);
  auto* raster = new QGridLayout(rahmen);
  raster->setContentsMargins(6, 4, 6, 4);
  raster->setVerticalSpacing(2);
  raster->setHorizontalSpacing(4);
  minimum = new QLineEdit(rahmen);
  maximum = new QLineEdit(rahmen);
  intervall = new QLineEdit(rahmen);
  minMaxAuto = new QCheckBox(rahmen);
  intervallAuto = new QCheckBox(rahmen);
  // koepfe and felder line up by index, so column i gets header i above field i.
  const QStringList koepfe = {QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("Intervall")};
  QLineEdit* felder[] = {minimum, maximum, intervall};
  for (int i = 0; i < 3; ++i) {
    raster->addWidget(new QLabel(koepfe[i], rahmen), 0, i, Qt::AlignHCenter);
    // Numbers are right-aligned, and the 80-pixel minimum keeps a field readable when the frame is
    // squeezed.
    felder[i]->setMinimumWidth(80);
    felder[i]->setAlignment(Qt::AlignRight);
    raster->addWidget(felder[i], 1, i);
  }
  // "auto" under the left edge of the fields, so the frame needs no column of
  // its own for it; the range box stands under both range fields, the
  // spacing box under its field.
  raster->addWidget(new QLabel(QStringLiteral("auto"), rahmen), 2, 0, Qt::AlignLeft);
  // The range box spans columns 0 and 1 and is centred across them. It shares cell (2,0) with the
  // left-aligned "auto" label.
  raster->addWidget(minMaxAuto, 2, 0, 1, 2, Qt::AlignHCenter);
  raster->addWidget(intervallAuto, 2, 2, Qt::AlignHCenter);
  return rahmen;
}

// Builds the area below the plot as one parentless widget. The top is a wrapping row holding the
// axis frames, the button, the value and the mouse modes; the bottom is a row of three sunken
// labels. The axis and mouse members exist only after this call, so werkzeugeVerbinden must run
// later.
QWidget* FormGRAFIK::statusleisteAnlegen() {
  auto* leiste = new QWidget;
  auto* spalte = new QVBoxLayout(leiste);
  spalte->setContentsMargins(4, 2, 4, 2);
  spalte->setSpacing(2);

  // The axes, then the button, the current value and the mouse modes: side by
  // side where the window is wide enough, else the second group below the
  // first, so that no field is cut.
  auto* oben = new Umbruchzeile;
  oben->setSpacing(4);
  auto* achsen = new QHBoxLayout;
  achsen->setSpacing(4);
  auto* rest = new QHBoxLayout;
  rest->setSpacing(4);
  oben->addLayout(achsen, 0);
  oben->addLayout(rest, 1);
  FrameAchseX = achsenrahmenAnlegen(QStringLiteral("x-Achse"), TextMinimumX, TextMaximumX, TextIntervallX,
                                    CheckMinMaxAutoX, CheckIntervallAutoX);
  FrameAchseY = achsenrahmenAnlegen(QStringLiteral("y-Achse"), TextMinimumY, TextMaximumY, TextIntervallY,
                                    CheckMinMaxAutoY, CheckIntervallAutoY);
  achsen->addWidget(FrameAchseX);
  achsen->addWidget(FrameAchseY);
  // The stretch after the two frames keeps them at the left, so extra width goes to the space
  // behind them.
  achsen->addStretch(1);
  // The button above the current value: the row keeps room for the range
  // fields when the x format shows a date.
  auto* knopfUndWert = new QVBoxLayout;
  NeuButton = new QPushButton(QStringLiteral("&Aktualisieren"), leiste);
  knopfUndWert->addWidget(NeuButton, 0, Qt::AlignLeft);
  rest->addLayout(knopfUndWert);

  Frame1 = new QGroupBox(QStringLiteral("Mausaktion"), leiste);
  auto* maus = new QGridLayout(Frame1);
  maus->setContentsMargins(6, 4, 6, 4);
  maus->setVerticalSpacing(0);
  OptionZoom = new QRadioButton(QStringLiteral("Zoom"), Frame1);
  OptionKoordinaten = new QRadioButton(QStringLiteral("Koordinaten"), Frame1);
  OptionFlaecheninhalt = new QRadioButton(QStringLiteral("Integral"), Frame1);
  CheckMWRasten = new QCheckBox(QStringLiteral("einrasten"), Frame1);
  CheckMWRasten->setToolTip(QStringLiteral("Einrasten auf Messwerte"));
  // The window starts in coordinate mode with snapping on. mausmodiNeu restores these same two
  // checks.
  OptionKoordinaten->setChecked(true);
  CheckMWRasten->setChecked(true);
  maus->addWidget(OptionZoom, 0, 0);
  maus->addWidget(OptionKoordinaten, 1, 0);
  maus->addWidget(CheckMWRasten, 1, 1);
  maus->addWidget(OptionFlaecheninhalt, 2, 0);
  rest->addWidget(Frame1);

  // This is only a second name for the button's column, so the caption and the value line go below
  // the button in that column.
  QVBoxLayout* wert = knopfUndWert;
  Label9 = new QLabel(QStringLiteral("aktueller Messwert"), leiste);
  lblMesswert = new QLabel(leiste);
  lblEinheit1 = new QLabel(leiste);
  lblEinheit2 = new QLabel(leiste);
  // The value font grows by a factor of 1.6, so 9 pt becomes 14.4 pt, and it is bold.
  QFont gross = lblMesswert->font();
  gross.setPointSizeF(gross.pointSizeF() * 1.6);
  gross.setBold(true);
  lblMesswert->setFont(gross);
  // Right alignment and a 110-pixel minimum keep the digits next to the unit labels as the
  // number's length changes.
  lblMesswert->setMinimumWidth(110);
  lblMesswert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* einheiten = new QHBoxLayout;
  einheiten->setSpacing(2);
  einheiten->addWidget(lblMesswert);
  einheiten->addWidget(lblEinheit1);
  einheiten->addWidget(lblEinheit2);
  wert->addWidget(Label9);
  wert->addLayout(einheiten);
  // The trailing stretch pushes the button column and the mouse frame to the left of their row.
  rest->addStretch(1);
  spalte->addLayout(oben);

  auto* unten = new QHBoxLayout;
  LabelMultiF = new QLabel(leiste);
  LabelStep = new QLabel(QStringLiteral("Schrittweite:"), leiste);
  LabelR = new QLabel(leiste);
  // The stretch factors 3:1:1 give LabelMultiF three fifths of any extra width, and it never drops
  // below 200 pixels.
  LabelMultiF->setMinimumWidth(200);
  for (QLabel* l : {LabelMultiF, LabelStep, LabelR}) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  unten->addWidget(LabelMultiF, 3);
  unten->addWidget(LabelStep, 1);
  unten->addWidget(LabelR, 1);
  spalte->addLayout(unten);
  return leiste;
}

}  // namespace pv

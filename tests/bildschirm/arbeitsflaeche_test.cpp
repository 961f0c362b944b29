// The larger windows on a small work area at a large scale: 1366 x 768 at
// 1.25 and 1920 x 1080 at 2 (arbeitsflaeche*.json, in logical pixels). Each
// fits with a window manager's frame, and at the work area's size and at its
// own least size every control and label is reachable and whole: on the
// window or in a part that scrolls, not squeezed below its least size nor
// laid over another, no field narrower than its text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionFrame>
#include <QTabBar>

#include "devices/gereigen.h"
#include "main/form1.h"
#include "main/form1steuerelemente.h"
#include "views/ansichten_testhilfe.h"
#include "views/ansichtenzustand.h"
#include "views/einstellungsfenster.h"
#include "views/grafikfenster.h"

namespace {

// What a window manager puts around a window (borders, caption), in logical
// pixels at these scales.
const QSize kRahmen(8, 32);

bool bedienbar(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
         qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QTabBar*>(w) ||
         qobject_cast<const QMenuBar*>(w) || qobject_cast<const QStatusBar*>(w) || qobject_cast<const QLabel*>(w);
}

// The least size a layout gives the widget.
QSize wenigstens(const QWidget* w) {
  QSize s = w->minimumSizeHint();
  if (w->minimumWidth() > 0) s.setWidth(w->minimumWidth());
  if (w->minimumHeight() > 0) s.setHeight(w->minimumHeight());
  return s.boundedTo(w->maximumSize());
}

// Whether the field's text fits between its frame and margins.
bool textPasst(const QLineEdit* feld) {
  QStyleOptionFrame o;
  o.initFrom(feld);
  o.rect = feld->contentsRect();
  o.lineWidth = feld->hasFrame() ? feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, feld) : 0;
  const QRect innen =
      feld->style()->subElementRect(QStyle::SE_LineEditContents, &o, feld).marginsRemoved(feld->textMargins());
  // Two pixels of inner margin on either side, and the cursor.
  return feld->fontMetrics().horizontalAdvance(feld->text()) <= innen.width() - 2 * 2 - 1;
}

// What of the window the user cannot reach or read whole.
QStringList maengel(QWidget& fenster) {
  QStringList m;
  QList<const QWidget*> geprueft;
  for (QWidget* w : fenster.findChildren<QWidget*>()) {
    // A combo box's own field is the combo box's business.
    if (!w->isVisibleTo(&fenster) || !bedienbar(w) || qobject_cast<QComboBox*>(w->parentWidget())) continue;
    // In a part that scrolls, the scrolled content is what it must lie on.
    QWidget* bezug = &fenster;
    for (QWidget* p = w->parentWidget(); p && p != &fenster; p = p->parentWidget()) {
      const auto* rollen = qobject_cast<QScrollArea*>(p->parentWidget());
      if (rollen && p == rollen->viewport()) {
        bezug = rollen->widget();
        break;
      }
    }
    const QString name = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() + u' ' +
                         (qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text() : QString());
    // Not cut off by any frame around it, up to the window or the content.
    QRect r = w->geometry();
    for (QWidget* p = w->parentWidget();; p = p->parentWidget()) {
      if (!p->rect().contains(r)) {
        m << name + QStringLiteral(": cut off by ") + QString::fromLatin1(p->metaObject()->className());
        break;
      }
      if (p == bezug) break;
      r.translate(p->pos());
    }
    const QSize soll = wenigstens(w);
    if (w->width() < soll.width() || w->height() < soll.height())
      m << name + QStringLiteral(": %1x%2 below %3x%4").arg(w->width()).arg(w->height()).arg(soll.width()).arg(soll.height());
    if (const auto* feld = qobject_cast<QLineEdit*>(w); feld && !textPasst(feld))
      m << name + QStringLiteral(": the text '%1' is cut").arg(feld->text());
    // A layout squeezed below its least size lays its widgets over each other.
    for (const QWidget* anderes : geprueft)
      if (anderes->parentWidget() == w->parentWidget() && anderes->geometry().intersects(w->geometry()))
        m << name + QStringLiteral(": over another one");
    geprueft << w;
  }
  // A part that scrolls only where its content does not fit.
  for (const QScrollArea* rollen : fenster.findChildren<QScrollArea*>()) {
    const QSize inhalt = rollen->widget()->minimumSizeHint(), sicht = rollen->viewport()->size();
    if ((rollen->horizontalScrollBar()->isVisible() && sicht.width() >= inhalt.width()) ||
        (rollen->verticalScrollBar()->isVisible() && sicht.height() >= inhalt.height()))
      m << QStringLiteral("scrolls, though its content fits");
  }
  return m;
}

void layoutsFertig() {
  for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

class Arbeitsflaeche : public ::testing::Test {
 protected:
  // The window fits the work area with a frame, and nothing of it is out of
  // reach there, nor at its least size.
  // A dialog opens as large as it wants where the work area has room.
  void pruefen(const char* name, QWidget& fenster, bool dialog = false) {
    SCOPED_TRACE(name);
    fenster.show();
    layoutsFertig();
    const QSize platz = fenster.screen()->availableGeometry().size() - kRahmen;
    // Opened smaller than the work area, a dialog does not scroll.
    for (const QScrollArea* rollen : dialog ? fenster.findChildren<QScrollArea*>() : QList<QScrollArea*>()) {
      EXPECT_TRUE(!rollen->horizontalScrollBar()->isVisible() || fenster.width() >= platz.width()) << "sideways";
      EXPECT_TRUE(!rollen->verticalScrollBar()->isVisible() || fenster.height() >= platz.height()) << "up and down";
    }
    const QSize least = fenster.minimumSize();
    EXPECT_TRUE(least.width() <= platz.width() && least.height() <= platz.height())
        << "least size " << least.width() << "x" << least.height() << " on " << platz.width() << "x" << platz.height();
    for (const QSize groesse : {platz, least}) {
      fenster.resize(groesse);
      layoutsFertig();
      const QStringList m = maengel(fenster);
      EXPECT_TRUE(m.isEmpty()) << "at " << fenster.width() << "x" << fenster.height() << ":\n"
                               << m.join(u'\n').toStdString();
    }
    fenster.close();
  }

  ~Arbeitsflaeche() override { pv::ansichtenzustand() = pv::Ansichtenzustand{}; }

  pvtest::Ansichtenumgebung umgebung;
};

TEST_F(Arbeitsflaeche, TheMainWindowAndTheDialogsOfItsMenus) {
  pv::Form1 haupt;
  pv::steuerelemente(haupt).LabelMGBezeichnung->setText(QStringLiteral("Multimeter (sendet selbst)"));
  pv::steuerelemente(haupt).LabelMessgeraet->setText(
      QStringLiteral("COM: 2400,n,8,1 DTR=1 RTS=0\nMessgerät sendet eigenständig\nMessbereicherkennung aktiviert"));
  pruefen("main window", haupt);

  pv::Geraetedefinition def;
  QString letzte;
  int16_t menueIndex = -1;
  pv::GerEigen editor({def, letzte, menueIndex, u','}, QSize(148, 108));
  pruefen("device editor", editor, true);
}

// The axis fields show their whole number: with the date format, whose
// fields are widest, with many decimals, and with values far beyond what the
// format's widest text holds.
TEST_F(Arbeitsflaeche, TheGraphWindowAndItsSettings) {
  struct Fall {
    const char* name;
    int16_t xCode, yCode, yNachkommastellen;
    float faktor;
  };
  const Fall faelle[] = {{"graph, seconds", 10, 1, 6, 1}, {"graph, date", 16, 1, 6, 1},
                         {"graph, large values", 10, 0, 6, 1e8f}};
  pv::Einstellungen& e = pv::hauptmodul().einstellungen;
  // The axes span the values.
  pv::grafikParameter().MinMaxAutoX = pv::grafikParameter().MinMaxAutoY = true;
  for (const Fall& f : faelle) {
    pvtest::Ansichtenumgebung::messungMit(50);
    for (float& y : pv::hauptmodul().messdaten.y) y *= f.faktor;
    e.XZahlenformatnummer = f.xCode;
    e.XNachkommastellen = 1;
    e.YZahlenformatnummer = f.yCode;
    e.YNachkommastellen = f.yNachkommastellen;
    pv::FormGRAFIK grafik;
    grafik.Zeigen();
    grafik.NeuButton_Click();
    pruefen(f.name, grafik);
  }
  pv::FormEinstellungen einstellungen;
  pruefen("graph settings", einstellungen, true);
}

}  // namespace

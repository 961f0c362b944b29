/*
 * Builds the program's start picture and the frameless start-up window that shows it. startbild
 * draws in a fixed 420 x 240 space and scales that to the width it is asked for. StartForm puts
 * that picture and three white labels on a widget of the same fixed size. A press of Esc, or a
 * mouse release on the "Abbrechen" label, emits abgebrochen, and both routes use the same signal.
 */
#include "startform.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "common/bildschirmbild.h"
#include "common/fensterplatz.h"

namespace pv {

// The height follows the 420 x 240 proportion: breite 630 gives massstab 1.5 and a height of
// lround(360) = 360.
QPixmap startbild(int breite, qreal verhaeltnis) {
  // Drawn at 420 x 240 and scaled to the width asked for.
  const double massstab = breite / 420.0;
  QPixmap bild = QPixmap::fromImage(
      bildschirmbild(QSize(breite, int(std::lround(240 * massstab))), verhaeltnis, Qt::black));
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  // The scale is set before anything is drawn, so every coordinate below is in the 420 x 240 space
  // whatever the real width is.
  p.scale(massstab, massstab);
  QLinearGradient verlauf(0, 0, 0, 240);
  verlauf.setColorAt(0, QColor(30, 60, 110));
  verlauf.setColorAt(1, QColor(10, 25, 50));
  p.fillRect(QRect(0, 0, 420, 240), verlauf);
  // A measured curve across the picture.
  p.setPen(QPen(QColor(120, 220, 120), 2));
  QPolygonF kurve;
  // One point every 6 units from 0 to 420 inclusive gives 71 points; at x = 0 the curve is at y =
  // 170, and the exp factor makes the wave flatter towards the right.
  for (int x = 0; x <= 420; x += 6) kurve << QPointF(x, 170 - 40 * std::sin(x / 40.0) * std::exp(-x / 500.0));
  p.drawPolyline(kurve);
  QFont schrift(QStringLiteral("DejaVu Sans"), 34, QFont::Bold);
  p.setFont(schrift);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 30, 420, 60), Qt::AlignCenter, QStringLiteral("Pelvaron"));
  // The same font object is reused for the subtitle, smaller and not bold; it must be set on the
  // painter again to take effect.
  schrift.setPointSize(11);
  schrift.setBold(false);
  p.setFont(schrift);
  p.drawText(QRect(0, 90, 420, 24), Qt::AlignCenter, QStringLiteral("Messwerterfassung"));
  return bild;
}

StartForm::StartForm(const QString& version, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setWindowTitle(QStringLiteral("Pelvaron"));
  Picture1 = new QLabel(this);
  // The picture is drawn for the widget's own device pixel ratio at the same 420 width as the
  // fixed window size.
  Picture1->setPixmap(startbild(420, devicePixelRatioF()));
  Picture1->setGeometry(0, 0, 420, 240);
  setFixedSize(420, 240);

  auto beschriftung = [this](const QString& text, const QRect& ort) {
    auto* l = new QLabel(text, this);
    l->setStyleSheet(QStringLiteral("color: white;"));
    l->setGeometry(ort);
    return l;
  };
  lblVersion = beschriftung(version, QRect(12, 206, 160, 24));
  Label4 = beschriftung(QStringLiteral("Programm wird initialisiert..."), QRect(12, 130, 396, 24));
  Label4->setAlignment(Qt::AlignCenter);
  Label4->setVisible(false);
  Label2 = beschriftung(QStringLiteral("Abbrechen"), QRect(330, 206, 80, 24));
  Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label2->setCursor(Qt::PointingHandCursor);
  // QLabel has no click signal, so releases on this label are caught in eventFilter.
  Label2->installEventFilter(this);
  Tolvek::FensterEinpassen(*this, Tolvek::Fensterplatz::Mitte);
}

void StartForm::keyPressEvent(QKeyEvent* ereignis) {
  if (ereignis->key() == Qt::Key_Escape) {
    emit abgebrochen();
    return;
  }
  QWidget::keyPressEvent(ereignis);
}

bool StartForm::eventFilter(QObject* objekt, QEvent* ereignis) {
  // Only a release on Label2 counts; returning true ends the event's handling there, and every
  // other event goes to the base class.
  if (objekt == Label2 && ereignis->type() == QEvent::MouseButtonRelease) {
    emit abgebrochen();
    return true;
  }
  return QWidget::eventFilter(objekt, ereignis);
}

}  // namespace pv

/*
 * Wraps a layout in a frameless, resizable scroll area that asks for its content's own size.
 */
#include "rollflaeche.h"

#include <QLayout>

namespace Tolvek {

Rollflaeche::Rollflaeche(QLayout* inhalt, QWidget* eltern) : QScrollArea(eltern) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  auto* flaeche = new QWidget;
  flaeche->setLayout(inhalt);
  setWidget(flaeche);
}

QSize Rollflaeche::sizeHint() const {
  // The frame lies on both sides of each axis.
  const int rahmen = 2 * frameWidth();
  return widget()->sizeHint() + QSize(rahmen, rahmen);
}

}  // namespace Tolvek

/*
 * Sets the box direction from the least widths of the non-empty items: side by side when their sum
 * with spacing and margins fits the width, stacked otherwise; the least width is the widest item
 * plus margins.
 */
#include "umbruchzeile.h"

#include <algorithm>
#include <numeric>

namespace pv {

bool Umbruchzeile::nebeneinander(const QList<int>& mindestbreiten, int abstand, int raender, int breite) {
  // n groups have n-1 gaps, so widths 100 and 80 with spacing 6 and margins 20 need 206.
  const int zwischen = mindestbreiten.isEmpty() ? 0 : abstand * static_cast<int>(mindestbreiten.size() - 1);
  return std::accumulate(mindestbreiten.begin(), mindestbreiten.end(), 0) + zwischen + raender <= breite;
}

QList<int> Umbruchzeile::mindestbreiten() const {
  QList<int> breiten;
  for (int i = 0; i < count(); ++i) {
    const QLayoutItem* gruppe = itemAt(i);
    // Empty items are skipped, so hidden groups add neither width nor a gap.
    if (!gruppe->isEmpty()) breiten << gruppe->minimumSize().width();
  }
  return breiten;
}

int Umbruchzeile::raender() const {
  const QMargins r = contentsMargins();
  return r.left() + r.right();
}

void Umbruchzeile::setGeometry(const QRect& rechteck) {
  // Changing the direction asks for a new layout, which comes back here with
  // the same width and so the same direction.
  setDirection(nebeneinander(mindestbreiten(), spacing(), raender(), rechteck.width()) ? LeftToRight : TopToBottom);
  QBoxLayout::setGeometry(rechteck);
}

QSize Umbruchzeile::minimumSize() const {
  QSize m = QBoxLayout::minimumSize();
  const QList<int> breiten = mindestbreiten();
  // Only the width is replaced; the height stays that of the base layout.
  if (!breiten.isEmpty()) m.setWidth(*std::max_element(breiten.begin(), breiten.end()) + raender());
  return m;
}

}  // namespace pv

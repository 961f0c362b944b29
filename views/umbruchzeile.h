#pragma once

#include <QBoxLayout>

namespace pv {

// A row of groups that breaks into a column where the room is too narrow for
// all of them side by side at their least widths: on a small screen or at a
// large scale every group keeps its least size, so no field is cut. Its
// least width is that of the column, so a window may be made that narrow.
class Umbruchzeile : public QBoxLayout {
 public:
  Umbruchzeile() : QBoxLayout(LeftToRight) {}

  void setGeometry(const QRect& rechteck) override;
  QSize minimumSize() const override;

  // Whether groups of these least widths fit side by side into `breite`,
  // with `abstand` between two and `raender` beside them.
  static bool nebeneinander(const QList<int>& mindestbreiten, int abstand, int raender, int breite);

 private:
  QList<int> mindestbreiten() const;
  int raender() const;
};

}  // namespace pv

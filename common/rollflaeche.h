#pragma once

#include <QScrollArea>

class QLayout;

namespace Tolvek {

// The content of a window that scrolls where the window is smaller than the
// content's least size (a small screen at a large scale), so that every
// control stays reachable and none is squeezed; where the window is large
// enough it looks as without: it asks for the content's own size (a plain
// scrolling area asks for a size of its own, at most 36 by 24 lines).
class Rollflaeche : public QScrollArea {
 public:
  // `inhalt` becomes the layout of the scrolled content.
  explicit Rollflaeche(QLayout* inhalt, QWidget* eltern = nullptr);

  QSize sizeHint() const override;
};

}  // namespace Tolvek

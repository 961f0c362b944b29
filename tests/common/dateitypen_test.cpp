// The file types the real file dialog offers.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/dateiauswahl.h"
#include "support/testhilfe.h"

namespace {

// Each file type's text shows once, also where it names its files itself
// (the device editor's picture chooser); the patterns at its end still
// choose the files listed.
TEST(Dateiauswahl, EachFileTypeShowsItsTextOnce) {
  pvtest::Programmumgebung u;
  QStringList typen;
  QStringList muster;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    auto* auswahl = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* dateien = dialog->findChild<QFileSystemModel*>();
    if (auswahl && dateien) {
      for (int i = 0; i < auswahl->count(); ++i) typen << auswahl->itemText(i);
      muster << dateien->nameFilters().join(u' ');
      auswahl->setCurrentIndex(2);
      emit auswahl->activated(2);
      muster << dateien->nameFilters().join(u' ');
    }
    dialog->reject();
  });
  pv::DialogDateiauswahl().oeffnen(
      nullptr, QStringLiteral("Bild auswählen"), QDir::tempPath(),
      QStringLiteral("Alle Bilddateien (*.gif;*.jpg;*.bmp) (*.gif *.jpg *.bmp);;Textdatei (*.txt);;*.*"));
  EXPECT_EQ(typen.join(u'|').toStdString(), "Alle Bilddateien (*.gif;*.jpg;*.bmp)|Textdatei (*.txt)|*.*");
  EXPECT_EQ(muster.join(u'|').toStdString(), "*.gif *.jpg *.bmp|*.*");
}

}  // namespace

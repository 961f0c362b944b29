// The main window's own behaviour in the started program: service keys,
// processing choice, tool tips, computer picture, measurement settings.
#include "main/bedienung.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

#include "acquisition/speichern.h"
#include "common/leds.h"
#include "main/datenauswertung.h"
#include "main/einstlzm.h"
#include "programm_mit_geraet.h"

namespace {

using pvtest::kAutomatisch;
using pvtest::warteBis;
using BedienungTest = pvtest::ProgrammMitGeraet;

// Sends a single key press with no release straight to `ziel`; `sendEvent` is synchronous, so the
// window's handling is finished before the next check.
void tasten(QWidget* ziel, int taste, Qt::KeyboardModifiers umschalter) {
  QKeyEvent druck(QEvent::KeyPress, taste, umschalter);
  QApplication::sendEvent(ziel, &druck);
}

// Starts from the `kAutomatisch` pairs and appends three more (`Gerät aktiv` 0, request character
// P, `Wartezeit` 0.1), which the request-device tests pass to `starten`.
QList<std::pair<QString, QString>> abfragegeraet() {
  auto werte = kAutomatisch;
  werte << std::pair{QStringLiteral("Gerät aktiv"), QStringLiteral("0")}
        << std::pair{QStringLiteral("Datenanforderungszeichen"), QStringLiteral("P")}
        << std::pair{QStringLiteral("Wartezeit"), QStringLiteral("0.1")};
  return werte;
}

// Every key goes to a text field or a button rather than the window itself. So each check also
// shows that the shortcut reaches the window from whichever control has it.
TEST_F(BedienungTest, ServiceKeysFromAnyControlOfTheWindow) {
  starten(QStringLiteral("Abfrage"), abfragegeraet(), 2, [](pv::Einstellungen& e) {
    e.DatenlinieAnimation = true;
    e.Animationsart = 3;
  });
  const auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
  // Before Ctrl+Alt+A, PC LED 5 has style 1. Stepping `Animationsart` from 3 to 4 turns it to
  // style 2, and the device LED to style 3.
  EXPECT_EQ(ui().LEDAniPC[5]->Style(), 1);
  tasten(ui().TextT, Qt::Key_A, ctrlAlt);
  EXPECT_EQ(pv::hauptmodul().einstellungen.Animationsart, 4);
  EXPECT_EQ(ui().LEDAniPC[5]->Style(), 2);
  EXPECT_EQ(ui().LEDAniMessgeraet[5]->Style(), 3);

  // Ctrl+Alt+D toggles: the first press shows the debug-file menu item and the status text, the
  // second hides the item again.
  tasten(ui().TextT, Qt::Key_D, ctrlAlt);
  EXPECT_TRUE(f().MDebugDateiAnzeigen->isVisible());
  EXPECT_FALSE(f().MDebugGeraetedatenAnzeigen->isVisible());
  EXPECT_EQ(status(), "## DebugModus an ##");
  tasten(ui().TextT, Qt::Key_D, ctrlAlt);
  EXPECT_FALSE(f().MDebugDateiAnzeigen->isVisible());

  // With Shift added and no connection open, `Simulation` stays off.
  tasten(ui().TextT, Qt::Key_S, ctrlAlt | Qt::ShiftModifier);
  EXPECT_FALSE(pv::hauptmodul().Simulation);
  // Simulated values on a connected request device, the instrument asked nothing.
  mitschreiben = false;
  // Records now reach the real evaluation instead of the fixture's capture. Without this,
  // `LabelMesswert` would never be filled by the simulated values.
  programm->verbindung().DatensatzAuswerten = [this](const QByteArray& s) {
    programm->datenauswertung().DatensatzAuswerten(s);
  };
  ui().CommandPort->click();
  tasten(ui().CommandPort, Qt::Key_S, ctrlAlt);
  EXPECT_TRUE(pv::hauptmodul().Simulation);
  EXPECT_EQ(status(), "## Simulation an ##");
  // Clearing the label first means the wait can only succeed on a value written after simulation
  // was switched on.
  ui().LabelMesswert->clear();
  ASSERT_TRUE(warteBis([&] { return !ui().LabelMesswert->text().isEmpty(); }));
  // The status line clears 3 s after its last change.
  EXPECT_EQ(ui().timerStatusLoeschen->interval(), 3000);
  // The second click disconnects, so no connection is left open when the test ends.
  ui().CommandPort->click();
}

// "b" is not a number, so the linear function is refused with one message about the intercept. The
// option falls back to the device value, while the valid "2,50" is kept as 2.5 and shown as "2,5".
TEST_F(BedienungTest, RefusedLinearFunctionFallsBackToTheDeviceValue) {
  starten(QStringLiteral("Fortlaufend"), kAutomatisch);
  ui().TextM->setText(QStringLiteral("2,50"));
  ui().TextT->setText(QStringLiteral("b"));
  ui().OptionLinear->click();
  ASSERT_EQ(u.meldungen.boxen.size(), 1u);
  EXPECT_TRUE(u.meldungen.boxen[0].text.contains(QStringLiteral("den Achsenabschnitt")));
  EXPECT_TRUE(ui().OptionMWMessgeraet->isChecked());
  EXPECT_EQ(ui().TextM->text(), "2,5");
  EXPECT_EQ(pv::hauptmodul().einstellungen.LinearM, 2.5f);
  // Even with no option at all the evaluation takes the device value.
  ui().OptionMWMessgeraet->setAutoExclusive(false);
  ui().OptionMWMessgeraet->setChecked(false);
  EXPECT_EQ(programm->datenauswertung().einstellungen().Verarbeitung, pv::Messwertverarbeitung::Messgeraet);
}

// The file's `Tooltipps` flag sets the menu check and the tips at start. Each trigger flips the
// flag, then clears or restores the tips, including the one on `Label24`.
TEST_F(BedienungTest, ToolTipsFromTheSettingsFileAndTheMenuItem) {
  starten(QStringLiteral("Fortlaufend"), kAutomatisch, 1, [](pv::Einstellungen& e) { e.Tooltipps = true; });
  EXPECT_TRUE(f().MToolTipps->isChecked());
  EXPECT_EQ(ui().CommandPort->toolTip(), "Herstellen/Trennen der Verbindung zwischen PC und Messgerät");
  f().MToolTipps->trigger();
  EXPECT_FALSE(f().MToolTipps->isChecked());
  EXPECT_FALSE(pv::hauptmodul().einstellungen.Tooltipps);
  EXPECT_TRUE(ui().CommandPort->toolTip().isEmpty());
  f().MToolTipps->trigger();
  EXPECT_FALSE(f().findChild<QWidget*>(QStringLiteral("Label24"))->toolTip().isEmpty());
}

// Only PC0 and PC2 are copied, so PC1 is missing. A stored -1 ends as 2 at start; the first
// double-click moves to 0, the second to 1, whose file is absent.
TEST_F(BedienungTest, ComputerPictureFromAnyStoredNumber) {
  for (const char* name : {"PC0.gif", "PC2.gif"}) {
    QFile::copy(QStringLiteral(PELVARON_DATEN "/") + QLatin1String(name), u.pfad(QLatin1String(name)));
  }
  starten(QStringLiteral("Fortlaufend"), kAutomatisch, 1, [](pv::Einstellungen& e) { e.Computerbild = -1; });
  EXPECT_EQ(pv::hauptmodul().einstellungen.Computerbild, 2);
  EXPECT_FALSE(ui().picPC->pixmap().isNull());
  // The picture is scaled to fit the label, never taller than it.
  EXPECT_LE(ui().picPC->pixmap().height(), ui().picPC->height());
  QMouseEvent doppel(QEvent::MouseButtonDblClick, QPointF(5, 5), ui().picPC->mapToGlobal(QPointF(5, 5)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ui().picPC, &doppel);
  EXPECT_EQ(pv::hauptmodul().einstellungen.Computerbild, 0);
  QApplication::sendEvent(ui().picPC, &doppel);
  EXPECT_EQ(status(), "!! Computerbild 'PC1.gif nicht gefunden !!");
  EXPECT_TRUE(ui().picPC->pixmap().isNull());
}

// The dialog as a user drives it: calculator, copy, time-out, OK.
TEST_F(BedienungTest, MeasurementSettingsCopyTheWaitingTimeAndArmTheWatchdog) {
  // With `TimeOutON` 0, connecting leaves the time-out timer idle; the dialog's check box arms it
  // later.
  starten(QStringLiteral("Fortlaufend"), kAutomatisch, 1, [](pv::Einstellungen& e) { e.TimeOutON = 0; });
  ui().CommandPort->click();
  EXPECT_FALSE(programm->verbindung().timerTimeOut->isActive());
  // `trigger()` blocks in the dialog's modal loop. The queued single shot therefore runs inside
  // that loop, when the dialog is the active modal widget.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<pv::EinstLZM*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->MD[6]->setChecked(true);
    d->MW[5]->setChecked(true);
    // The calculator's result, copied over by `CommandWIPUe`, ends as `Wartezeit` 2.9 (shown
    // "2,9"), and `Messdauer` becomes 60.
    d->CommandBerechnen->click();
    d->CommandWIPUe->click();
    d->chkTimeOut->setChecked(true);
    d->CheckMessEndeAuto->setChecked(true);
    const QString datei = d->TextZSDatei->text();
    d->TextZSDatei->insert(QStringLiteral("Ω"));  // the settings file cannot hold it
    EXPECT_EQ(d->TextZSDatei->text(), datei);
    d->OKButton->click();
  });
  f().MMessung->trigger();
  // OK closed the dialog without any message box.
  EXPECT_TRUE(u.meldungen.boxen.empty());
  EXPECT_EQ(ui().TextAufzPause->text(), "2,9");
  EXPECT_EQ(pv::hauptmodul().einstellungen.Wartezeit, 2.9f);
  EXPECT_EQ(pv::hauptmodul().einstellungen.Messdauer, 60.0f);
  // Ticking the time-out check box while connected starts the watchdog at once, without
  // reconnecting.
  EXPECT_TRUE(programm->verbindung().timerTimeOut->isActive());
  ui().CommandPort->click();
}

// The chosen tab's caption is blue, the other dark blue.
TEST_F(BedienungTest, TabCaptionColours) {
  // `OptionalerFrame` 1 opens tab 1 at start; switching to tab 0 swaps the two colours.
  starten(QStringLiteral("Fortlaufend"), kAutomatisch, 1, [](pv::Einstellungen& e) { e.OptionalerFrame = 1; });
  const QTabBar* reiter = ui().FrameOptional->tabBar();
  const QColor blau(0, 0, 255), dunkelblau(0, 0, 128);
  EXPECT_EQ(reiter->tabTextColor(1), blau);
  EXPECT_EQ(reiter->tabTextColor(0), dunkelblau);
  ui().FrameOptional->setCurrentIndex(0);
  EXPECT_EQ(reiter->tabTextColor(0), blau);
  EXPECT_EQ(reiter->tabTextColor(1), dunkelblau);
}

// What the desktop is asked to open.
class Oeffner : public QObject {
  Q_OBJECT

 public:
  // Each URL the desktop was asked to open, in order.
  QList<QUrl> urls;

 public slots:
  // Must be a slot, because `setUrlHandler` finds it by name through the meta-object built from
  // the included moc file.
  void oeffnen(const QUrl& url) { urls << url; }
};

// Beside another user's DebugData.txt the menu shows the user's own.
TEST_F(BedienungTest, TheDebugFileShownIsTheOneTheLinesGoTo) {
  // Only root may give a file to another user id.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to put a file of another user's there";
  starten(QStringLiteral("Abfrage"), abfragegeraet());
  u.schreibe(QStringLiteral("DebugData.txt"), "ihres");
  // Gives the existing file to user 65534; `gid_t(-1)` leaves its group unchanged.
  ASSERT_EQ(chown(QFile::encodeName(u.pfad(QStringLiteral("DebugData.txt"))).constData(), 65534, gid_t(-1)), 0);
  // The other user's DebugData.txt cannot take the line, so it is written to DebugData-0.txt.
  ASSERT_TRUE(pv::debugSchreiben(u.pfad(), QStringLiteral("eine Zeile")));
  Oeffner oeffner;
  // While registered, opening a file URL calls `oeffnen` instead of launching a viewer. Unsetting
  // it afterwards keeps later tests from using this handler.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &oeffner, "oeffnen");
  f().MDebugDateiAnzeigen->trigger();
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  // Exactly one file was opened, and it is the one holding the line.
  ASSERT_EQ(oeffner.urls.size(), 1);
  EXPECT_EQ(oeffner.urls[0].toLocalFile(), u.pfad(QStringLiteral("DebugData-0.txt")));
}

}  // namespace

#include "bedienung_test.moc"

// Rules of the main window: data line styles, computer pictures, picture
// placement, hidden keys and the tool tips.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "acquisition/auswertung.h"
#include "common/bilddatei.h"

#include "main/datenlinie.h"
#include "main/fensterlogik.h"
#include "main/form1.h"
#include "main/messdatei.h"
#include "main/tooltipps.h"
#include "support/pseudoterminal.h"
#include "support/speicherdeckel.h"
#include "views/tabellenfenster.h"

namespace {

// Maps each animation style to line styles and colours for the PC side and the device side. The
// unknown styles 9 and -1 fall back to all zeros, the same as style 0.
TEST(Fensterlogik, DataLineStylesByAnimationStyle) {
  struct Fall {
    int16_t art;
    pv::Datenlinienstil stil;
  };
  for (const Fall& f : {Fall{0, {0, 0, 0, 0}}, Fall{1, {0, 0, 0, 1}}, Fall{3, {1, 0, 1, 1}}, Fall{4, {2, 0, 3, 0}},
                        Fall{5, {2, 0, 3, 1}}, Fall{7, {4, 0, 4, 1}}, Fall{9, {0, 0, 0, 0}}, Fall{-1, {0, 0, 0, 0}}}) {
    const pv::Datenlinienstil s = pv::datenlinienstil(f.art);
    EXPECT_EQ(s.pcStyle, f.stil.pcStyle) << f.art;
    EXPECT_EQ(s.pcColor, f.stil.pcColor) << f.art;
    EXPECT_EQ(s.messgeraetStyle, f.stil.messgeraetStyle) << f.art;
    EXPECT_EQ(s.messgeraetColor, f.stil.messgeraetColor) << f.art;
  }
  int16_t art = 5;
  // Eight steps from 5 land on 5 again, so stepping through the styles cycles with a length that
  // divides 8.
  for (int i = 0; i < 8; ++i) art = pv::naechsteAnimationsart(art);
  EXPECT_EQ(art, 5);
}

TEST(Fensterlogik, ComputerPictureNumberStaysInRange) {
  // Whatever number was stored, even a negative or too large one, the next picture is always 0, 1
  // or 2.
  for (int16_t gespeichert = -7; gespeichert <= 7; ++gespeichert) {
    const int16_t bild = pv::naechstesComputerbild(static_cast<int16_t>(gespeichert - 1));
    EXPECT_GE(bild, 0) << gespeichert;
    EXPECT_LE(bild, 2) << gespeichert;
  }
  EXPECT_EQ(pv::naechstesComputerbild(-1), 0);
  int16_t b = 1;
  // Three steps from 1 come back to 1: the pictures cycle through three numbers.
  for (int i = 0; i < 3; ++i) b = pv::naechstesComputerbild(b);
  EXPECT_EQ(b, 1);
  // The text is compared exactly as the program shows it.
  EXPECT_EQ(pv::computerbildFehlt(1), "!! Computerbild 'PC1.gif nicht gefunden !!");
}

TEST(Fensterlogik, PicturePlacement) {
  struct Fall {
    const char* name;
    QSize bild;
    const char* code;
    int hMax, wMax;
    QRect erwartet;
  };
  // The anchor point and the previous geometry shared by all cases. With an empty code the
  // position stays at bisher's (10, 20), and with both limits at -1 the size is kept.
  const QPoint punkt(3000, 2000);
  const QRect bisher(10, 20, 5, 5);
  for (const Fall& f : {
           // 6000 × 4500 limited to width 1500 gives a height of 1500 × 4500 / 6000 = 1125. ZM
           // centres 1000 × 600 on (3000, 2000), giving (2500, 1700). RU puts the lower right
           // corner there: (2000, 1400). For 1000 × 900 the width limit 900 would give a height of
           // 810, above 450, so the height rules and gives 500 × 450.
           Fall{"wide picture limited by width", {6000, 4500}, "", -1, 1500, {10, 20, 1500, 1125}},
           Fall{"centred on the point", {1000, 600}, "ZM", -1, -1, {2500, 1700, 1000, 600}},
           Fall{"left edge, centred vertically", {1000, 600}, "LM", -1, -1, {3000, 1700, 1000, 600}},
           Fall{"lower right corner", {1000, 600}, "RU", -1, -1, {2000, 1400, 1000, 600}},
           Fall{"near-square wide picture fits its height too", {1000, 900}, "", 450, 900, {10, 20, 500, 450}},
           Fall{"never enlarged", {100, 80}, "", 500, 500, {10, 20, 100, 80}},
       }) {
    EXPECT_EQ(pv::bildPlatzieren(f.bild, QLatin1String(f.code), punkt, bisher, f.hMax, f.wMax), f.erwartet)
        << f.name;
  }
  // The device picture takes that place inside its area: the scale
  // (130 x 100) is not blown up to its 148 x 108 area, the multimeter
  // (90 x 140) shrinks to it.
  pv::Form1 form;
  const QLabel* geraetebild = pv::steuerelemente(form).imgGeraeteBild;
  const QString waage = QStringLiteral(PELVARON_DATEN "/Waage.gif");
  // With RU at (148, 108), the 130 × 100 scale keeps its size, at 148 − 130 = 18 and 108 − 100 =
  // 8.
  EXPECT_TRUE(form.GeraetebildLaden(waage, QStringLiteral("RU"), {148, 108}, 108, 148));
  EXPECT_EQ(geraetebild->geometry(), QRect(18, 8, 130, 100));
  // LM at (0, 54) puts the left edge at 0 and the top at 54 − 50 = 4.
  EXPECT_TRUE(form.GeraetebildLaden(waage, QStringLiteral("LM"), {0, 54}, 108, 148));
  EXPECT_EQ(geraetebild->geometry(), QRect(0, 4, 130, 100));
  // The 90 × 140 multimeter is too tall for 108, so it is scaled to height 108 and centred on x
  // 74.
  EXPECT_TRUE(form.GeraetebildLaden(QStringLiteral(PELVARON_DATEN "/DMM.gif"), QStringLiteral("ZM"), {74, 54}, 108, 148));
  EXPECT_EQ(geraetebild->pixmap().height(), 108);
  EXPECT_EQ(geraetebild->geometry().center().x(), 74);
  // An empty path fails and hides the picture instead of leaving the previous one shown.
  EXPECT_FALSE(form.GeraetebildLaden(QString(), QStringLiteral("ZM"), {74, 54}, 108, 148));
  EXPECT_TRUE(geraetebild->isHidden());
}

// A picture is read as every file the program reads: a FIFO at its name
// holds nothing up and is no picture, nor is a file far larger than any
// picture; a picture is decoded from what was read.
TEST(Fensterlogik, APictureIsReadWithoutWaitingAndUpToItsBound) {
  QTemporaryDir ordner;
  const QString fifo = QDir(ordner.path()).filePath(QStringLiteral("Waage.gif"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // Should the read wait for a writer, one comes after a generous while.
  std::atomic<bool> fertig = false, befreit = false;
  std::thread wache([&] {
    for (int i = 0; i < 300 && !fertig; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (; !fertig; std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
      befreit = true;
      // A non-blocking open for writing lets a reader blocked in open on the FIFO go on; it fails
      // harmlessly while no reader has it open.
      const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  });
  pv::Form1 form;
  EXPECT_FALSE(form.GeraetebildLaden(fifo, QStringLiteral("ZM"), {74, 54}, 108, 148));
  fertig = true;
  wache.join();
  // The watchdog never stepped in, so the load returned on its own without waiting for a writer.
  EXPECT_FALSE(befreit);

  const QString gross = QDir(ordner.path()).filePath(QStringLiteral("gross.gif"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(PELVARON_DATEN "/Waage.gif"), gross));
  EXPECT_FALSE(pv::bildLesen(gross).isNull());
  // The copy is first decoded as a real picture, then grown to 8 GiB; past the bound it must give
  // a null image instead of being read whole.
  ASSERT_TRUE(QFile::resize(gross, qint64(8) << 30));
  const pvtest::Speicherdeckel deckel;  // a read past the bound fails, and takes no more
  EXPECT_TRUE(pv::bildLesen(gross).isNull());
}

// Every write restarts the status line's 3-second clearing, the same text
// too: "Daten werden empfangen" stays while records keep arriving.
TEST(Fensterlogik, EveryStatusWriteRestartsItsClearing) {
  pv::Form1 form;
  const QTimer* uhr = pv::steuerelemente(form).timerStatusLoeschen;
  form.StatusSetzen(pv::kDatenWerdenEmpfangen);
  ASSERT_TRUE(uhr->isActive());
  // Waits until more than a second of the 3-second clearing has passed.
  ASSERT_TRUE(pvtest::warteBis([&] { return uhr->remainingTime() < 2000; }));
  form.StatusSetzen(pv::kDatenWerdenEmpfangen);
  // More than 2000 ms remaining again shows that writing the same text restarted the clearing.
  EXPECT_GT(uhr->remainingTime(), 2000);
  EXPECT_EQ(pv::steuerelemente(form).Label1->text(), pv::kDatenWerdenEmpfangen);
}

// A comment pasted beyond what a measurement file takes is cut in the box,
// so that every later save, the safety file's too, can still write it.
TEST(Fensterlogik, TheCommentBoxKeepsToWhatAMeasurementFileTakes) {
  pv::Form1 form;
  // Pastes one character more than a measurement text may hold (the limit in 'a's plus a newline).
  // Building the file bytes from the box's texts must still succeed.
  pv::steuerelemente(form).TextKommentar->insertPlainText(QString(pv::kMesstextHoechstlaenge, u'a') + u'\n');
  EXPECT_TRUE(pv::messdateiBytes(pv::Messdaten{}, form.messtexte(), QString()));
}

// Only exactly Ctrl+Alt counts. The keypad flag is ignored, an added Shift or a missing Alt gives
// none, and so does an unassigned key.
TEST(Fensterlogik, HiddenKeysNeedExactlyCtrlAlt) {
  const auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
  EXPECT_EQ(pv::diensttaste(Qt::Key_S, ctrlAlt), pv::Diensttaste::Simulation);
  EXPECT_EQ(pv::diensttaste(Qt::Key_A, ctrlAlt | Qt::KeypadModifier), pv::Diensttaste::Animation);
  EXPECT_EQ(pv::diensttaste(Qt::Key_D, ctrlAlt), pv::Diensttaste::Debug);
  EXPECT_EQ(pv::diensttaste(Qt::Key_S, ctrlAlt | Qt::ShiftModifier), pv::Diensttaste::Keine);
  EXPECT_EQ(pv::diensttaste(Qt::Key_S, Qt::ControlModifier), pv::Diensttaste::Keine);
  EXPECT_EQ(pv::diensttaste(Qt::Key_X, ctrlAlt), pv::Diensttaste::Keine);
}

TEST(ToolTipps, SetOnlyWithOneAndClearedEverywhere) {
  // The table has 34 entries, the same count as the literal list in the next test.
  EXPECT_EQ(pv::toolTippTabelle().size(), 34u);
  QWidget haupt, tabelle;
  auto* port = new QPushButton(&haupt);
  port->setObjectName(QStringLiteral("CommandPort"));
  auto* ohneTipp = new QLabel(&haupt);
  ohneTipp->setToolTip(QStringLiteral("alt"));
  auto* reiter = new QTabWidget(&haupt);
  reiter->setObjectName(QStringLiteral("FrameOptional"));
  reiter->addTab(new QWidget, QStringLiteral("Messgerät"));
  reiter->addTab(new QWidget, QStringLiteral("Kommentar"));
  auto* auto_ = new QPushButton(&tabelle);
  auto_->setObjectName(QStringLiteral("CheckAuto"));

  // -1 also clears tips, even on a control that has no entry in the table.
  pv::ToolTippsSetzen(-1, &haupt, &tabelle);
  EXPECT_TRUE(ohneTipp->toolTip().isEmpty());
  // With 1, tips reach controls in both windows, including a tab of the tab widget by index.
  pv::ToolTippsSetzen(1, &haupt, &tabelle);
  EXPECT_EQ(port->toolTip(), "Herstellen/Trennen der Verbindung zwischen PC und Messgerät");
  EXPECT_EQ(reiter->tabToolTip(1), "Klicken Sie hier, um einen Kommentar zur Messung einzugeben bzw. anzuzeigen");
  EXPECT_TRUE(auto_->toolTip().startsWith(QStringLiteral("legt fest")));
  // 0 clears every tip set before, on controls and tabs alike.
  pv::ToolTippsSetzen(0, &haupt, &tabelle);
  EXPECT_TRUE(port->toolTip().isEmpty());
  EXPECT_TRUE(reiter->tabToolTip(1).isEmpty());
  EXPECT_TRUE(auto_->toolTip().isEmpty());
}

// The texts as the user reads them, written out here rather than taken from
// the program's table: a changed text or a control renamed in its window
// (which would lose its tip without a word) fails.
TEST(ToolTipps, EveryTipReachesItsControlInTheRealWindows) {
  struct Tipp {
    int fenster;
    const char* name;
    const char* text;
  };
  // Window 0 is the main window and 1 the table window; "name#n" names tab n of a tab widget.
  const Tipp tipps[] = {
      {0, "CommandPort", "Herstellen/Trennen der Verbindung zwischen PC und Messgerät"},
      {0, "StartButton", "Startet die Aufzeichnung von Messwerten"},
      {0, "PauseButton", "Unterbrechen/Fortsetzen die Aufzeichnung der Messwerte"},
      {0, "StopButton", "Beendet die Aufzeichnung der Messwerte"},
      {0, "OptionWert1", "Im Display wird der vom Messgerät übertragene Messwert angezeigt"},
      {0, "OptionWert2",
       "Im Display wird der - entsprechend der Einstellung im Rahmen 'Messwertverarbeitung' - verarbeitete Messwert "
       "angezeigt"},
      {0, "TextAufzPause", "Zeit, die zwischen der Aufzeichnung zweier Messwerte liegt (mindestens)"},
      {0, "Label24", "Zeit, die zwischen der Aufzeichnung zweier Messwerte liegt (mindestens)"},
      {0, "LabelNumMW", "Anzahl der aufgezeichneten Messwerte"},
      {0, "Label20", "Anzahl der aufgezeichneten Messwerte"},
      {0, "OptionMWMessgeraet", "Der vom Messgerät übertragene Messwert wird unverändert übernommen."},
      {0, "OptionLinear", "Der vom Messgerät übertragene Messwert wird in einer linearen Funktion verarbeitet."},
      {0, "lblMVVM", "verarbeiteter Messwert"},
      {0, "TextM", "Steigung der Geradengleichung (Proportionalitätsfaktor)"},
      {0, "lblMVMM", "vom Messgerät übertragener Messwert"},
      {0, "TextT", "Achsenabschnitt der Geradengleichung (Offset)"},
      {0, "OptionFuehler",
       "Der vom Messgerät übertragene Messwert wird durch Interpolation zwischen Datenpunkten eines Sensors "
       "ausgewertet."},
      {0, "CommandMessfuehlerAendern", "ändern des eingestellten Sensors"},
      {0, "FrameMBmanuell", "am Messgerät eingestellter Messbereich"},
      {0, "CommandMB0", "Mega..."},
      {0, "CommandMB1", "Kilo..."},
      {0, "CommandMB2", "Milli..."},
      {0, "CommandMB3", "Mikro..."},
      {0, "CommandMB4", "Nano..."},
      {0, "CommandMB5", "Piko..."},
      {0, "CommandMB6", "Standard"},
      {0, "FrameOptional#0", "Klicken Sie hier, um Informationen über das aktuelle Messgerät anzuzeigen."},
      {0, "FrameOptional#1", "Klicken Sie hier, um einen Kommentar zur Messung einzugeben bzw. anzuzeigen"},
      {1, "VonText", "Nummer des ersten anzuzeigenden Messwertes"},
      {1, "BisText", "Nummer des letzten anzuzeigenden Messwertes"},
      {1, "txtStep", "Schrittweite zwischen den Messwerten"},
      {1, "CommandZA", "Kopiert den Inhalt der Tabelle in die Zwischenablage"},
      {1, "CheckAuto", "legt fest, ob bei laufender Messung die Tabelle automatisch aktualisiert wird."},
      {1, "AktuellButton", "Aktualisiert die Tabelle"},
  };
  static_assert(std::size(tipps) == 34);
  pv::Form1 haupt;
  pv::TabellenFenster tabelle;
  const std::array<QWidget*, 2> fenster{&haupt, &tabelle};
  pv::ToolTippsSetzen(1, &haupt, &tabelle);
  for (const Tipp& t : tipps) {
    // The split on '#' selects between a tab tip and an ordinary control's tip.
    const QStringList teile = QString::fromUtf8(t.name).split(u'#');
    QString gesetzt;
    if (teile.size() == 2) {
      if (auto* reiter = fenster[t.fenster]->findChild<QTabWidget*>(teile[0])) gesetzt = reiter->tabToolTip(teile[1].toInt());
    } else if (auto* w = fenster[t.fenster]->findChild<QWidget*>(teile[0])) {
      gesetzt = w->toolTip();
    }
    // A control that cannot be found leaves the tip empty, so a renamed control fails under its
    // name.
    EXPECT_EQ(gesetzt, QString::fromUtf8(t.text)) << t.name;
  }
}

}  // namespace

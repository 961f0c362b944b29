// The end of a process whose main thread does not come to it: held in a
// system call, waiting for a display that stopped answering, or writing to
// a file system that no longer answers.
#include "kindprogramm.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <optional>
#include <fcntl.h>

#include "common/programmende.h"
#include "acquisition/portpruefung.h"
#include "main/ordnersperre.h"
#include "support/stummesdateisystem.h"

namespace {

using pvtest::Kindprogramm;
using pvtest::kKommentar;
using pvtest::kTitel;
using pvtest::kWerte;
using pvtest::wert;
using pvtest::XServer;

// A main thread blocked in a system call never comes to the event loop: a
// repeated SIGTERM or SIGINT ends the process once the first signal has
// waited there for the bound (1 s here) and no end is under way; an earlier
// one or SIGHUP does not. That forced end says which values it loses and
// leaves no lock file of its own. An end under way is never cut short: one
// that a signal began ends by its deadline, the lock file that is a FIFO
// read without waiting: with its exit code where it went through, and where
// it is still writing with a line that says which values are lost. One that
// no signal began (the program's "Ende", the session's) goes on once its
// system call returns. Only the lock files that are this process's go.
TEST_F(Kindprogramm, ARepeatedSignalEndsAProcessBlockedBeforeItsEndIsUnderWay) {
  const QString fifo = u.pfad(QStringLiteral("fifo"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(u.pfad(QStringLiteral("LCK..fifo"))).constData(), 0600), 0);
  u.schreibe(QStringLiteral("LCK..fremd"), QByteArray::number(::getpid()) + '\n');
  kind.setProcessChannelMode(QProcess::SeparateChannels);
  kind.setChildProcessModifier([] {
    for (int s : {SIGTERM, SIGHUP, SIGINT}) std::signal(s, SIG_DFL);
  });
  const QByteArray verloren = "die Messwerte 1235 bis 1400 seit der letzten Sicherung sind verloren.\n";
  const struct {
    const char* fall;
    QProcess::ExitStatus art;
    int status;
    QByteArray zeile;  // on standard error
  } faelle[] = {
      {"blockiert", QProcess::CrashExit, SIGINT,
       "blockiert: Das Programm reagierte nicht und wurde durch ein zweites Signal zwangsweise beendet; " + verloren},
      {"behandelt", QProcess::NormalExit, 3, {}},
      {"haengt", QProcess::NormalExit, 1,
       "blockiert: Das Programmende kam nicht rechtzeitig zum Abschluss und wurde erzwungen; " + verloren},
      {"ende", QProcess::NormalExit, 4, {}}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    const std::string fall = f.fall;
    kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--blockiert"), fifo, QString::fromLatin1(f.fall)});
    ASSERT_EQ(zeile(), "bereit");
    signalSenden(SIGTERM);
    if (fall == "blockiert") {
      signalSenden(SIGTERM);
      EXPECT_FALSE(kind.waitForFinished(1500));
      signalSenden(SIGHUP);
      EXPECT_FALSE(kind.waitForFinished(200));
      signalSenden(SIGINT);
    } else {
      if (fall != "ende") {
        ASSERT_EQ(zeile(), "behandelt");
      }
      QThread::msleep(1500);
      signalSenden(SIGTERM);
    }
    // Lets the blocked open return, once the process has come to it.
    for (int versuch = 0; fall == "ende" && versuch < 6000; ++versuch) {
      const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
      if ((fd >= 0 && ::close(fd) == 0) || kind.waitForFinished(10)) break;
    }
    ASSERT_TRUE(kind.waitForFinished(60000)) << "still running";
    EXPECT_EQ(kind.exitStatus(), f.art);
    EXPECT_EQ(kind.exitCode(), f.status);
    EXPECT_EQ(kind.readAllStandardError(), f.zeile);
    EXPECT_EQ(QFileInfo::exists(u.pfad(QStringLiteral("LCK..eigen"))), fall == "ende");
    EXPECT_TRUE(QFileInfo::exists(u.pfad(QStringLiteral("LCK..fremd"))));
  }
}

// Standard error that no one reads (a pipe gone full) holds no deadline:
// the process ends all the same, with the exit code of values lost.
TEST_F(Kindprogramm, AFullStandardErrorHoldsNoDeadline) {
  const QString fifo = u.pfad(QStringLiteral("fifo"));
  const QString fehler = u.pfad(QStringLiteral("fehler"));
  for (const QString& f : {fifo, fehler}) ASSERT_EQ(::mkfifo(QFile::encodeName(f).constData(), 0600), 0);
  // Held open for reading and never read.
  const int lesen = ::open(QFile::encodeName(fehler).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(lesen, 0);
  kind.setProcessChannelMode(QProcess::SeparateChannels);
  kind.setStandardErrorFile(fehler);
  kind.setChildProcessModifier([] {
    for (int s : {SIGTERM, SIGHUP, SIGINT}) std::signal(s, SIG_DFL);
  });
  kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--blockiert"), fifo, QStringLiteral("voll")});
  ASSERT_EQ(zeile(), "bereit");
  signalSenden(SIGTERM);
  ASSERT_EQ(zeile(), "behandelt");
  const bool beendet = kind.waitForFinished(20000);
  if (!beendet) signalAnKind(SIGKILL);
  kind.waitForFinished();
  ::close(lesen);
  EXPECT_TRUE(beendet) << "still running";
  EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(kind.exitCode(), 1);
}

// The end's clock and deadline begin anew with each try. After a failed
// try a signal is the first again: only one 1 s after it forces the end,
// not one 1 s after the signal before the failure. The deadline set by an
// end request while a try was under way lapses when that try fails: the
// end owed then, writing longer than that, goes through with its own exit
// code and says nothing lost.
TEST_F(Kindprogramm, TheEndsClockAndDeadlineBeginAnewWithEachTry) {
  const QString fifo = u.pfad(QStringLiteral("fifo"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  kind.setProcessChannelMode(QProcess::SeparateChannels);
  kind.setChildProcessModifier([] {
    for (int s : {SIGTERM, SIGHUP, SIGINT}) std::signal(s, SIG_DFL);
  });
  {
    SCOPED_TRACE("clock");
    kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--blockiert"), fifo, QStringLiteral("gescheitert")});
    ASSERT_EQ(zeile(), "bereit");
    signalSenden(SIGTERM);
    ASSERT_EQ(zeile(), "gescheitert");
    QThread::msleep(1500);
    signalSenden(SIGTERM);
    EXPECT_FALSE(kind.waitForFinished(500));
    QThread::msleep(1000);
    signalSenden(SIGTERM);
    ASSERT_TRUE(kind.waitForFinished(60000)) << "still running";
    EXPECT_EQ(kind.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(kind.readAllStandardError().contains("durch ein zweites Signal zwangsweise beendet"));
  }
  {
    SCOPED_TRACE("deadline");
    kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--blockiert"), fifo, QStringLiteral("nachgeholt")});
    ASSERT_EQ(zeile(), "bereit");
    signalSenden(SIGTERM);
    ASSERT_TRUE(kind.waitForFinished(60000)) << "still running";
    EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kind.exitCode(), 5);
    EXPECT_EQ(kind.readAllStandardError(), QByteArray());
  }
}

// A main thread that never comes to the end (held in a system call, a
// display that stops answering): one SIGTERM is enough. A few seconds later
// the values go to a rescue without the main thread, the usual line
// names it, the exit code says they are kept and no lock is left. Where the
// program folder stops answering too, the deadline ends the process all the
// same, the port's lock removed, though the folder's lock never goes, and
// the line says which values are lost.
class Festgefahren : public Kindprogramm, public ::testing::WithParamInterface<const char*> {};

TEST_P(Festgefahren, OneSignalKeepsTheValuesOrSaysWhichAreLost) {
  const std::string fall = GetParam();
  kind.setProcessChannelMode(QProcess::SeparateChannels);
  einrichten(u.pfad());
  XServer xserver;
  QProcessEnvironment zusatz;
  if (fall == "anzeige") {
    const QString anzeige = xserver.starten();
    ASSERT_FALSE(anzeige.isEmpty()) << "Xvfb did not start";
    zusatz.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    zusatz.insert(QStringLiteral("DISPLAY"), anzeige);
  }
  starten(u.pfad(), {}, zusatz);
  ASSERT_TRUE(senden(1, 14));
  kind.write("sichern\n");
  ASSERT_EQ(zeile(), "gesichert");
  ASSERT_TRUE(senden(15, kWerte));
  kind.write("beschriften\n");
  ASSERT_EQ(zeile(), "beschriftet");
  const QString portsperre = pv::sperrdateiPfad(pty.slave());
  ASSERT_TRUE(QFileInfo::exists(portsperre));
  std::optional<pvtest::StummesDateisystem> platte;
  if (fall == "anzeige") {
    // Values still come: the window shows them until it waits for the
    // display.
    xserver.anhalten();
    for (int i = kWerte + 1; i <= kWerte + 20; ++i) {
      pty.senden("DC  " + wert(i) + " V\r");
      QThread::msleep(20);
    }
  } else {
    kind.write("warten\n");
    ASSERT_EQ(zeile(), "wartet");
  }
  if (fall == "platte") {
    platte.emplace(u.pfad());
    if (!platte->bereit()) GTEST_SKIP() << platte->grund().toStdString();
  }

  signalSenden(SIGTERM);
  ASSERT_TRUE(kind.waitForFinished(30000)) << "still running";
  EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit);
  const QByteArray fehler = kind.readAllStandardError();
  EXPECT_FALSE(QFileInfo::exists(portsperre));
  platte.reset();
  if (fall == "platte") {
    EXPECT_EQ(kind.exitCode(), 1);
    EXPECT_EQ(fehler, "Pelvaron: Das Programmende kam nicht rechtzeitig zum Abschluss und wurde erzwungen; die "
                      "Messwerte 15 bis 29 seit der letzten Sicherung sind verloren.\n");
    sicherungPruefen(u.pfad(QStringLiteral("pvsave.tmp")), 14);
    return;
  }
  EXPECT_EQ(kind.exitCode(), 0);
  const QString rettung = u.pfad(QStringLiteral("pvsave-1.tmp"));
  EXPECT_EQ(QString::fromLocal8Bit(fehler),
            QStringLiteral("Pelvaron: Das Programm wurde beendet; die Messwerte sind in %1 gesichert.\n").arg(rettung));
  sicherungPruefen(rettung, kWerte, fall == "anzeige");
  const pv::Messinhalt inhalt = pv::messdateiLesen(rettung, false).inhalt;
  EXPECT_FALSE(inhalt.daten.MesEnd.isEmpty());
  EXPECT_EQ(inhalt.texte.Einheit, QStringLiteral("mV"));
  EXPECT_EQ(inhalt.texte.Kommentar, kKommentar);
  EXPECT_FALSE(QFileInfo::exists(u.pfad(pv::kSperrdatei)));
}

INSTANTIATE_TEST_SUITE_P(Hauptthread, Festgefahren, ::testing::Values("lesen", "anzeige", "platte"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

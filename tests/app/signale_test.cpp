// The end the system asks for or imposes, with real signals sent to a real
// process and a real X server going away: the program run as app/main.cpp
// runs it, recording from a pseudo-terminal instrument.
#include "kindprogramm.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <map>

#include "acquisition/portpruefung.h"
#include "main/ordnersperre.h"
#include "support/kleinesdateisystem.h"

namespace {

using pvtest::Kindprogramm;
using pvtest::kKommentar;
using pvtest::kTitel;
using pvtest::kWerte;
using pvtest::wert;
using pvtest::XServer;

struct Fall {
  const char* name;
  const char* ende;   // a signal, the session's quit request ("ende"), that
                      // request followed by code that stays busy
                      // ("beschaeftigt"), or the X server gone ("anzeige")
  const char* offen;  // a box open at the end ("box", "eingabe"), or the port
                      // connected before the start ("verbunden")
  const char* mitte;  // while recording: SIGHUP to a program started with it
                      // ignored ("HUP"), the session's checkpoint ("sichern")
  int status;         // the exit code
};
void PrintTo(const Fall& fall, std::ostream* os) { *os << fall.name; }

class SignalTest : public Kindprogramm, public ::testing::WithParamInterface<Fall> {};

TEST_P(SignalTest, EndsWithTheValuesInTheSafetyFileTheSettingsWrittenAndNoLockLeft) {
  const Fall& fall = GetParam();
  const std::string ende = fall.ende;
  const std::string mitte = fall.mitte;
  kind.setProcessChannelMode(QProcess::SeparateChannels);
  einrichten(u.pfad());
  QProcessEnvironment zusatz;
  XServer xserver;
  if (ende == "anzeige") {
    const QString anzeige = xserver.starten();
    ASSERT_FALSE(anzeige.isEmpty()) << "Xvfb did not start";
    zusatz.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    zusatz.insert(QStringLiteral("DISPLAY"), anzeige);
  }
  starten(u.pfad(), QString::fromLatin1(fall.offen), zusatz, [hup = mitte == "HUP"] {
    if (hup) std::signal(SIGHUP, SIG_IGN);
  });
  const QStringList sperren{u.pfad(pv::kSperrdatei), pv::sperrdateiPfad(pty.slave())};
  for (const QString& sperre : sperren) {
    if (!sperre.isEmpty()) {
      EXPECT_TRUE(QFileInfo::exists(sperre)) << sperre.toStdString();
    }
  }

  const int haelfte = kWerte / 2;
  ASSERT_TRUE(senden(1, haelfte));
  if (mitte == "HUP") {
    ASSERT_TRUE(signalAnKind(SIGHUP));
  }
  if (mitte == "sichern") {
    kind.write("sichern\n");
    ASSERT_EQ(zeile(), "gesichert");
    sicherungPruefen(u.pfad(QStringLiteral("pvsave.tmp")), haelfte);
  }
  ASSERT_TRUE(senden(haelfte + 1, kWerte));

  const std::map<std::string, int> signale{{"TERM", SIGTERM}, {"HUP", SIGHUP}, {"INT", SIGINT}};
  if (signale.count(ende)) {
    ASSERT_TRUE(signalAnKind(signale.at(ende)));
  } else if (ende == "TERM2") {
    // Two signals 50 ms apart while the main thread is held: the second is
    // no reason to cut the end short.
    kind.write("warten\n");
    ASSERT_EQ(zeile(), "wartet");
    signalSenden(SIGTERM);
    QThread::msleep(50);
    signalSenden(SIGTERM);
    kind.write("\n");
  } else if (ende == "anzeige") {
    xserver.beenden();
  } else {
    kind.write(QByteArray::fromStdString(ende) + '\n');
  }
  ASSERT_TRUE(kind.waitForFinished(20000)) << "still running";
  EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(kind.exitCode(), fall.status);

  // A rescue of its own; the session's checkpoint wrote the safety file.
  const QString rettung = u.pfad(QStringLiteral("pvsave-1.tmp"));
  sicherungPruefen(rettung, kWerte);
  EXPECT_FALSE(pv::messdateiLesen(rettung, false).inhalt.daten.MesEnd.isEmpty());
  EXPECT_EQ(QFileInfo::exists(u.pfad(QStringLiteral("pvsave.tmp"))), mitte == "sichern");
  const QString fehler = QString::fromLocal8Bit(kind.readAllStandardError());
  // Only the program's own lines, none of Qt's ("The X11 connection broke").
  for (const QString& z : fehler.split(u'\n', Qt::SkipEmptyParts))
    EXPECT_TRUE(z.startsWith(QStringLiteral("Pelvaron: "))) << z.toStdString();
  // Said at the end only, not at the session's checkpoint.
  EXPECT_EQ(fehler.count(QStringLiteral("Das Programm wurde beendet; die Messwerte sind in ") + rettung), 1)
      << fehler.toStdString();
  EXPECT_TRUE(u.lies(QStringLiteral("Pelvaron.ini")).contains("\r\nBezeichnung=" + kTitel.toLatin1() + "\r\n"));
  for (const QString& sperre : sperren) {
    if (!sperre.isEmpty()) {
      EXPECT_FALSE(QFileInfo::exists(sperre)) << sperre.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signale, SignalTest,
    ::testing::Values(Fall{"TERM", "TERM", "", "", 0}, Fall{"HUP_Meldung", "HUP", "box", "", 0},
                      Fall{"INT_Eingabe", "INT", "eingabe", "", 0}, Fall{"Sitzungsende", "ende", "", "", 0},
                      Fall{"HUP_ignoriert", "TERM", "", "HUP", 0}, Fall{"Sitzung_Pruefpunkt", "TERM", "", "sichern", 0},
                      Fall{"Beschaeftigt", "beschaeftigt", "verbunden", "", 0}, Fall{"Anzeige_weg", "anzeige", "", "", 0},
                      Fall{"TERM_zweimal", "TERM2", "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The program folder on a disk that fills up while recording: at its end
// the safety file goes to the user's application data folder, or, where
// that is the program folder itself, to a folder of this user's own in the
// shared folder; a line on standard error names it. Where no folder takes
// it, the line says so and the exit code is not 0.
TEST_F(Kindprogramm, ASafetyFileItsFolderDoesNotTakeGoesToAFallbackFolder) {
  kind.setProcessChannelMode(QProcess::SeparateChannels);
  const struct {
    const char* name;
    bool programmordner;  // PELVARON_HOME names one apart from the application data folder
    bool daten;           // the application data folder takes files
    bool gemeinsam;       // the shared folder does
  } faelle[] = {{"Anwendungsdaten", true, true, true}, {"gemeinsam", false, false, true}, {"nirgends", true, false, false}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const QString ordner = u.pfad(QString::fromUtf8(f.name));
    ASSERT_TRUE(QDir().mkpath(ordner + QStringLiteral("/programm")) && QDir().mkpath(ordner + QStringLiteral("/daten")));
    // Room for the shipped files: the folder fills only while recording.
    pvtest::KleinesDateisystem platte(ordner + QStringLiteral("/programm"), 1024);
    if (!platte.bereit()) GTEST_SKIP() << platte.grund().toStdString();
    pvtest::KleinesDateisystem daten(ordner + QStringLiteral("/daten"), 1024);
    ASSERT_TRUE(daten.bereit());
    const QString programmordner = f.programmordner ? platte.pfad() : daten.pfad(QStringLiteral("Pelvaron"));
    ASSERT_TRUE(QDir().mkpath(programmordner));
    einrichten(programmordner);
    QProcessEnvironment zusatz;
    zusatz.insert(QStringLiteral("XDG_DATA_HOME"), daten.pfad());
    if (!f.gemeinsam) zusatz.insert(QStringLiteral("PVTEST_RETTUNGSBASIS"), u.pfad(QStringLiteral("datei")));
    u.schreibe(QStringLiteral("datei"), {});
    ausgabe_.clear();
    starten(f.programmordner ? programmordner : QString(), {}, zusatz);
    ASSERT_TRUE(senden(1, kWerte));
    platte.fuellen();
    if (!f.daten) f.programmordner ? daten.nurLesen() : daten.fuellen();

    // Where the values go nowhere, code stays busy after the end: the
    // deadline that ends the process then keeps the exit code too.
    if (f.gemeinsam) {
      ASSERT_TRUE(signalAnKind(SIGTERM));
    } else {
      kind.write("beschaeftigt\n");
    }
    ASSERT_TRUE(kind.waitForFinished(60000)) << "still running";
    const QString fehler = QString::fromLocal8Bit(kind.readAllStandardError());
    EXPECT_FALSE(QFileInfo::exists(QDir(programmordner).filePath(QStringLiteral("pvsave.tmp"))));
    const QString ersatz = f.daten ? daten.pfad(QStringLiteral("Pelvaron/pvsave-1.tmp"))
                                   : QStringLiteral("%1/Pelvaron-%2/pvsave-1.tmp").arg(gemeinsam.path()).arg(::geteuid());
    if (f.gemeinsam) {
      EXPECT_EQ(kind.exitCode(), 0);
      sicherungPruefen(ersatz, kWerte);
      EXPECT_TRUE(fehler.contains(QStringLiteral("die Messwerte sind in ") + ersatz)) << fehler.toStdString();
    } else {
      EXPECT_NE(kind.exitCode(), 0);
      EXPECT_TRUE(fehler.contains(QStringLiteral("Die Sicherheitsdatei konnte weder im Ordner ") + programmordner))
          << fehler.toStdString();
    }
    EXPECT_TRUE(fehler.contains(QStringLiteral("Die Einstellungen konnten nicht in die Datei ") + programmordner))
        << fehler.toStdString();
  }
}

}  // namespace

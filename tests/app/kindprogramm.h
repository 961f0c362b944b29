// A second process for the tests of the program's end: the test program
// started again as the program that records (kindprogramm.cpp), with real
// signals, a pseudo-terminal instrument and an X server of its own.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "main/einstellungsdatei.h"
#include "main/messdatei.h"
#include "main/programm_mit_geraet.h"
#include "main/werkseinstellungen.h"
#include "support/pseudoterminal.h"
#include "support/testhilfe.h"

namespace pvtest {

inline constexpr int kWerte = 29;
inline const QString kTitel = QStringLiteral("Nachtmessung");
inline const QString kKommentar = QStringLiteral("Über Nacht\nim Keller");

// The value the instrument sends as the `i`-th, as the file keeps it.
inline QByteArray wert(int i) { return QByteArray::number(i / 10.0, 'f', 3); }

// The two ways the test program runs as that process (main() chooses).
int aufnehmen(const std::string& offen);
int blockieren(const QString& fifo, const std::string& fall);

// An X server of its own, on a display number it picks itself.
class XServer {
 public:
  XServer() { server_.setStandardErrorFile(QProcess::nullDevice()); }
  ~XServer() { beenden(); }
  // The display's name; empty when the server did not come up.
  QString starten() {
    for (int versuch = 0; versuch < 3; ++versuch) {
      // Xvfb writes the display's number once it accepts clients.
      server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                             QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
      QByteArray nummer;
      while (!nummer.contains('\n') && server_.waitForReadyRead(20000)) nummer += server_.readAllStandardOutput();
      if (nummer.contains('\n')) return QStringLiteral(":") + QString::fromLatin1(nummer.trimmed());
      beenden();
    }
    return {};
  }
  // Stops it as a display over a broken network link stops answering.
  void anhalten() {
    if (server_.processId() > 0) ::kill(static_cast<pid_t>(server_.processId()), SIGSTOP);
  }
  // Ends it as a server that goes away, its socket removed (a stopped one
  // is woken for it), else killed.
  void beenden() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    ::kill(static_cast<pid_t>(server_.processId()), SIGCONT);
    if (!server_.waitForFinished(5000)) server_.kill();
    server_.waitForFinished();
  }

 private:
  QProcess server_;
};

class Kindprogramm : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    ASSERT_EQ(::chmod(QFile::encodeName(gemeinsam.path()).constData(), 01777), 0);
    kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  }

  // The program folder with a device sending on COM 3, chosen.
  void einrichten(const QString& ordner) {
    const QString geraet = QStringLiteral("Fortlaufend");
    QFile datei(QDir(ordner).filePath(QStringLiteral("Test.ger")));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write(pvtest::geraetedatei(geraet, pvtest::kAutomatisch));
    datei.close();
    pv::Einstellungen e;
    pv::Standardparameter(e, ordner);
    e.AktuellesMessgeraet = geraet;
    e.ComPortNummer = 3;
    e.Wartezeit = 0;
    ASSERT_TRUE(pv::iniSichern(ordner, u',', e));
  }

  // Starts the program on `ordner` (none: the user's application data
  // folder) and waits until it records.
  void starten(const QString& ordner, const QString& offen, const QProcessEnvironment& zusatz = {},
               std::function<void()> signale = {}) {
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.remove(QStringLiteral("PELVARON_HOME"));
    if (!ordner.isEmpty()) umgebung.insert(QStringLiteral("PELVARON_HOME"), ordner);
    // Never the real shared folder of rescues.
    umgebung.insert(QStringLiteral("PVTEST_RETTUNGSBASIS"), gemeinsam.path());
    umgebung.insert(QStringLiteral("PELVARON_COM3"), pty.slave());
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    umgebung.insert(zusatz);
    kind.setProcessEnvironment(umgebung);
    // A test run in the background of a shell has SIGINT ignored; the
    // program keeps an ignored signal ignored.
    kind.setChildProcessModifier([signale = std::move(signale)] {
      for (int s : {SIGTERM, SIGHUP, SIGINT}) std::signal(s, SIG_DFL);
      if (signale) signale();
    });
    kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--aufnahme"), offen});
    ASSERT_EQ(zeile(), "laeuft");
  }

  // Sends `signal` to the process while it runs; false when it has ended.
  // Never to an id of 0, which would signal this test's whole process group
  // (ctest, the tests beside it, the shell). Until the process is waited
  // for, its id stays its own, even once it has ended.
  bool signalAnKind(int signal) {
    const auto pid = static_cast<pid_t>(kind.processId());
    return kind.state() == QProcess::Running && pid > 0 && ::kill(pid, signal) == 0;
  }

  // Sends `signal` and waits until the process has taken it: two of a kind
  // pending at once are one.
  void signalSenden(int signal) {
    if (!signalAnKind(signal)) return;
    for (int versuch = 0; versuch < 6000; ++versuch) {
      QFile datei(QStringLiteral("/proc/%1/status").arg(kind.processId()));
      if (!datei.open(QIODevice::ReadOnly)) return;
      const QByteArray s = datei.readAll();
      if (s.contains("SigPnd:\t0000000000000000") && s.contains("ShdPnd:\t0000000000000000")) return;
      QThread::msleep(10);
    }
  }

  // The next line the process writes on its output.
  QByteArray zeile() {
    while (!ausgabe_.contains('\n') && kind.waitForReadyRead(20000)) ausgabe_ += kind.readAllStandardOutput();
    const qsizetype ende = ausgabe_.indexOf('\n');
    if (ende < 0) return "(nichts) " + kind.readAllStandardError();
    const QByteArray z = ausgabe_.left(ende);
    ausgabe_.remove(0, ende + 1);
    return z;
  }

  // The instrument sends values `von` to `bis`; true once all are stored.
  bool senden(int von, int bis) {
    for (int i = von; i <= bis; ++i) {
      pty.senden("DC  " + wert(i) + " V\r");
      QThread::msleep(10);
    }
    for (int versuch = 0; versuch < 2000; ++versuch) {
      kind.write("zaehlen\n");
      const QByteArray antwort = zeile();
      if (antwort == "werte " + QByteArray::number(bis)) return true;
      if (!antwort.startsWith("werte ")) return false;
      QThread::msleep(10);
    }
    return false;
  }

  // The safety file `datei` holds the values 1 to `anzahl` (or more where
  // `mehr` allows) and the title.
  void sicherungPruefen(const QString& datei, int anzahl, bool mehr = false) {
    const pv::Leseergebnis r = pv::messdateiLesen(datei, false);
    ASSERT_TRUE(r.gelesen()) << datei.toStdString();
    const pv::Messdaten& d = r.inhalt.daten;
    if (mehr) {
      ASSERT_GE(d.m, anzahl);
    } else {
      ASSERT_EQ(d.m, anzahl);
    }
    for (int i = 1; i <= d.m; ++i) EXPECT_EQ(QByteArray::number(d.y[i], 'f', 3), wert(i)) << i;
    EXPECT_EQ(r.inhalt.texte.MessBezeichnung, kTitel);
  }

  pvtest::Programmumgebung u;
  QTemporaryDir gemeinsam;  // as /var/tmp: everyone may write, a reboot keeps it
  pvtest::Pseudoterminal pty;
  QProcess kind;
  QByteArray ausgabe_;
};

}  // namespace pvtest

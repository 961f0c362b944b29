#include "kindprogramm.h"

#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <fcntl.h>

#include "app/programmlauf.h"
#include "common/anwendung.h"
#include "common/beendensignale.h"
#include "common/eingabebox.h"
#include "common/meldungen.h"
#include "common/programmende.h"
#include "common/programmordner.h"
#include "common/sperrbesitzer.h"
#include "common/tolvek.h"
#include "main/aufnahme.h"
#include "main/form1steuerelemente.h"
#include "main/hauptzustand.h"
#include "main/programm.h"
#include "main/verbindung.h"

namespace pvtest {

namespace {

// The program the process runs.
pv::Programm* laufendes = nullptr;

// What the process does on a line of its input.
void befehl(const QByteArray& zeile) {
  if (zeile == "zaehlen") {
    std::printf("werte %d\n", static_cast<int>(pv::hauptmodul().messdaten.m));
  } else if (zeile == "sichern") {
    // The session manager's request to keep the data, on the application's
    // own session manager object.
    emit qApp->commitDataRequest(*qApp->findChild<QSessionManager*>());
    std::puts("gesichert");
  } else if (zeile == "beschriften") {
    // Texts changed while the recording runs.
    const pv::Form1Steuerelemente& felder = pv::steuerelemente(laufendes->form1());
    felder.TextKommentar->setPlainText(kKommentar);
    felder.TextEinheit->setText(QStringLiteral("mV"));
    std::puts("beschriftet");
  } else if (zeile == "warten") {
    // A main thread held in a system call, until the next line comes.
    std::puts("wartet");
    std::fflush(stdout);
    char zeichen;
    [[maybe_unused]] const ssize_t n = ::read(STDIN_FILENO, &zeichen, 1);
  } else if (zeile == "ende" || zeile == "beschaeftigt") {
    // The quit request the session management sends at the session's end.
    QEvent ende(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &ende);
    // Code that does not go back to the event loop after the end request.
    while (zeile == "beschaeftigt") std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  std::fflush(stdout);
}

}  // namespace

// The process: starts a recording and gives it a new title as a user
// would, says so once its event loop runs, and with "box" or "eingabe" then
// opens a modal message or input box; with "verbunden" the port is connected before
// the start and stays open when the recording stops. It answers the lines
// on its input (befehl).
int aufnehmen(const std::string& offen) {
  int argc = 1;
  char name[] = "pelvaron";
  char* argv[] = {name, nullptr};
  return pv::programmLaufen(argc, argv, [offen](pv::Programm& programm) {
    laufendes = &programm;
    if (offen == "verbunden") programm.verbindung().CommandPort_Click();
    programm.aufnahme().StartButton_Click();
    pv::steuerelemente(programm.form1()).TextMessBezeichnung->setText(kTitel);
    auto* eingabe = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(eingabe, &QSocketNotifier::activated, [puffer = QByteArray()]() mutable {
      char bytes[256];
      const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
      if (n > 0) puffer.append(bytes, n);
      for (qsizetype ende; (ende = puffer.indexOf('\n')) >= 0;) {
        const QByteArray zeile = puffer.left(ende);
        puffer.remove(0, ende + 1);
        befehl(zeile);
      }
    });
    QTimer::singleShot(0, [offen] {
      std::puts(pv::hauptmodul().MessungLaeuft ? "laeuft" : "steht");
      std::fflush(stdout);
      if (offen == "box") Tolvek::meldungen().hinweis(QStringLiteral("Offen"));
      if (offen == "eingabe") Tolvek::eingaben().fragen(QStringLiteral("Wert"), QStringLiteral("Eingabe"), {}, {});
    });
  });
}

// A process whose main thread blocks in a system call, as on a network
// folder gone: opening a FIFO until someone opens it for writing. It holds
// two lock files: LCK..eigen, its own, and LCK..fremd, another's; of its 1400
// values 1234 are saved. The signals' bound is 1 s. Once a signal's end is
// under way it blocks so with "behandelt" after that end went through with
// exit code 3 and a deadline of 3 s, with "haengt" while that end is still
// under way with a deadline of 3 s on its writing (either with a lock file
// named that is a FIFO), and with "voll" as with "haengt" where standard
// error is full from the start; with "ende" once an end that no signal began is
// under way, after which it exits with 4. With "gescheitert" the first
// signal's end fails before it blocks. With "nachgeholt" a try under way
// waits in its event loop; the signal's end request ends that loop and sets
// a deadline of 1 s, the try fails, and the end owed then writes for 1.5 s
// under a deadline of 3 s on its writing, goes through with exit code 5,
// sets a deadline of 1 s and blocks.
int blockieren(const QString& fifo, const std::string& fall) {
  int argc = 1;
  char name[] = "blockiert";
  char* argv[] = {name, nullptr};
  QCoreApplication anwendung(argc, argv);
  const QDir ordner = QFileInfo(fifo).dir();
  QFile eigene(ordner.filePath(QStringLiteral("LCK..eigen")));
  if (!eigene.open(QIODevice::WriteOnly) || eigene.write(QByteArray::number(::getpid()) + '\n') <= 0) return 99;
  eigene.close();
  for (const QString& sperre : {eigene.fileName(), ordner.filePath(QStringLiteral("LCK..fremd"))})
    pv::sperrdateiMerken(sperre, pv::Sperrart::Port);
  static const int32_t anzahl = 1400, gesichert = 1234;
  pv::zwangsendeWerte(&anzahl, &gesichert);
  const auto haengen = [pfad = QFile::encodeName(fifo)] { ::close(::open(pfad.constData(), O_RDONLY)); };
  const auto sagen = [](const char* text) {
    std::puts(text);
    std::fflush(stdout);
  };
  pv::Programmende ende;
  ende.schreibfristFestlegen(std::chrono::seconds(3));
  std::optional<pv::Programmende::Versuch> versuch;
  pv::Beendensignale signale(
      [&] {
        if (fall == "nachgeholt") {
          ende.anfragen();
          ende.fristSetzen(std::chrono::seconds(1));
          QCoreApplication::exit();
          return;
        }
        if (fall == "gescheitert") {
          { pv::Programmende::Versuch gescheitert(ende); }
          sagen("gescheitert");
          haengen();
          return;
        }
        versuch.emplace(ende);
        sagen("behandelt");
        pv::sperrdateiMerken(ordner.filePath(QStringLiteral("LCK..fifo")), pv::Sperrart::Port);
        if (fall == "haengt" || fall == "voll") {
          ende.schreibfristSetzen();
        } else {
          versuch->gelungen(3);
          ende.fristSetzen(std::chrono::seconds(3));
        }
        haengen();
      },
      std::chrono::seconds(1));
  if (fall == "ende" || fall == "nachgeholt") versuch.emplace(ende);
  if (fall == "voll") {
    // Standard error that no one reads any more, full.
    const int art = ::fcntl(STDERR_FILENO, F_GETFL);
    ::fcntl(STDERR_FILENO, F_SETFL, art | O_NONBLOCK);
    const QByteArray block(4096, 'x');
    while (::write(STDERR_FILENO, block.constData(), block.size()) > 0) {
    }
    ::fcntl(STDERR_FILENO, F_SETFL, art);
  }
  sagen("bereit");
  if (fall == "nachgeholt") {
    QCoreApplication::exec();
    versuch.reset();
    if (!ende.nachholen()) return 98;
    pv::Programmende::Versuch nachgeholt(ende);
    ende.schreibfristSetzen();
    QThread::msleep(1500);
    nachgeholt.gelungen(5);
    ende.fristSetzen(std::chrono::seconds(1));
  }
  if (fall != "ende" && fall != "blockiert" && fall != "nachgeholt") return QCoreApplication::exec();
  haengen();
  return 4;
}

}  // namespace pvtest

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--aufnahme") {
    pv::Programmordner::rettungsbasenSetzen({qEnvironmentVariable("PVTEST_RETTUNGSBASIS")});
    return pvtest::aufnehmen(argc >= 3 ? argv[2] : "");
  }
  if (argc >= 4 && std::string(argv[1]) == "--blockiert") return pvtest::blockieren(QString::fromLocal8Bit(argv[2]), argv[3]);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const auto anwendung = pv::anwendungErstellen(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

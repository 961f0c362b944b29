#include "programmlauf.h"

#include <dlfcn.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "common/anwendung.h"
#include "common/beendensignale.h"
#include "common/programmordner.h"
#include "common/x11/fensterrahmen_x11.h"
#include "main/hauptzustand.h"
#include "main/programm.h"
#include "views/verdrahtung.h"

namespace pv {

namespace {

// The bounds of the end: a try of an end without a box writes within five
// seconds, and the process ends within five seconds of an end that went
// through (code that keeps it from its event loop cannot hold it). A main
// thread that has not begun the end three seconds after the first signal is
// stuck: the end is kept without it. Without such a thread a second signal
// ten seconds after the first forces the end.
constexpr std::chrono::seconds kSchreibfrist{5};
constexpr std::chrono::seconds kNachDemEnde{5};
constexpr std::chrono::seconds kRettungsfrist{3};
constexpr std::chrono::seconds kZwangsfrist{10};

// Qt's own messages, in English for developers ("The X11 connection broke
// (error 1). Did the X11 server die?", "Unable to detect a launcher for
// ..."), stay off standard error, which carries the program's own German
// lines only; PELVARON_QT_MELDUNGEN=1 lets them through. A fatal one still
// says why the process aborts.
QtMessageHandler qtEigene = nullptr;

void qtMeldung(QtMsgType art, const QMessageLogContext& ort, const QString& text) {
  static const bool durchlassen = qEnvironmentVariableIntValue("PELVARON_QT_MELDUNGEN") == 1;
  if (!durchlassen && art != QtFatalMsg) return;
  if (qtEigene) {
    qtEigene(art, ort, text);
  } else {
    std::fprintf(stderr, "%s\n", qFormatLogMessage(art, ort, text).toLocal8Bit().constData());
  }
}

// Xlib's own end when the connection to the display breaks (Qt's xcb
// plugin reads through it) writes "XIO: fatal IO error ..." before it calls
// exit(1). Where Xlib is loaded, the process ends the same way without that
// line; the program's own end through exit() then says where the values
// are (Notausgang).
int anzeigeWeg(void*) { std::exit(1); }

void xlibEndeOhneZeile() {
  using Behandlung = int (*)(void*);
  using Setzen = Behandlung (*)(Behandlung);
  if (const auto setzen = reinterpret_cast<Setzen>(::dlsym(RTLD_DEFAULT, "XSetIOErrorHandler"))) setzen(anzeigeWeg);
}

}  // namespace

int programmLaufen(int& argc, char** argv, const std::function<void(Programm&)>& gestartet) {
  if (const QtMessageHandler vorher = qInstallMessageHandler(qtMeldung); vorher != qtMeldung) qtEigene = vorher;
  const auto anwendung = anwendungErstellen(argc, argv);
  xlibEndeOhneZeile();
  QApplication::setApplicationName(QStringLiteral("Pelvaron"));
  QApplication::setApplicationVersion(QStringLiteral(PELVARON_VERSION));
  // The main window decides about closing; the last window closing does not.
  QApplication::setQuitOnLastWindowClosed(false);
  Tolvek::X11RahmenmeldungenSetzen();

  // Standard dialogs speak German like the rest of the program.
  QTranslator qtDeutsch;
  if (qtDeutsch.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtDeutsch);
  }

  Programmordner::ausUmgebungBestimmen();

  Programm programm(QApplication::arguments(), QLocale::system(), [&programm] {
    // Ends the event loops, those of open dialogs included; code that keeps
    // running without going back to one cannot hold the process.
    QApplication::exit(programm.endeStatus());
    programm.ende().fristSetzen(kNachDemEnde);
  });
  programm.ende().schreibfristFestlegen(kSchreibfrist);
  // The system's end cannot wait for an answer: it ends without a box.
  Beendensignale signale([&programm] { programm.OhneRueckfrageBeenden(); }, kZwangsfrist,
                         {kRettungsfrist, [&programm] { return programm.endeOhneHauptthread(); }});
  zwangsendeWerte(&hauptmodul().messdaten.m, &hauptmodul().WerteGesichert);
  // The end is another thread's once it took it over: that one ends the
  // process, and this one waits for it.
  const auto ende = [&programm](int status) {
    programm.ende().abwarten();
    return status;
  };
  Sitzungsende sitzung(*anwendung, [&programm] { programm.SitzungSichern(); },
                       [&programm] { programm.OhneRueckfrageBeenden(); });

  if (!programm.starten()) return ende(programm.endeStatus());
  // The views need the settings the start-up has read.
  ansichtenAnschliessen(programm);
  // Made once the start-up and the views have set up what it reads and
  // writes (the views give back the graph's settings): static objects made
  // after it are gone by the time it runs. The exit code is the end's, not
  // the one exit() was called with: 0 where the values went to a file.
  Notausgang notausgang([&programm] {
    programm.ProzessendeSichern();
    std::fflush(nullptr);
    std::_Exit(programm.endeStatus());
  });
  if (gestartet) gestartet(programm);
  if (programm.beendet()) return ende(programm.endeStatus());
  return ende(QApplication::exec());
}

}  // namespace pv

// What the start tells of values rescued at an end from outside.
#include "main/rettungen.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "common/cp1252.h"
#include "common/programmordner.h"
#include "common/textdatei.h"
#include "main/aufnahme.h"
#include "main/dateimenue.h"
#include "main/einstellungsdatei.h"
#include "main/form1.h"
#include "main/form1steuerelemente.h"
#include "main/hauptzustand.h"
#include "main/messdatei.h"
#include "main/programm.h"
#include "main/sicherung.h"
#include "main/werkseinstellungen.h"
#include "support/kleinesdateisystem.h"
#include "support/testhilfe.h"

namespace {

// The boxes of the rescues shown so far.
QStringList rettungsboxen(const pvtest::Programmumgebung& u) {
  QStringList texte;
  for (const auto& box : u.meldungen.boxen)
    if (box.text.startsWith(QStringLiteral("Beim Beenden von Pelvaron von außen"))) texte << box.text;
  return texte;
}

// Starts the program as a user does, with `argumente` after its name, the
// rescues' box answered with `antwort`, and ends it again.
void starten(pvtest::Programmumgebung& u, pv::Antwort antwort = pv::Antwort::Nein,
             const std::function<void(pv::Programm&)>& danach = {}, const QStringList& argumente = {}) {
  pv::hauptmodul() = pv::Hauptmodul{};
  pv::Einstellungen e;
  pv::Standardparameter(e, QString());
  ASSERT_TRUE(QFile::exists(u.pfad(pv::kIniDatei)) || pv::iniSichern(u.pfad(), u',', e));
  u.meldungen.antworten = {antwort};
  pv::Programm programm(QStringList{QStringLiteral("pelvaron")} + argumente, QLocale(QLocale::German), [] {});
  ASSERT_TRUE(programm.FormLaden());
  if (danach) danach(programm);
}

// Unsaved values of `werte` values ended from outside, as a signal ends
// them: a rescue.
void vonAussenBeenden(pv::Programm& p, int werte) {
  pv::Messdaten& d = pv::hauptmodul().messdaten;
  d.m = werte;
  d.x = d.y = std::vector<float>(size_t(werte) + 1, 1.0f);
  pv::hauptmodul().MessungGespeichert = false;
  p.OhneRueckfrageBeenden();
}

// Sets the modification time of `datei`.
bool zeitSetzen(const QString& datei, const QDateTime& zeit) {
  QFile f(datei);
  return f.open(QIODevice::ReadWrite) && f.setFileTime(zeit, QFileDevice::FileModificationTime);
}

QByteArray messung() {
  QByteArray bytes;
  EXPECT_TRUE(pv::dateiLesen(pvtest::testdatei(QStringLiteral("messung_grafik.mes")), bytes));
  return bytes;
}

// The boxes of the rescues that two starts show, each without the window.
qsizetype zweimalGemeldet(const pvtest::Programmumgebung& u) {
  for (int start = 0; start < 2; ++start) pv::neueRettungenMelden([](const QString&) {});
  return rettungsboxen(u).size();
}

// A rescue in the application data folder, which lies beside the program
// folder here.
void datenRettung() {
  ASSERT_TRUE(QDir().mkpath(pv::Programmordner::anwendungsdaten()));
  ASSERT_TRUE(pv::dateiErsetzen(QDir(pv::Programmordner::anwendungsdaten()).filePath(QStringLiteral("pvsave-1.tmp")),
                                messung()));
}

// The start tells once of every rescue: "pvsave-N.tmp" in the folder of
// the saves, in the application data folder and in this user's folder in
// each shared folder, the newest first, with its values, its time and its
// path. "Ja" opens the newest as "Öffnen" does; the folder remembered for
// the dialogs stays. The next start tells only of a rescue made since.
TEST(Rettungen, TheStartTellsOfEachRescueOnceAndOpensTheNewest) {
  pvtest::Programmumgebung u;
  QTemporaryDir gemeinsam, letzter;
  const pvtest::Rettungsbasen basen({gemeinsam.path(), letzter.path()});
  QByteArray messung;
  ASSERT_TRUE(pv::dateiLesen(pvtest::testdatei(QStringLiteral("messung_grafik.mes")), messung));
  const int32_t m = pv::messdateiAuswerten(messung).inhalt.daten.m;
  QStringList rettungen;
  const QDateTime frueher = QDateTime::currentDateTime().addSecs(-3600);
  for (const QString& ordner : {pv::Programmordner::anwendungsdaten(), pv::Programmordner::rettungsordner(letzter.path()) + QStringLiteral("-abC123")}) {
    ASSERT_TRUE(QDir().mkpath(ordner) && QFile::setPermissions(ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    rettungen << QDir(ordner).filePath(QStringLiteral("pvsave-1.tmp"));
    ASSERT_TRUE(pv::dateiErsetzen(rettungen.last(), messung));
    ASSERT_TRUE(zeitSetzen(rettungen.last(), frueher.addSecs(rettungen.size())));
  }
  pv::hauptmodul() = pv::Hauptmodul{};
  pv::Ersatzdatei keine;
  ASSERT_EQ(pv::sicherheitsdateiAblegen(messung, pv::ersatzorte(), keine).datei, u.pfad(QStringLiteral("pvsave-2.tmp")));
  QTemporaryDir messungen;
  pv::Einstellungen e;
  pv::Standardparameter(e, messungen.path());
  ASSERT_TRUE(pv::iniSichern(u.pfad(), u',', e));

  starten(u, pv::Antwort::Ja, [&](pv::Programm& programm) {
    EXPECT_EQ(programm.dateimenue().AktuelleDatei, u.pfad(QStringLiteral("pvsave-2.tmp")));
    EXPECT_EQ(pv::hauptmodul().messdaten.m, m);
    EXPECT_EQ(pv::hauptmodul().einstellungen.OrdnerMessungen, messungen.path());
  });
  QStringList boxen = rettungsboxen(u);
  ASSERT_EQ(boxen.size(), 1);
  const QString werte = QStringLiteral("%1 Messwerte, gesichert am ").arg(m);
  const qsizetype programmordner = boxen[0].indexOf(werte + QDateTime::currentDateTime().toString("dd.MM.yyyy"));
  const qsizetype eindeutig = boxen[0].indexOf(QStringLiteral(", in der Datei\r\n") + rettungen[1]);
  const qsizetype daten = boxen[0].indexOf(QStringLiteral(", in der Datei\r\n") + rettungen[0]);
  EXPECT_TRUE(programmordner > 0 && programmordner < eindeutig && eindeutig < daten) << boxen[0].toStdString();
  EXPECT_EQ(boxen[0].count(werte), 3) << boxen[0].toStdString();
  EXPECT_TRUE(boxen[0].endsWith(QStringLiteral("ihre Ordner stehen links im Dateidialog."))) << boxen[0].toStdString();

  starten(u);
  EXPECT_EQ(rettungsboxen(u).size(), 1);

  const QString neu = pv::Programmordner::rettungsordner(gemeinsam.path());
  ASSERT_TRUE(QDir().mkdir(neu, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  ASSERT_TRUE(pv::dateiErsetzen(QDir(neu).filePath(QStringLiteral("pvsave-1.tmp")), "kein Messformat"));
  starten(u);
  boxen = rettungsboxen(u);
  ASSERT_EQ(boxen.size(), 2);
  EXPECT_TRUE(boxen[1].contains(QStringLiteral("verloren) wurden Messwerte gesichert, die nicht gespeichert waren:\r\n\r\n"
                                               "Messwerte, gesichert am ")))
      << boxen[1].toStdString();
  EXPECT_TRUE(boxen[1].endsWith(QStringLiteral(", in der Datei\r\n%1/pvsave-1.tmp\r\n\r\nMöchten Sie die Datei jetzt öffnen?").arg(neu)))
      << boxen[1].toStdString();
}

// A rescue is written once and never replaced: the next end from outside
// puts its values beside it under a new name, and the safety file of a
// recording's own end (the automatic end, an abort) and of the session's
// checkpoint is no rescue and leaves every rescue as it is. The start
// tells of each, the newest first.
TEST(Rettungen, ARescueIsNeverReplaced) {
  pvtest::Programmumgebung u;
  const pv::Rettungsmeldung meldung({u.pfad()}, u.pfad(QStringLiteral("gemeldet")));
  starten(u, pv::Antwort::Nein, [](pv::Programm& p) { vonAussenBeenden(p, 2); });
  starten(u, pv::Antwort::Nein, [&](pv::Programm& p) {
    pv::Messdaten& d = pv::hauptmodul().messdaten;
    d.m = 3;
    d.x = d.y = {0, 1, 2, 3};
    pv::hauptmodul().MessungGespeichert = false;
    ASSERT_TRUE(p.aufnahme().Sicherheitsdatei());
    p.SitzungSichern();
    ASSERT_EQ(meldung.alle().size(), 1);
    EXPECT_EQ(meldung.alle()[0].werte, 2);
    vonAussenBeenden(p, 4);
  });
  const QList<pv::Gerettet> alle = meldung.alle();
  ASSERT_EQ(alle.size(), 2);
  EXPECT_EQ(alle[0].datei, u.pfad(QStringLiteral("pvsave-2.tmp")));
  EXPECT_EQ(alle[0].werte, 4);
  EXPECT_EQ(alle[1].werte, 2);
  EXPECT_EQ(pv::messdateiLesen(u.pfad(QStringLiteral("pvsave.tmp")), false).inhalt.daten.m, 3);
  EXPECT_EQ(rettungsboxen(u).size(), 1);
  starten(u);
  const QStringList boxen = rettungsboxen(u);
  ASSERT_EQ(boxen.size(), 2);
  EXPECT_TRUE(boxen[1].contains(u.pfad(QStringLiteral("pvsave-2.tmp")))) << boxen[1].toStdString();
  EXPECT_FALSE(boxen[1].contains(u.pfad(QStringLiteral("pvsave-1.tmp")))) << boxen[1].toStdString();
}

// An end while the box is open (a logout) answers it: its rescues are told
// of again at the next start.
TEST(Rettungen, AnEndWhileTheBoxIsOpenLeavesTheRescuesUntold) {
  pvtest::Programmumgebung u;
  datenRettung();
  pv::Programm* laufend = nullptr;
  u.meldungen.waehrendBox = [&laufend] {
    if (laufend && !laufend->beendet()) laufend->OhneRueckfrageBeenden();
  };
  pv::hauptmodul() = pv::Hauptmodul{};
  pv::Einstellungen e;
  pv::Standardparameter(e, QString());
  ASSERT_TRUE(pv::iniSichern(u.pfad(), u',', e));
  {
    pv::Programm programm({QStringLiteral("pelvaron")}, QLocale(QLocale::German), [] {});
    laufend = &programm;
    programm.FormLaden();
    EXPECT_TRUE(programm.beendet());
    laufend = nullptr;
  }
  u.meldungen.waehrendBox = {};
  EXPECT_EQ(zweimalGemeldet(u), 2);
}

// The newest rescue is the one of the highest number, which each new
// rescue takes above every rescue of this user's anywhere, whatever the
// file times say (a clock set back): it is listed and opened first. The
// safety file under this user's own name beside another user's
// ("pvsave-<user id>.tmp") is no rescue.
TEST(Rettungen, TheNewestIsTheOneOfTheHighestNumberWhateverTheClockSaid) {
  pvtest::Programmumgebung u;
  const QString daten = pv::Programmordner::anwendungsdaten();
  ASSERT_TRUE(QDir().mkpath(daten));
  const QString spaeter = QDir(daten).filePath(QStringLiteral("pvsave-7.tmp"));
  ASSERT_TRUE(pv::dateiErsetzen(spaeter, messung()));
  ASSERT_TRUE(zeitSetzen(spaeter, QDateTime::currentDateTime().addDays(1)));
  u.schreibe(QStringLiteral("pvsave-%1.tmp").arg(geteuid()), messung());
  pv::hauptmodul() = pv::Hauptmodul{};
  pv::Ersatzdatei keine;
  ASSERT_EQ(pv::sicherheitsdateiAblegen(messung(), pv::ersatzorte(), keine).datei, u.pfad(QStringLiteral("pvsave-8.tmp")));
  starten(u, pv::Antwort::Ja, [&](pv::Programm& programm) {
    EXPECT_EQ(programm.dateimenue().AktuelleDatei, u.pfad(QStringLiteral("pvsave-8.tmp")));
  });
  ASSERT_EQ(rettungsboxen(u).size(), 1);
  const QString box = rettungsboxen(u).first();
  EXPECT_LT(box.indexOf(u.pfad(QStringLiteral("pvsave-8.tmp"))), box.indexOf(spaeter)) << box.toStdString();
  EXPECT_FALSE(box.contains(QStringLiteral("pvsave-%1.tmp").arg(geteuid()))) << box.toStdString();
}

// A rescue at the path of one told of before, written later, is a new one.
TEST(Rettungen, ALaterRescueAtTheSamePathIsToldOfAgain) {
  pvtest::Programmumgebung u;
  datenRettung();
  pv::hauptmodul() = pv::Hauptmodul{};
  EXPECT_EQ(zweimalGemeldet(u), 1);
  const QString datei = QDir(pv::Programmordner::anwendungsdaten()).filePath(QStringLiteral("pvsave-1.tmp"));
  ASSERT_TRUE(QFile::remove(datei));
  datenRettung();
  ASSERT_TRUE(zeitSetzen(datei, QDateTime::currentDateTime().addSecs(-60)));
  EXPECT_EQ(zweimalGemeldet(u), 2);
}

// A rescue of an earlier version, the safety file that a marker of this
// user's beside it names, takes a rescue name and is told of; the marker
// goes. Another user's marker is no mark of this user's and stays.
TEST(Rettungen, ARescueOfAnEarlierVersionIsKeptUnderARescueName) {
  pvtest::Programmumgebung u;
  const QString vermerk = u.pfad(QStringLiteral(".pvsave.gerettet"));
  const auto vermerken = [&u, &vermerk] {
    u.schreibe(QStringLiteral("pvsave.tmp"), messung());
    struct stat st {};
    return stat(QFile::encodeName(u.pfad(QStringLiteral("pvsave.tmp"))).constData(), &st) == 0 &&
           pv::dateiErsetzen(vermerk, QStringLiteral("%1 %2 %3.%4\n")
                                          .arg(st.st_dev)
                                          .arg(st.st_ino)
                                          .arg(st.st_mtim.tv_sec)
                                          .arg(st.st_mtim.tv_nsec)
                                          .toUtf8());
  };
  pv::hauptmodul() = pv::Hauptmodul{};
  const passwd* niemand = getpwnam("nobody");
  if (geteuid() == 0 && niemand) {
    ASSERT_EQ(chmod(QFile::encodeName(u.pfad()).constData(), 01777), 0);
    ASSERT_TRUE(vermerken() && lchown(QFile::encodeName(vermerk).constData(), niemand->pw_uid, gid_t(-1)) == 0);
    pv::neueRettungenMelden([](const QString&) {});
    EXPECT_TRUE(QFileInfo::exists(vermerk));
    EXPECT_FALSE(QFileInfo::exists(u.pfad(QStringLiteral("pvsave-1.tmp"))));
    ASSERT_TRUE(QFile::remove(vermerk));
  }
  ASSERT_TRUE(vermerken());
  ASSERT_EQ(zweimalGemeldet(u), 1);
  EXPECT_TRUE(rettungsboxen(u).first().contains(u.pfad(QStringLiteral("pvsave-1.tmp"))));
  EXPECT_EQ(u.lies(QStringLiteral("pvsave-1.tmp")), messung());
  EXPECT_FALSE(QFileInfo::exists(u.pfad(QStringLiteral("pvsave.tmp"))));
  EXPECT_FALSE(QFileInfo::exists(vermerk));
}

// A further copy's rescue is told of too: in each "Kopie N" of this user's
// that no one else may write into, where further copies save, and in no
// other.
TEST(Rettungen, AFurtherCopysRescueIsToldOf) {
  pvtest::Programmumgebung u;
  const QStringList kopien{u.pfad(QStringLiteral("Kopie 2")), u.pfad(QStringLiteral("Kopie 3"))};
  for (const QString& kopie : kopien) {
    ASSERT_TRUE(QDir().mkdir(kopie, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    pv::hauptmodul() = pv::Hauptmodul{};
    pv::hauptmodul().Sicherungsordner = kopie;
    pv::Ersatzdatei keine;
    ASSERT_EQ(QFileInfo(pv::sicherheitsdateiAblegen(messung(), pv::ersatzorte(), keine).datei).path(), kopie);
  }
  ASSERT_EQ(chmod(QFile::encodeName(kopien[1]).constData(), 0777), 0);
  pv::hauptmodul() = pv::Hauptmodul{};
  EXPECT_EQ(zweimalGemeldet(u), 1);
  ASSERT_FALSE(rettungsboxen(u).isEmpty());
  const QString box = rettungsboxen(u).first();
  EXPECT_TRUE(box.contains(kopien[0] + QStringLiteral("/pvsave-1.tmp"))) << box.toStdString();
  EXPECT_FALSE(box.contains(kopien[1])) << box.toStdString();
}

// Each rescue is told of once also where the program folder takes no file:
// the list of those told of is kept in the application data folder then.
TEST(Rettungen, AReadOnlyProgramFolderTellsOfEachRescueOnce) {
  pvtest::Programmumgebung u;
  pvtest::KleinesDateisystem platte;
  if (!platte.bereit()) GTEST_SKIP() << platte.grund().toStdString();
  platte.nurLesen();
  pv::Programmordner::setzen(platte.pfad());
  datenRettung();
  pv::hauptmodul() = pv::Hauptmodul{};
  EXPECT_EQ(zweimalGemeldet(u), 1);
}

// Another user's file at the list's name in a folder that all may write is
// left as it is: the list goes beside it under a name of this user's. A
// link of another user's there is not followed.
TEST(Rettungen, AnotherUsersFileAtTheListsNameStaysAsItIs) {
  const passwd* niemand = getpwnam("nobody");
  if (geteuid() != 0 || !niemand) GTEST_SKIP() << "needs root and a user nobody to own a file";
  pvtest::Programmumgebung u;
  const QDir daten(pv::Programmordner::anwendungsdaten());
  ASSERT_TRUE(QDir().mkpath(daten.path()));
  ASSERT_EQ(chmod(QFile::encodeName(daten.path()).constData(), 01777), 0);
  const auto fremd = [&](const QString& pfad) {
    return lchown(QFile::encodeName(pfad).constData(), niemand->pw_uid, gid_t(-1)) == 0;
  };
  const QString ihre = daten.filePath(QStringLiteral(".rettungen.gemeldet"));
  ASSERT_TRUE(pv::dateiErsetzen(ihre, "ihre Zeile\n") && fremd(ihre));
  datenRettung();
  pv::hauptmodul() = pv::Hauptmodul{};
  EXPECT_EQ(zweimalGemeldet(u), 1);
  QByteArray inhalt;
  EXPECT_TRUE(pv::dateiLesen(ihre, inhalt) && inhalt == "ihre Zeile\n");
  EXPECT_EQ(QFileInfo(ihre).ownerId(), niemand->pw_uid);

  u.schreibe(QStringLiteral("opfer"), "alt");
  const QString zweite = daten.filePath(QStringLiteral(".rettungen-%1.gemeldet").arg(geteuid()));
  ASSERT_TRUE(QFile::remove(zweite));
  ASSERT_TRUE(QFile::link(u.pfad(QStringLiteral("opfer")), zweite) && fremd(zweite));
  pv::neueRettungenMelden([](const QString&) {});
  EXPECT_EQ(u.lies(QStringLiteral("opfer")), "alt");
}

// Told of is told of to the user, whichever program folder the program
// runs on: a rescue is told of once, also where starts on another program
// folder came in between.
TEST(Rettungen, EachRescueIsToldOfOnceWhateverTheProgramFolder) {
  pvtest::Programmumgebung u;
  QTemporaryDir anderer;
  datenRettung();
  ASSERT_TRUE(pv::dateiErsetzen(u.pfad(QStringLiteral("pvsave-2.tmp")), messung()));
  pv::hauptmodul() = pv::Hauptmodul{};
  pv::neueRettungenMelden([](const QString&) {});
  const QString programmordner = u.pfad();
  ASSERT_TRUE(pv::dateiErsetzen(QDir(anderer.path()).filePath(QStringLiteral("pvsave-1.tmp")), messung()));
  pv::Programmordner::setzen(anderer.path());
  pv::neueRettungenMelden([](const QString&) {});
  pv::Programmordner::setzen(programmordner);
  pv::neueRettungenMelden([](const QString&) {});
  EXPECT_EQ(rettungsboxen(u).size(), 2);
}

// A list that cannot be written is told of in the error log at each start,
// which tells of the rescues again.
TEST(Rettungen, AListThatCannotBeWrittenIsLogged) {
  pvtest::Programmumgebung u;
  datenRettung();
  const QString liste = QDir(pv::Programmordner::anwendungsdaten()).filePath(QStringLiteral(".rettungen.gemeldet"));
  ASSERT_TRUE(QDir().mkpath(liste));
  pv::hauptmodul() = pv::Hauptmodul{};
  EXPECT_EQ(zweimalGemeldet(u), 2);
  const QString log = QString::fromLocal8Bit(u.lies(QStringLiteral("ErrLog.txt")));
  EXPECT_EQ(log.count(QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: %1 (").arg(liste)), 2) << log.toStdString();
}

// Rescued values opened (the safety file, a rescue) are not saved: they
// are not among the recent files, "Speichern" asks where, proposing a name
// from their start, and "Ende" asks first. A measurement elsewhere is
// opened as before, also one in a folder of rescues or in the application
// data folder apart from the program folder.
TEST(Rettungen, AnOpenedRescueIsNotSaved) {
  pvtest::Programmumgebung u;
  pvtest::FakeDateiauswahl auswahl;
  const pvtest::Dateiauswahlersatz ersatz(auswahl);
  QTemporaryDir gemeinsam, anderswo;
  const pvtest::Rettungsbasen basen({gemeinsam.path()});
  const QString ordner = pv::Programmordner::rettungsordner(gemeinsam.path());
  ASSERT_TRUE(QDir().mkdir(ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  ASSERT_TRUE(QDir().mkpath(pv::Programmordner::anwendungsdaten()));
  const struct {
    QString datei;
    bool rettung;
  } faelle[] = {{u.pfad(QStringLiteral("pvsave.tmp")), true},
                {ordner + QStringLiteral("/pvsave-2.tmp"), true},
                {ordner + QStringLiteral("/Messung.MES"), false},
                {pv::Programmordner::anwendungsdaten() + QStringLiteral("/Messung.MES"), false},
                {anderswo.filePath(QStringLiteral("Messung.MES")), false}};
  for (const auto& f : faelle) ASSERT_TRUE(pv::dateiErsetzen(f.datei, messung()));
  // Told of before: no start opens one by itself.
  pv::neueRettungenMelden([](const QString&) {});
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.datei.toStdString());
    starten(u, pv::Antwort::Nein, [&](pv::Programm& programm) {
      programm.dateimenue().Oeffnen(f.datei);
      const pv::Hauptmodul& h = pv::hauptmodul();
      ASSERT_GT(h.messdaten.m, 0);
      EXPECT_EQ(h.einstellungen.LetzteDateien.filter(f.datei).isEmpty(), f.rettung);
      EXPECT_EQ(h.MessungGespeichert, !f.rettung);
      auswahl.gestartetIn.clear();
      auswahl.vorschlaege.clear();
      programm.dateimenue().MSpeichern_Click();
      EXPECT_EQ(auswahl.gestartetIn.size(), f.rettung ? 1 : 0);
      if (f.rettung) {
        EXPECT_EQ(auswahl.vorschlaege, QStringList{QStringLiteral("Messung 2024-03-05 14-00-00")});
      }
    });
  }
}

// A measurement named on the command line (a double click) is opened
// before the start tells of a rescue: "Ja" opens the rescue over it, and
// the program names the rescue's values as the rescue's.
TEST(Rettungen, YesOpensTheRescueOverTheFileOnTheCommandLine) {
  pvtest::Programmumgebung u;
  datenRettung();
  QTemporaryDir anderswo;
  const QString datei = anderswo.filePath(QStringLiteral("Andere.MES"));
  pv::Messdaten d;
  d.m = 1;
  d.x = d.y = {0, 1};
  ASSERT_TRUE(pv::MessungSpeichern(datei, d, pv::Messtexte{}, QString()));
  starten(u, pv::Antwort::Ja, [&](pv::Programm& programm) {
    const pv::Hauptmodul& h = pv::hauptmodul();
    EXPECT_EQ(h.messdaten.m, pv::messdateiLesen(pvtest::testdatei(QStringLiteral("messung_grafik.mes")), false).inhalt.daten.m);
    EXPECT_FALSE(h.MessungGespeichert);
    EXPECT_TRUE(h.messdaten.MessDateiName.isEmpty());
    EXPECT_EQ(programm.dateimenue().AktuelleDatei,
              QDir(pv::Programmordner::anwendungsdaten()).filePath(QStringLiteral("pvsave-1.tmp")));
  }, {datei});
  EXPECT_EQ(rettungsboxen(u).size(), 1);
}

// An opened safety file whose values are unchanged is not lost where no
// folder takes the values at an end: the line names the file they are in,
// and the exit code says they are kept. Changed, they are lost.
TEST(Rettungen, UnchangedValuesInTheFileTheyCameFromAreNotLost) {
  pvtest::Programmumgebung u;
  const QString rettung = u.pfad(QStringLiteral("pvsave.tmp"));
  ASSERT_TRUE(pv::dateiErsetzen(rettung, messung()));
  const QByteArray daten = qgetenv("XDG_DATA_HOME");
  u.schreibe(QStringLiteral("datei"), {});
  for (const bool geaendert : {false, true}) {
    SCOPED_TRACE(geaendert);
    QFile::remove(u.pfad(QStringLiteral("ErrLog.txt")));
    starten(u, pv::Antwort::Nein, [&](pv::Programm& programm) {
      programm.dateimenue().Oeffnen(rettung);
      if (geaendert) pv::hauptmodul().messdaten.y[1] += 1;
      // No folder takes a file.
      pv::hauptmodul().Sicherungsordner = u.pfad(QStringLiteral("datei/Kopie 2"));
      qputenv("XDG_DATA_HOME", QFile::encodeName(u.pfad(QStringLiteral("datei"))));
      programm.OhneRueckfrageBeenden();
      qputenv("XDG_DATA_HOME", daten);
      EXPECT_EQ(programm.endeStatus(), geaendert ? 1 : 0);
    });
    const QString log = pv::vonCp1252(u.lies(QStringLiteral("ErrLog.txt")));
    EXPECT_EQ(log.contains(QStringLiteral("die Messwerte sind unverändert in der Datei %1, aus der sie geöffnet wurden.")
                               .arg(rettung)),
              !geaendert)
        << log.toStdString();
  }
}

// Rescued values opened and left as they are stay in their rescue, which
// nothing replaces: an end from outside makes no second one, which the
// next start would tell of again, and its line names the rescue. Changed
// (a title given), they go to a new one; so do those of a rescue in a
// shared folder, which any user may fill and the system may empty.
TEST(Rettungen, AnOpenedRescueLeftAsItIsIsNotRescuedAgain) {
  pvtest::Programmumgebung u;
  pvtest::FakeDateiauswahl auswahl;
  const pvtest::Dateiauswahlersatz ersatz(auswahl);
  QTemporaryDir gemeinsam;
  const pvtest::Rettungsbasen basen({gemeinsam.path()});
  const QString geteilt = pv::Programmordner::rettungsordner(gemeinsam.path());
  ASSERT_TRUE(QDir().mkdir(geteilt, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  ASSERT_TRUE(pv::dateiErsetzen(geteilt + QStringLiteral("/pvsave-1.tmp"), messung()));
  datenRettung();
  const QString daten = QDir(pv::Programmordner::anwendungsdaten()).filePath(QStringLiteral("pvsave-1.tmp"));
  pv::neueRettungenMelden([](const QString&) {});
  const struct {
    const char* name;
    QString rettung;
    bool geaendert;
    const char* neue;  // the new rescue; none: the values stay in `rettung`
  } faelle[] = {{"unveraendert", daten, false, ""},
                {"Titel", daten, true, "pvsave-2.tmp"},
                {"gemeinsam", geteilt + QStringLiteral("/pvsave-1.tmp"), false, "pvsave-2.tmp"}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    QTemporaryFile fehlerausgabe;
    ASSERT_TRUE(fehlerausgabe.open());
    std::fflush(stderr);
    const int vorher = ::dup(STDERR_FILENO);
    ::dup2(fehlerausgabe.handle(), STDERR_FILENO);
    starten(u, pv::Antwort::Nein, [&](pv::Programm& programm) {
      programm.dateimenue().Oeffnen(f.rettung);
      if (f.geaendert) pv::steuerelemente(programm.form1()).TextMessBezeichnung->setText(QStringLiteral("Neu"));
      programm.OhneRueckfrageBeenden();
      EXPECT_EQ(programm.endeStatus(), 0);
    });
    std::fflush(stderr);
    ::dup2(vorher, STDERR_FILENO);
    ::close(vorher);
    const QString neue = *f.neue ? u.pfad(QString::fromUtf8(f.neue)) : QString();
    EXPECT_EQ(pv::rettungenIn(u.pfad()), neue.isEmpty() ? QStringList() : QStringList{neue});
    QFile::remove(neue);
    fehlerausgabe.seek(0);
    EXPECT_EQ(fehlerausgabe.readAll().toStdString(),
              QStringLiteral("Pelvaron: Das Programm wurde beendet; die Messwerte sind in %1 gesichert.\n")
                  .arg(neue.isEmpty() ? f.rettung : neue)
                  .toStdString());
  }
}

// The values are counted from the header alone: a rescue far larger than
// memory is counted at once.
TEST(Rettungen, TheValuesAreCountedFromTheHeaderAlone) {
  QTemporaryDir d;
  QFile datei(d.filePath(QStringLiteral("pvsave-1.tmp")));
  ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
  const int32_t m = 0x7ffffff0;
  QByteArray kopf = pv::kMessdateiKopf302 + QByteArray(8 * 4, '\0');
  for (int i = 0; i < 4; ++i) kopf += char((m >> (8 * i)) & 0xff);
  ASSERT_EQ(datei.write(kopf), kopf.size());
  if (!datei.resize(kopf.size() + 8 * (qint64(m) + 1))) GTEST_SKIP() << "needs a file system with sparse files";
  ASSERT_TRUE(datei.seek(0));
  EXPECT_EQ(pv::messwertanzahl(datei), m);
  ASSERT_TRUE(datei.resize(kopf.size() + 8 * qint64(m)));
  ASSERT_TRUE(datei.seek(0));
  EXPECT_EQ(pv::messwertanzahl(datei), std::nullopt) << "the layout does not fit";
}

}  // namespace

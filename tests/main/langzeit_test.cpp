// The long-term measurement settings: loading, checking, the calculator.
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "main/langzeit.h"
#include "support/kleinesdateisystem.h"
#include "support/testhilfe.h"

namespace {

using pv::Antwort;
using pv::Einstellungen;
using pv::Langzeitfelder;

// Each row stores a duration in seconds, loads the fields and checks the text shown, the hours
// flag and what loading wrote back. 30 s is raised to 60 and shown as "1" minute. 3600 s still
// shows as "60" minutes. 5400 s, that is 90 minutes, switches to hours as 1.5, written "1,5"
// because of the comma passed as separator.
TEST(Langzeit, LoadingShowsMinutesOrHoursAndCorrectsTwoSettings) {
  struct Fall {
    const char* name;
    float messdauer;
    const char* text;
    bool stunden;
    float danach;
  };
  for (const Fall& f : {Fall{"below a minute becomes one", 30, "1", false, 60},
                        Fall{"an hour still in minutes", 3600, "60", false, 3600},
                        Fall{"above an hour in hours", 5400, "1,5", true, 5400}}) {
    Einstellungen e;
    e.Messdauer = f.messdauer;
    // The settings are passed so that loading can correct them, and both corrections checked below
    // land in e.
    const Langzeitfelder l = pv::langzeitfelderLaden(e, u',');
    EXPECT_EQ(l.messDauer, f.text) << f.name;
    EXPECT_EQ(l.stunden, f.stunden) << f.name;
    // Only the short duration changes: 30 becomes 60, and the other rows keep their value.
    EXPECT_EQ(e.Messdauer, f.danach) << f.name;
    // The second correction: a default settings object comes out of loading with this file name.
    EXPECT_EQ(e.ZwischenspeichernDatei, "pvsavezs.mes") << f.name;
    // Loading leaves the save interval text unfilled.
    EXPECT_TRUE(l.zwischenspeichernMinuten.isEmpty()) << f.name;
  }
}

// A field set that langzeitfelderUebernehmen accepts as it is, which the first row of the check
// test confirms by changing nothing. It has an automatic end after one minute, a save interval of
// 5, the file zs.mes, a time-out of 10 and both limits at 0. The flags not set here keep their
// defaults.
Langzeitfelder gueltig() {
  Langzeitfelder f;
  f.messEndeAuto = true;
  f.messDauer = QStringLiteral("1");
  f.zwischenspeichernMinuten = QStringLiteral("5");
  f.zsDatei = QStringLiteral("zs.mes");
  f.timeOutZeit = QStringLiteral("10");
  f.minWert = QStringLiteral("0");
  f.maxWert = QStringLiteral("0");
  return f;
}

// Each row changes one entry of a valid set; `meldung` is the start of the
// message expected, empty when accepted.
TEST(Langzeit, ChecksEachEntryInTurn) {
  // Common start of the messages for a missing or unusable entry; the rows append the entry's
  // name.
  const QString fehlt = QStringLiteral("Fehlende oder unzulässige Eingabe bei ");
  struct Fall {
    const char* name;
    std::function<void(Langzeitfelder&)> aendern;
    QString meldung;
  };
  // The rows trace these bounds. A duration of 0.5 minutes is refused, but a save interval of 0.5
  // is accepted. 60000 minutes pass, but 1000.5 hours, that is 60030 minutes, are refused. A save
  // interval of 1440 minutes, which is 24 hours, is refused.
  const std::vector<Fall> faelle = {
      {"one minute accepted", [](Langzeitfelder&) {}, {}},
      {"half a minute refused", [](Langzeitfelder& f) { f.messDauer = QStringLiteral("0,5"); },
       QStringLiteral("Die eingegebene Messdauer")},
      {"60000 minutes accepted", [](Langzeitfelder& f) { f.messDauer = QStringLiteral("60000"); }, {}},
      {"1000.5 hours refused",
       [](Langzeitfelder& f) {
         // This text is read as hours because of the flag set next.
         f.messDauer = QStringLiteral("1000,5");
         f.stunden = true;
       },
       QStringLiteral("Die eingegebene Messdauer")},
      {"unchecked end reads no duration",
       [](Langzeitfelder& f) {
         f.messEndeAuto = false;
         // Not a number, yet accepted, because the duration is only read when the end is
         // automatic.
         f.messDauer = QStringLiteral("x");
       },
       {}},
      {"save every half minute accepted",
       [](Langzeitfelder& f) {
         f.zwischenspeichern = true;
         f.zwischenspeichernMinuten = QStringLiteral("0,5");
       },
       {}},
      {"save every 1440 minutes refused",
       [](Langzeitfelder& f) {
         f.zwischenspeichern = true;
         f.zwischenspeichernMinuten = QStringLiteral("1440");
       },
       QStringLiteral("Die Zwischenspeicherungs-Zeit")},
      {"empty save interval", [](Langzeitfelder& f) { f.zwischenspeichernMinuten.clear(); },
       fehlt + QStringLiteral("Zwischenspeichern-Intervall")},
      {"empty file name", [](Langzeitfelder& f) { f.zsDatei.clear(); },
       fehlt + QStringLiteral("Datei für Zwischenspeicherung")},
      {"file name with a folder", [](Langzeitfelder& f) { f.zsDatei = QStringLiteral("../weg.mes"); },
       fehlt + QStringLiteral("Datei für Zwischenspeicherung")},
      {"file name going up", [](Langzeitfelder& f) { f.zsDatei = QStringLiteral(".."); },
       fehlt + QStringLiteral("Datei für Zwischenspeicherung")},
      {"a device file's name", [](Langzeitfelder& f) { f.zsDatei = QStringLiteral("Waage.ger"); },
       fehlt + QStringLiteral("Datei für Zwischenspeicherung")},
      {"negative time-out", [](Langzeitfelder& f) { f.timeOutZeit = QStringLiteral("-1"); },
       fehlt + QStringLiteral("'Time Out'-Zeit")},
      {"equal limits accepted",
       [](Langzeitfelder& f) {
         // Equal limits pass; only a minimum above the maximum is refused.
         f.minWert = QStringLiteral("5");
         f.maxWert = QStringLiteral("5");
       },
       {}},
      {"minimum above maximum, boxes unchecked",
       [](Langzeitfelder& f) {
         // Refused even though the limit flags stay as gueltig leaves them, so the order of the
         // limits is checked whether or not they are used.
         f.minWert = QStringLiteral("6");
         f.maxWert = QStringLiteral("5");
       },
       QStringLiteral("Messbereich-Maximum muss")},
  };
  for (const Fall& fall : faelle) {
    // Each row gets a fresh environment, so the message boxes of one row do not count in the next.
    pvtest::Programmumgebung u;
    Langzeitfelder f = gueltig();
    fall.aendern(f);
    Einstellungen e;
    // A marker value that a refused set must leave untouched.
    e.Messdauer = 123;
    const bool ok = pv::langzeitfelderUebernehmen(f, u.pfad(), u',', e, u.meldungen);
    // A set is accepted exactly when the row expects no message.
    EXPECT_EQ(ok, fall.meldung.isEmpty()) << fall.name;
    if (fall.meldung.isEmpty()) {
      EXPECT_TRUE(u.meldungen.boxen.empty()) << fall.name;
    } else {
      // A refusal shows exactly one box, and its text is only compared by its start.
      ASSERT_EQ(u.meldungen.boxen.size(), 1u) << fall.name;
      EXPECT_TRUE(u.meldungen.boxen[0].text.startsWith(fall.meldung)) << fall.name << " " << u.meldungen.boxen[0].text.toStdString();
      // A refusal stores nothing, not even the duration checked before the failing entry.
      EXPECT_EQ(e.Messdauer, 123.0f) << fall.name << ": nothing stored";
    }
  }
}

// Any name is a save file but one of the program's own files, which an
// intermediate save would overwrite, or one leading out of its folder.
TEST(Langzeit, ASaveFileMayHaveAnyNameButAProgramFilesOne) {
  pvtest::Programmumgebung u;
  // The first of two device files in the folder: a real one from the test data.
  ASSERT_TRUE(QFile::copy(QStringLiteral(PELVARON_DATEN "/Waage.ger"), u.pfad(QStringLiteral("Waage.ger"))));
  // This made-up device file names the image Eigen.jpg. Below, eigen.JPG is refused, and it
  // differs from that image's name only in case.
  u.schreibe(QStringLiteral("Eigen.ger"), "[Pelvaron Ger\xe4tedatei Version 3.1]\r\nBilddatei=C:\\Bilder\\Eigen.jpg\r\n");
  // Accepted: measurement names in any case, names with spaces, other extensions, a bare name, a
  // colon, and PC3.gif. PC0.gif and pc2.GIF are refused.
  for (const char* name : {"pvsavezs.mes", "A.MES", "Messung 1.Mes", "backup.dat", "zs", "Sensor.sen", "a:b", "PC3.gif"}) {
    EXPECT_TRUE(pv::zwischenspeicherDateiErlaubt(QString::fromUtf8(name))) << name;
  }
  // The running test binary's own file name, which must be refused as well.
  const QString programm = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  // Refused: empty, blank and dot names, names ending in .ini or .ger in any case, helper and log
  // files, names carrying the effective user id, and any name with a forward slash or a backslash.
  for (const QString& name : {QStringLiteral(""), QStringLiteral(" "), QStringLiteral("."), QStringLiteral(".."),
                              QStringLiteral("Pelvaron.ini"), QStringLiteral("PELVARON.INI"), QStringLiteral("Pelvar.ini"),
                              QStringLiteral("Waage.ger"), QStringLiteral("a.mes.GER"), QStringLiteral("PT100.pvf"),
                              QStringLiteral("ErrLog.txt"), QStringLiteral("DebugData.txt"), QStringLiteral("pvsave.tmp"),
                              QStringLiteral("Pelvaron.lock"), QStringLiteral("pelvaron"), programm,
                              QStringLiteral("ComPorts.ini"), QStringLiteral("pelvaron-%1.INI").arg(::geteuid()),
                              QStringLiteral("ErrLog-%1-2.txt").arg(::geteuid()),
                              QStringLiteral("PC0.gif"), QStringLiteral("pc2.GIF"), QStringLiteral("Waage.gif"),
                              QStringLiteral("eigen.JPG"),
                              QStringLiteral("../a.mes"), QStringLiteral("sub/a.mes"), QStringLiteral("..\\a.mes")}) {
    EXPECT_FALSE(pv::zwischenspeicherDateiErlaubt(name)) << name.toStdString();
  }
}

TEST(Langzeit, StoresAndLeavesTheFolderAsItWas) {
  pvtest::Programmumgebung u;
  // Old content sits in the save file, and accepting the fields must check that file without
  // writing to it.
  u.schreibe(QStringLiteral("zs.mes"), "alte Messung");
  Langzeitfelder f = gueltig();
  f.messDauer = QStringLiteral("2");
  f.zwischenspeichern = true;
  f.timeOut = true;
  f.max = true;
  f.maxWert = QStringLiteral("7,5");
  Einstellungen e;
  // Minutes become seconds: a duration of 2 becomes 120 and a save interval of 5 becomes 300. The
  // time-out and maximum flags are stored as 1, and "7,5" is read with the comma separator as 7.5.
  ASSERT_TRUE(pv::langzeitfelderUebernehmen(f, u.pfad(), u',', e, u.meldungen));
  EXPECT_EQ(u.lies(QStringLiteral("zs.mes")), "alte Messung");
  EXPECT_TRUE(e.MessendeAutomatisch);
  EXPECT_EQ(e.Messdauer, 120.0f);
  EXPECT_EQ(e.ZwischenspeichernZeit, 300.0f);
  EXPECT_EQ(e.TimeOutON, 1);
  EXPECT_EQ(e.TimeOutTime, 10.0f);
  EXPECT_EQ(e.CheckMaxON, 1);
  EXPECT_EQ(e.CheckMax, 7.5f);

  // A new name is checked without a file being made.
  const auto inhalt = [&] { return QDir(u.pfad()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
  const QStringList vorher = inhalt();
  // Without an automatic end, the duration is stored as 0 whatever its text says.
  f.messEndeAuto = false;
  f.zsDatei = QStringLiteral("neu.mes");
  ASSERT_TRUE(pv::langzeitfelderUebernehmen(f, u.pfad(), u',', e, u.meldungen));
  EXPECT_EQ(e.Messdauer, 0.0f);
  EXPECT_EQ(e.ZwischenspeichernDatei, QStringLiteral("neu.mes"));
  // The new name was checked without any file being created.
  EXPECT_EQ(inhalt(), vorher);
}

// A read-only program folder: an intermediate save there is refused as what
// it is, naming the folder; without intermediate saving the dialog stores.
TEST(Langzeit, AReadOnlyFolderBlocksOnlyAnIntermediateSave) {
  pvtest::Programmumgebung u;
  ASSERT_TRUE(QDir(u.pfad()).mkdir(QStringLiteral("nurlesen")));
  // A small file system mounted on the subfolder. Where the system cannot provide one, the test is
  // skipped and gives the reason.
  pvtest::KleinesDateisystem platte(u.pfad(QStringLiteral("nurlesen")));
  if (!platte.bereit()) GTEST_SKIP() << platte.grund().toStdString();
  // From here on, nothing can be written in that folder.
  platte.nurLesen();
  Langzeitfelder f = gueltig();
  f.zwischenspeichern = true;
  // A fresh settings object; its duration, 0 by default as checked below, shows whether anything
  // was stored.
  Einstellungen e;
  EXPECT_FALSE(pv::langzeitfelderUebernehmen(f, platte.pfad(), u',', e, u.meldungen));
  ASSERT_EQ(u.meldungen.boxen.size(), 1u);
  // The message names the file and the folder, the folder on its own line between CR LF breaks.
  EXPECT_TRUE(u.meldungen.boxen[0].text.startsWith(QStringLiteral("Die Datei \"zs.mes\" für die Zwischenspeicherung kann "
                                                                  "im Ordner\r\n") +
                                                   platte.pfad() + QStringLiteral("\r\nnicht geschrieben werden.")));
  EXPECT_EQ(e.Messdauer, 0.0f) << "nothing stored";

  // The same read-only folder is accepted once no intermediate save is asked for, and the one
  // minute is stored as 60 seconds.
  f.zwischenspeichern = false;
  EXPECT_TRUE(pv::langzeitfelderUebernehmen(f, platte.pfad(), u',', e, u.meldungen));
  EXPECT_EQ(e.Messdauer, 60.0f);
}

// The results show that the first number of the choice sets the duration and the third sets the
// count. Choice 6 with count choice 1 gives 86400 s / 1000 = 86.4. Choice 6 with count choice 5
// gives 86400 / 30000 = 2.88, shown as "2,9". 1001 hours over 30000 values gives 120.12, shown as
// "120,1". A choice of 0 takes the hours text or the count text instead.
TEST(Langzeit, WaitingTimeCalculator) {
  const QString unmoeglich = QStringLiteral("Mit diesen Angaben");
  struct Fall {
    const char* name;
    pv::Wartezeitwahl wahl;
    // The answers the fake message boxes give to questions, in order. Rows that ask no question
    // leave it empty.
    std::deque<Antwort> antworten;
    QString ergebnis;  // label text, empty when the calculation ended early
    QString meldung;   // start of the first message, empty for none
  };
  // A free count of 0 is impossible, while a negative count or 0 hours yields "0". 48 hours need
  // at least 3 values. 1001 hours asks for confirmation, and Nein ends the calculation. 10001
  // hours is refused without any question.
  const std::vector<Fall> faelle = {
      {"24 h, 1000 values", {6, {}, 1, {}}, {}, QStringLiteral("86,4"), {}},
      {"24 h, 30000 values", {6, {}, 5, {}}, {}, QStringLiteral("2,9"), {}},
      {"free count of 0", {1, {}, 0, QStringLiteral("0")}, {}, {}, unmoeglich},
      {"negative count", {1, {}, 0, QStringLiteral("-5")}, {}, QStringLiteral("0"), {}},
      {"free hours of 0", {0, QStringLiteral("0"), 1, {}}, {}, QStringLiteral("0"), {}},
      {"no duration chosen", {-1, {}, 1, {}}, {}, {}, unmoeglich},
      {"48 h and one value", {0, QStringLiteral("48"), 0, QStringLiteral("1")}, {}, {},
       QStringLiteral("Bei dieser Messdauer müssen Sie mindestens 3 Messwerte")},
      {"1001 h declined", {0, QStringLiteral("1001"), 5, {}}, {Antwort::Nein}, {},
       QStringLiteral("Ihre Messung erstreckt")},
      {"1001 h confirmed", {0, QStringLiteral("1001"), 5, {}}, {Antwort::Ja}, QStringLiteral("120,1"),
       QStringLiteral("Ihre Messung erstreckt")},
      {"10001 h never asked", {0, QStringLiteral("10001"), 5, {}}, {}, {}, QStringLiteral("Bis Sie diese")},
      // A count of 0 fails at the division, after the questions about the duration.
      {"10001 h and a count of 0", {0, QStringLiteral("10001"), 0, QStringLiteral("0")}, {}, {},
       QStringLiteral("Bis Sie diese")},
      {"1001 h and a count of 0 confirmed", {0, QStringLiteral("1001"), 0, QStringLiteral("0")}, {Antwort::Ja}, {},
       QStringLiteral("Ihre Messung erstreckt")},
  };
  for (const Fall& f : faelle) {
    pvtest::FakeMeldungen m;
    m.antworten = f.antworten;
    // An empty result means the calculation ended early. A result is formatted with the same
    // separator.
    const auto w = pv::wartezeitBerechnen(f.wahl, u',', m);
    EXPECT_EQ(w ? pv::wartezeitText(*w, u',') : QString(), f.ergebnis) << f.name;
    if (f.meldung.isEmpty()) {
      EXPECT_TRUE(m.boxen.empty()) << f.name;
    } else {
      ASSERT_FALSE(m.boxen.empty()) << f.name;
      // Only the first box is compared, because a confirmed row shows its question first.
      EXPECT_TRUE(m.boxen[0].text.startsWith(f.meldung)) << f.name;
    }
  }
}

}  // namespace

// Converting the old settings file "Pelvar.ini" and reading its items.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/cp1252.h"
#include "main/einstellungsdatei.h"
#include "main/werkseinstellungen.h"
#include "support/alsniemand.h"
#include "support/kleinesdateisystem.h"
#include "support/testhilfe.h"

namespace {

using pv::Antwort;
using pv::Einstellungen;

TEST(AltIniKonvertieren, ConvertsOnceAndMovesTheOldFileAside) {
  pvtest::Programmumgebung u;
  // Line one holds device number 3, a text, the measurement folder and COM port 4. The recent-file
  // lines follow; only the two beginning with "&" are expected back, and the comma inside the
  // quotes stays part of the name.
  u.schreibe(QStringLiteral("Pelvar.ini"),
             "3,\"alt\",\"C:\\Messungen\",4\r\n\"&1 C:\\A.MES\"\r\n\"\"\r\n\"ab\"\r\n\"&2 C:\\B, C.MES\"\r\n");
  // Device number 3 takes its name from the first quoted field of Pelvarn3.ger.
  u.schreibe(QStringLiteral("Pelvarn3.ger"), "\"Multimeter 3\",\"9600,n,8,1\"\r\n");

  Einstellungen e;
  e.Messdauer = 42;  // not converted: keeps its value
  // This field is also left untouched by the conversion, as the last check confirms.
  e.BarGraphAktiviert = 2;
  // iniLesen finds only the old file, converts it, renames it to Pelvar.old and reports
  // kIniGelesen without showing any box.
  ASSERT_EQ(pv::iniLesen(u.pfad(), u',', e), pv::kIniGelesen);
  EXPECT_FALSE(QFileInfo::exists(u.pfad(QStringLiteral("Pelvar.ini"))));
  EXPECT_TRUE(QFileInfo::exists(u.pfad(QStringLiteral("Pelvar.old"))));
  EXPECT_TRUE(u.meldungen.boxen.empty());

  EXPECT_EQ(e.StandardGeraetNr, 3);
  EXPECT_EQ(e.AktuellesMessgeraet, QStringLiteral("Multimeter 3"));
  EXPECT_EQ(e.OrdnerMessungen, QStringLiteral("C:\\Messungen"));
  EXPECT_EQ(e.ComPortNummer, 4);
  EXPECT_EQ(e.LetzteDateienAnzahl, 4);
  EXPECT_EQ(e.LetzteDateien, (QStringList{QStringLiteral("&1 C:\\A.MES"), QStringLiteral("&2 C:\\B, C.MES")}));
  // Items the old format lacks are expected with these default values.
  EXPECT_EQ(e.Schemata[5].LiniendickeAchsen, 2);
  EXPECT_FALSE(e.SchriftbildFett);
  EXPECT_TRUE(e.Tooltipps);
  EXPECT_FALSE(e.ToolTippsSetzen);  // the texts wait for the next start
  EXPECT_EQ(e.Messbereich, 6);
  EXPECT_EQ(e.Messdauer, 42.0f);
  EXPECT_EQ(e.BarGraphAktiviert, 2);

  // The next start reads the file written at the end of this run.
  ASSERT_TRUE(pv::iniSichern(u.pfad(), u',', e));
  // A fresh Einstellungen reads the current file just saved. Pelvar.old stays in place, so the
  // conversion does not run a second time.
  Einstellungen danach;
  EXPECT_EQ(pv::iniLesen(u.pfad(), u',', danach), pv::kIniGelesen);
  EXPECT_EQ(danach.AktuellesMessgeraet, QStringLiteral("Multimeter 3"));
  EXPECT_TRUE(QFileInfo::exists(u.pfad(QStringLiteral("Pelvar.old"))));
}

// iniKonvertierenZuVer3 returns 0 on success. Each default must appear as a whole line between
// CRLFs in the CP1252 text that iniText builds.
TEST(AltIniKonvertieren, UnchangedFirstFileAfterAConversion) {
  pvtest::Programmumgebung u;
  u.schreibe(QStringLiteral("Pelvar.ini"), "0,\"\",\"C:\\M\",1\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
  Einstellungen e;
  ASSERT_EQ(pv::iniKonvertierenZuVer3(u.pfad(), QStringLiteral("Pelvar.ini"), e), 0);
  const QString text = pv::vonCp1252(pv::iniText(e, u','));
  for (const char* zeile : {"Messdauer=0", "Zwischenspeichern Zeit=0", "Zwischenspeichern Datei=",
                            "1:  Liniendicke Achsen=2", "Schriftbild Fett=0", "Messbereich=6",
                            "Aktuelles Messgerät=M 3610 D"}) {
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n") + QString::fromUtf8(zeile) + QStringLiteral("\r\n"))) << zeile;
  }
}

// Numbers 0 to 2 have built-in names, and 7 is read from the first line of Pelvarn7.ger. The
// numbers 4, 8 and -1, with no matching file, give an empty name.
TEST(AltIniKonvertieren, OldDeviceNumbersGiveTheirNames) {
  const struct {
    const char* nummer;
    const char* name;
  } faelle[] = {
      {"0", "M 3610 D"}, {"1", "M 4650 CR"}, {"2", "Waage PT 210"},
      {"7", "Eigenbau"},  // from Pelvarn7.ger
      {"4", ""},          // Pelvarn4.ger missing
      {"8", ""},          {"-1", ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.nummer);
    pvtest::Programmumgebung u;
    u.schreibe(QStringLiteral("Pelvarn7.ger"), "Eigenbau\r\n");
    // The eight items need not be quoted and may be split over lines: the second line holds four
    // empty items as commas.
    u.schreibe(QStringLiteral("Pelvar.ini"), QByteArray(f.nummer) + ",x,y,2\r\n,,,\r\n");
    Einstellungen e;
    ASSERT_EQ(pv::iniKonvertierenZuVer3(u.pfad(), QStringLiteral("Pelvar.ini"), e), 0);
    EXPECT_EQ(e.AktuellesMessgeraet, QString::fromUtf8(f.name));
  }
}

// When a current settings file is saved beside it, iniLesen reads that file. The device name stays
// empty and Pelvar.ini keeps its name.
TEST(AltIniKonvertieren, OldFileIsIgnoredBesideACurrentOne) {
  pvtest::Programmumgebung u;
  u.schreibe(QStringLiteral("Pelvar.ini"), "2,x,y,2\r\na\r\nb\r\nc\r\nd\r\n");
  Einstellungen w;
  pv::Standardparameter(w, u.pfad());
  ASSERT_TRUE(pv::iniSichern(u.pfad(), u',', w));
  Einstellungen e;
  EXPECT_EQ(pv::iniLesen(u.pfad(), u',', e), pv::kIniGelesen);
  EXPECT_TRUE(e.AktuellesMessgeraet.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(u.pfad(QStringLiteral("Pelvar.ini"))));
}

// A file that is one item short fails to convert. A first box reports the error, and after Ok a
// critical box offers the defaults: Ja gives kIniStandard and Nein gives kIniBeenden. Either way
// the old file is not renamed.
TEST(AltIniKonvertieren, FailedConversionReportsAndOffersTheDefaults) {
  for (Antwort antwort : {Antwort::Ja, Antwort::Nein}) {
    pvtest::Programmumgebung u;
    // Only seven of the eight items.
    u.schreibe(QStringLiteral("Pelvar.ini"), "1,\"x\",\"C:\\M\",3\r\n\"a.mes\"\r\n\"b.mes\"\r\n\"c.mes\"\r\n");
    // Answers are used in order, one for each box.
    u.meldungen.antworten = {Antwort::Ok, antwort};
    Einstellungen e;
    EXPECT_EQ(pv::iniLesen(u.pfad(), u',', e), antwort == Antwort::Ja ? pv::kIniStandard : pv::kIniBeenden);
    ASSERT_EQ(u.meldungen.boxen.size(), 2u);
    EXPECT_TRUE(u.meldungen.boxen[0].text.contains(QStringLiteral("ini-Konvertieren")));
    EXPECT_EQ(u.meldungen.boxen[1].text,
              QStringLiteral("Probleme bei der Konvertierung der Datei 'Pelvar.ini'\r\n"
                             "Soll eine Standardkonfiguration geladen werden?"));
    EXPECT_EQ(u.meldungen.boxen[1].symbol, pv::Symbol::Kritisch);
    EXPECT_TRUE(QFileInfo::exists(u.pfad(QStringLiteral("Pelvar.ini"))));
    EXPECT_FALSE(QFileInfo::exists(u.pfad(QStringLiteral("Pelvar.old"))));
    // What was read before the failure stays.
    EXPECT_EQ(e.ComPortNummer, 3);
  }
}

// A settings file that cannot be written is named in the box with the
// system's reason: its folder missing, not this user's to write, full, or
// read-only.
TEST(Einstellungsdatei, UnwritableFolderIsReportedWithFileAndReason) {
  // Saving must fail and show exactly one box; its text is returned, or an empty text when the
  // count differs.
  const auto box = [](pvtest::Programmumgebung& u, const QString& ordner) {
    EXPECT_FALSE(pv::iniSichern(ordner, u',', Einstellungen{}));
    return u.meldungen.boxen.size() == 1 ? u.meldungen.boxen[0].text : QString();
  };
  // The expected text names error 75, the full path of Pelvaron.ini in the folder, and the
  // system's reason in German.
  const auto erwartet = [](const QString& ordner, const char* grund) {
    return QStringLiteral(
               "In der Prozedur 'Form1 -> iniSichern' ist folgender Fehler aufgetreten:\r\n"
               "Fehler 75: Fehler beim Zugriff auf Pfad/Datei: %1 (%2)")
        .arg(QDir(ordner).filePath(QStringLiteral("Pelvaron.ini")), QString::fromUtf8(grund))
        .toStdString();
  };
  {
    pvtest::Programmumgebung u;
    const QString fehlt = u.pfad(QStringLiteral("fehlt/nicht/da"));
    EXPECT_EQ(box(u, fehlt).toStdString(), erwartet(fehlt, "Datei oder Ordner nicht gefunden"));
  }
  // The access-denied case needs root to become nobody, and is left out for any other user.
  if (geteuid() == 0) {
    pvtest::Programmumgebung u;
    // The save runs in a child process as nobody, where the folder created by root is not
    // writable.
    const auto text = pvtest::alsNiemand([&] { return box(u, u.pfad()); });
    ASSERT_TRUE(text.has_value()) << "could not become nobody";
    EXPECT_EQ(text->toStdString(), erwartet(u.pfad(), "Zugriff verweigert"));
  }
  // Without the mount, the two remaining cases are skipped and the whole test is marked skipped.
  pvtest::KleinesDateisystem platte;
  if (!platte.bereit()) GTEST_SKIP() << platte.grund().toStdString();
  platte.fuellen();
  {
    pvtest::Programmumgebung u;
    EXPECT_EQ(box(u, platte.pfad()).toStdString(), erwartet(platte.pfad(), "Kein Speicherplatz mehr auf dem Gerät"));
  }
  // After the remount read-only, the same save gives the read-only reason instead of the full-disk
  // one.
  platte.nurLesen();
  pvtest::Programmumgebung u;
  EXPECT_EQ(box(u, platte.pfad()).toStdString(), erwartet(platte.pfad(), "Schreibgeschütztes Dateisystem"));
}

}  // namespace

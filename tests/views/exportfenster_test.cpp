/*
 * Tests the export dialog for text and spreadsheet files and the helper that remembers one start
 * folder per kind of export. The fixture sets up a five-value measurement named Lauf7 and points
 * the measurements folder at the temporary folder. It also hands the dialog a fake save dialog
 * whose answer is a file in the program environment. Tests set the dialog's fields, call
 * OKButton_Click, then read back the written file, the message boxes, the save dialog's arguments
 * and the dialog's own state. Settings and view state are shared globals, so the fixture's
 * destructor resets the view state after every test.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ansichten_testhilfe.h"
#include "common/cp1252.h"
#include "common/textdatei.h"
#include "common/dateiauswahl.h"
#include "common/programmordner.h"
#include "views/exportfenster.h"
#include "views/tabellenfenster.h"

namespace {

// Answers the save dialog with a fixed path and notes what it was offered.
class FakeDateiauswahl : public pv::Dateiauswahl {
 public:
  // The open dialog answers with an empty path; the tests here only use speichern.
  QString oeffnen(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  // Keeps the arguments of the latest call, overwriting earlier ones. It counts the calls, so a
  // refused export (aufrufe still 0) can be told from one that reached the file question.
  QString speichern(QWidget*, const QString&, const QString& ordner, const QString& vorschlag, const QString& filter,
                    const QString& endung) override {
    ++aufrufe;
    this->ordner = ordner;
    this->vorschlag = vorschlag;
    this->filter = filter;
    this->endung = endung;
    // An empty antwort acts as a cancelled dialog (see
    // CancellingTheSaveDialogWritesNothingAndKeepsTheDialog); a path acts as the chosen file.
    return antwort;
  }
  QString antwort;
  int aufrufe = 0;
  QString ordner, vorschlag, filter, endung;
};

class ExportFensterTest : public ::testing::Test {
 protected:
  ExportFensterTest() {
    // Five values; the first test's rows show them as times 0 to 2 in steps of 0.5 and values 10
    // to 50.
    pvtest::Ansichtenumgebung::messungMit(5);
    // The measurement's name is what the save dialog is offered as file name (vorschlag "Lauf7").
    pv::hauptmodul().messdaten.Messung = QStringLiteral("Lauf7");
    // The text export's start folder when nothing else was remembered; the tests compare ordner
    // against it.
    pv::hauptmodul().einstellungen.OrdnerMessungen = QDir::tempPath();
    // The default answer is a file that geschrieben() reads back from the program environment.
    auswahl.antwort = umgebung.programm.pfad(QStringLiteral("export.txt"));
  }

  // The folder an export remembers lives in this shared state; without the reset it would change
  // where the next test's export starts.
  ~ExportFensterTest() override { pv::ansichtenzustand() = pv::Ansichtenzustand{}; }

  // Empty when the export wrote nothing, which the cancel test checks.
  QByteArray geschrieben() const { return umgebung.programm.lies(QStringLiteral("export.txt")); }
  QList<QByteArray> datenzeilen() const {
    const QByteArray d = geschrieben();
    // 8 is the length of "Daten:\r\n", so the slice starts at the first data row. Rows end in
    // CRLF, so splitting on '\n' leaves a '\r' on each row and an empty piece after the last
    // newline.
    QList<QByteArray> zeilen = d.mid(d.indexOf("Daten:\r\n") + 8).split('\n');
    // Drops that empty piece; a file with only the header block gives an empty list.
    zeilen.removeLast();
    for (QByteArray& z : zeilen) z.chop(1);
    return zeilen;
  }
  const std::vector<pvtest::FakeMeldungen::Box>& boxen() const { return umgebung.programm.meldungen.boxen; }

  pvtest::Ansichtenumgebung umgebung;
  FakeDateiauswahl auswahl;
};

TEST_F(ExportFensterTest, AllValuesGoToTheChosenFileAndTheDialogCloses) {
  // "Datei" asks for a text export, "Excel" for a spreadsheet (ending "xlsx"); without a table the
  // range defaults to all values.
  pv::ExportFenster f(QStringLiteral("Datei"), nullptr, nullptr, &auswahl);
  EXPECT_TRUE(f.Option1->isChecked());
  // Option1 exports every value, so all five rows appear despite step 5.
  f.txtStep->setText(QStringLiteral("5"));  // "alle" does not thin
  // Index 1 is the point as decimal sign ("0.00"); index 0 is the comma ("0,00" in the next test).
  f.comboDezimalzeichen->setCurrentIndex(1);
  f.txtTrennzeichen->insert(QStringLiteral("→"));  // the file could not hold it
  EXPECT_TRUE(f.txtTrennzeichen->text().isEmpty());
  // Option 1 is the semicolon, as the rows show.
  f.optTrennzeichen[1]->setChecked(true);
  f.OKButton_Click();
  EXPECT_EQ(auswahl.vorschlag, QStringLiteral("Lauf7"));
  EXPECT_EQ(auswahl.ordner, QDir::tempPath());
  EXPECT_EQ(auswahl.endung, QStringLiteral("txt"));
  EXPECT_TRUE(geschrieben().startsWith("[Pelvaron 3.1 Exportdatei]\r\n"));
  EXPECT_EQ(datenzeilen(), (QList<QByteArray>{"1;0.00;10.000", "2;0.50;20.000", "3;1.00;30.000", "4;1.50;40.000",
                                              "5;2.00;50.000"}));
  EXPECT_TRUE(f.entladen());
  EXPECT_TRUE(f.ExportZiel.isEmpty());
  // The "Bis" field ends on the last row written, 5, and the progress label at 100 %.
  EXPECT_EQ(f.txtBis->text(), QStringLiteral("5"));
  EXPECT_EQ(f.ProzLab->text(), QStringLiteral("100 %"));
  EXPECT_TRUE(boxen().empty());
}

TEST_F(ExportFensterTest, ARangeIsCheckedAndThinnedByTheStep) {
  pv::ExportFenster f(QStringLiteral("Datei"), nullptr, nullptr, &auswahl);
  // Option2 limits the export to the range in txtVon..txtBis.
  f.Option2->setChecked(true);
  f.txtVon->setText(QStringLiteral("3"));
  // Equal bounds are refused: the message demands Von < Bis, and the save dialog is never asked.
  f.txtBis->setText(QStringLiteral("3"));
  f.OKButton_Click();
  ASSERT_EQ(boxen().size(), 1u);
  EXPECT_EQ(boxen()[0].text, QStringLiteral("Der Wert 'Von' muss kleiner sein als der Wert 'Bis'"));
  EXPECT_FALSE(f.entladen());
  EXPECT_EQ(auswahl.aufrufe, 0);

  f.txtVon->setText(QStringLiteral("1"));
  f.txtBis->setText(QStringLiteral("5"));
  // From 1 to 5 in steps of 2 gives rows 1, 3 and 5; with the default tab separator and comma
  // decimal sign.
  f.txtStep->setText(QStringLiteral("2"));
  f.OKButton_Click();
  EXPECT_EQ(datenzeilen(), (QList<QByteArray>{"1\t0,00\t10,000", "3\t1,00\t30,000", "5\t2,00\t50,000"}));
  EXPECT_TRUE(f.entladen());
}

// A separator that can stand inside a value (the decimal sign, "E", the
// date's blank, ...) would write rows nobody can split again: refused before
// the file is asked for, the focus on what the user changes to mend it.
TEST_F(ExportFensterTest, ASeparatorThatCanStandInsideAValueIsRefused) {
  pv::ExportFenster f(QStringLiteral("Datei"), nullptr, nullptr, &auswahl);
  // Shown so that the focus the refusal sets can be read back.
  f.show();
  f.comboDezimalzeichen->setCurrentIndex(0);
  // Option 2 is the comma, the same sign as decimal index 0.
  f.optTrennzeichen[2]->setChecked(true);
  f.OKButton_Click();
  ASSERT_EQ(boxen().size(), 1u);
  EXPECT_TRUE(boxen()[0].text.startsWith(QStringLiteral("Dezimalzeichen und Trennzeichen dürfen nicht gleich sein")));
  EXPECT_EQ(f.focusWidget(), f.comboDezimalzeichen);
  EXPECT_EQ(auswahl.aufrufe, 0);
  EXPECT_FALSE(f.entladen());

  f.comboDezimalzeichen->setCurrentIndex(1);
  // Option 4 takes the separator from txtTrennzeichen.
  f.optTrennzeichen[4]->click();
  // "." equals the chosen point decimal sign, and "E" can stand in an exponent; both are refused
  // with the focus on the text field.
  for (const QString& trenner : {QStringLiteral("."), QStringLiteral("E")}) {
    f.txtTrennzeichen->setText(trenner);
    // Moving the focus away first proves that the refusal puts it back on the text field.
    f.optTrennzeichen[0]->setFocus();
    f.OKButton_Click();
    EXPECT_EQ(f.focusWidget(), f.txtTrennzeichen);
  }
  // One box from the comma clash plus one per pass of the loop; the third is the "E" case.
  ASSERT_EQ(boxen().size(), 3u);
  EXPECT_TRUE(boxen()[2].text.startsWith(QStringLiteral("Das Trennzeichen 'E' kann auch in den exportierten Werten "
                                                        "stehen: 'E' steht im Exponenten")));
  // The date's blank: the option is where the user chooses another one.
  pv::hauptmodul().einstellungen.XZahlenformatnummer = 16;
  // With the x number format set just above, option 3's separator can stand in the x values. No
  // field is there to edit, so the focus goes to the option itself.
  f.optTrennzeichen[3]->setChecked(true);
  f.OKButton_Click();
  ASSERT_EQ(boxen().size(), 4u);
  EXPECT_EQ(f.focusWidget(), f.optTrennzeichen[3]);
  EXPECT_EQ(auswahl.aufrufe, 0);

  // Back to format 10, the comma separator no longer clashes with the point decimal sign, and the
  // export goes through.
  pv::hauptmodul().einstellungen.XZahlenformatnummer = 10;
  f.optTrennzeichen[2]->setChecked(true);
  f.OKButton_Click();
  EXPECT_EQ(datenzeilen().first(), QByteArray("1,0.00,10.000"));
  EXPECT_TRUE(f.entladen());
}

// After an export into a folder, the next text export starts there; the
// spreadsheet export keeps its own folder.
TEST_F(ExportFensterTest, TheTextExportStartsWhereItWroteLast) {
  QTemporaryDir a;
  auswahl.antwort = a.filePath(QStringLiteral("export.txt"));
  // The first export starts in the measurements folder and writes into a.
  pv::ExportFenster(QStringLiteral("Datei"), nullptr, nullptr, &auswahl).OKButton_Click();
  EXPECT_EQ(auswahl.ordner, QDir::tempPath());
  // An empty answer cancels, so the following runs only record where the dialog starts.
  auswahl.antwort.clear();
  pv::ExportFenster(QStringLiteral("Datei"), nullptr, nullptr, &auswahl).OKButton_Click();
  EXPECT_EQ(auswahl.ordner, a.path());
  // The spreadsheet export still starts in the measurements folder, not in a.
  pv::ExportFenster(QStringLiteral("Excel"), nullptr, nullptr, &auswahl).OKButton_Click();
  EXPECT_EQ(auswahl.ordner, QDir::tempPath());
}

// Without a folder of measurements, or with one in the program folder
// (hidden from the user), the text export starts in the documents folder.
TEST_F(ExportFensterTest, WithoutAFolderOfMeasurementsTheTextExportStartsInTheDocuments) {
  QTemporaryDir heim;
  const QByteArray vorher = qgetenv("HOME");
  // HOME points at a temporary folder so that the documents folder is one the test creates; the
  // old value is set back at the end.
  qputenv("HOME", heim.path().toLocal8Bit());
  const QString dokumente = heim.filePath(QStringLiteral("Documents"));
  ASSERT_TRUE(QDir().mkpath(dokumente));
  const QString programm = pv::Programmordner::pfad();
  ASSERT_TRUE(QDir().mkpath(programm + QStringLiteral("/Messungen")));
  auswahl.antwort.clear();
  // Four cases: no folder set, a folder that was never created, the program folder, and a folder
  // inside it.
  for (const QString& ordner : {QString(), heim.filePath(QStringLiteral("weg")), programm,
                                programm + QStringLiteral("/Messungen")}) {
    SCOPED_TRACE(ordner.toStdString());
    pv::hauptmodul().einstellungen.OrdnerMessungen = ordner;
    pv::ExportFenster(QStringLiteral("Datei"), nullptr, nullptr, &auswahl).OKButton_Click();
    EXPECT_EQ(auswahl.ordner, dokumente);
  }
  qputenv("HOME", vorher);
}

TEST_F(ExportFensterTest, CancellingTheSaveDialogWritesNothingAndKeepsTheDialog) {
  // A cancelled save dialog: asked once, no file, no message, and the dialog keeps its export
  // target.
  auswahl.antwort.clear();
  pv::ExportFenster f(QStringLiteral("Datei"), nullptr, nullptr, &auswahl);
  f.OKButton_Click();
  EXPECT_EQ(auswahl.aufrufe, 1);
  EXPECT_TRUE(geschrieben().isEmpty());
  EXPECT_FALSE(f.entladen());
  EXPECT_TRUE(boxen().empty());
  EXPECT_EQ(f.ExportZiel, QStringLiteral("Datei"));
}

TEST_F(ExportFensterTest, AFileThatCannotBeWrittenIsReportedAsSuch) {
  // The subfolder "fehlt" does not exist, so the file cannot be created.
  auswahl.antwort = umgebung.programm.pfad(QStringLiteral("fehlt/export.txt"));
  pv::ExportFenster f(QStringLiteral("Datei"), nullptr, nullptr, &auswahl);
  f.OKButton_Click();
  ASSERT_EQ(boxen().size(), 1u);
  // The text comes from schreibfehlerText and, for a text export, names no spreadsheet program.
  EXPECT_EQ(boxen()[0].text, pv::ExportFenster::schreibfehlerText(auswahl.antwort));
  EXPECT_FALSE(boxen()[0].text.contains(QStringLiteral("Excel")));
  EXPECT_EQ(boxen()[0].symbol, pv::Symbol::Kritisch);
  EXPECT_FALSE(f.entladen());
  EXPECT_TRUE(f.OKButton->isEnabled());  // the user may try again
  // The error log is written in CP1252 and names the procedure and the path.
  const QString log = pv::vonCp1252(umgebung.programm.lies(QStringLiteral("ErrLog.txt")));
  EXPECT_TRUE(log.contains(QStringLiteral("'TabExp -> OKButton'"))) << log.toStdString();
  EXPECT_TRUE(log.contains(auswahl.antwort)) << log.toStdString();
}

TEST_F(ExportFensterTest, DuringAnExportTheDialogStaysAndStopsCleanly) {
  pv::ExportFenster f(QStringLiteral("Datei"), nullptr, nullptr, &auswahl);
  f.show();
  bool okAus = false;
  // The hook runs inside the export before the first value, so everything in it sees a running
  // export.
  f.ereignisseVerarbeiten = [&] {
    okAus = !f.OKButton->isEnabled() && f.exportLaeuft();
    f.OKButton_Click();  // a second click is not a second export
    QCloseEvent schliessen;
    // A close request is refused while the export runs.
    QApplication::sendEvent(&f, &schliessen);
    EXPECT_FALSE(schliessen.isAccepted());
    f.reject();  // Esc
    EXPECT_FALSE(f.entladen());
    EXPECT_TRUE(f.isVisible());
    // Cancelling stops the run, yet the dialog unloads only after the export loop has returned.
    f.AbbrButton_Click();
    EXPECT_FALSE(f.entladen());
  };
  f.OKButton_Click();
  EXPECT_TRUE(okAus);
  EXPECT_EQ(auswahl.aufrufe, 1);
  // Stopped before the first value: the header block alone, then closed.
  EXPECT_TRUE(geschrieben().endsWith("Daten:\r\n"));
  EXPECT_TRUE(datenzeilen().isEmpty());
  EXPECT_TRUE(f.entladen());
  EXPECT_FALSE(f.exportLaeuft());
}

TEST_F(ExportFensterTest, TheOpenTablePresetsTheRange) {
  pv::TabellenFenster tabelle;
  tabelle.Aktivieren();
  tabelle.VonText->setText(QStringLiteral("2"));
  tabelle.txtStep->setText(QStringLiteral("3"));
  // A visible table presets range mode, its Von (2), the measurement's last index (5) as Bis, and
  // its step (3).
  pv::ExportFenster mitTabelle(QStringLiteral("Datei"), &tabelle, nullptr, &auswahl);
  EXPECT_TRUE(mitTabelle.Option2->isChecked());
  EXPECT_EQ(mitTabelle.txtVon->text(), QStringLiteral("2"));
  EXPECT_EQ(mitTabelle.txtBis->text(), QStringLiteral("5"));
  EXPECT_EQ(mitTabelle.txtStep->text(), QStringLiteral("3"));

  tabelle.Ende();  // a hidden table is not asked
  pv::ExportFenster ohneTabelle(QStringLiteral("Datei"), &tabelle, nullptr, &auswahl);
  EXPECT_TRUE(ohneTabelle.Option1->isChecked());
  // Without a table the dialog exports all values in steps of 1.
  EXPECT_EQ(ohneTabelle.txtStep->text(), QStringLiteral("1"));
}

}  // namespace

namespace {

TEST_F(ExportFensterTest, ASpreadsheetExportWritesTheFileAndOpensItAlsoWhenCancelled) {
  pv::TabellenFenster tabelle;
  tabelle.Aktivieren();
  auswahl.antwort = umgebung.programm.pfad(QStringLiteral("export.xlsx"));
  // One pass runs to the end, the other is cancelled from the hook; both must leave the file
  // written and opened.
  for (const bool abbrechen : {false, true}) {
    SCOPED_TRACE(abbrechen);
    // Removed first, so the existence check proves that this pass wrote the file.
    QFile::remove(auswahl.antwort);
    pv::ExportFenster f(QStringLiteral("Excel"), &tabelle, nullptr, &auswahl);
    // A spreadsheet has no separator, so that frame is disabled.
    EXPECT_FALSE(f.frameTrennzeichen->isEnabled());
    QStringList geoeffnet;
    // Records the path instead of opening the file and reports success, so no message follows.
    f.dateiOeffnen = [&](const QString& pfad) {
      geoeffnet << pfad;
      return true;
    };
    if (abbrechen) f.ereignisseVerarbeiten = [&] { f.AbbrButton_Click(); };
    f.OKButton_Click();
    EXPECT_EQ(auswahl.endung, QStringLiteral("xlsx"));
    EXPECT_EQ(geoeffnet, QStringList{auswahl.antwort});
    EXPECT_TRUE(QFile::exists(auswahl.antwort));
    EXPECT_TRUE(f.entladen());
  }
  EXPECT_TRUE(boxen().empty());

  // No program takes the file: the message says where it was written.
  pv::ExportFenster f(QStringLiteral("Excel"), &tabelle, nullptr, &auswahl);
  // Reporting failure makes the dialog show where the file was written, with native separators.
  f.dateiOeffnen = [](const QString&) { return false; };
  f.OKButton_Click();
  ASSERT_EQ(boxen().size(), 1u);
  EXPECT_TRUE(boxen()[0].text.contains(QDir::toNativeSeparators(auswahl.antwort)));
}

TEST_F(ExportFensterTest, TooManyValuesForASheetNameTheStepAndKeepTheDialog) {
  // 70000 values with step 1 exceed the 65535-row limit; 70000 / 2 = 35000 fits, hence step 2 in
  // the message.
  pvtest::Ansichtenumgebung::messungMit(70000);
  pv::ExportFenster f(QStringLiteral("Excel"), nullptr, nullptr, &auswahl);
  f.OKButton_Click();
  ASSERT_EQ(boxen().size(), 1u);
  EXPECT_EQ(boxen()[0].text, QStringLiteral("Es können maximal 65535 Messwerte exportiert werden.\r\n"
                                            "Setzen Sie dazu die Schrittweite mindestens auf 2"));
  EXPECT_EQ(auswahl.aufrufe, 0);
  EXPECT_FALSE(f.entladen());
}

}  // namespace

namespace {

// Each kind of export starts in the folder it wrote into last, not in the
// one another kind chose.
TEST(Exportordner, EachKindOfExportRemembersItsOwnFolder) {
  pvtest::Programmumgebung umgebung;
  pv::hauptmodul().einstellungen.OrdnerMessungen = QDir::tempPath();
  // One start folder is kept per kind, so the order here only fixes which folder each kind writes
  // into.
  const pv::Exportart arten[] = {pv::Exportart::Text, pv::Exportart::Tabellenkalkulation, pv::Exportart::Bitmap,
                                 pv::Exportart::Pdf};
  QTemporaryDir ordner[4];
  pvtest::FakeDateiauswahl auswahl;
  // Kind i writes into its own folder, then each kind is started once with a cancelled dialog.
  // Kinds 0..i must start where they wrote last; the later kinds still start in the measurements
  // folder.
  for (int i = 0; i < 4; ++i) {
    auswahl.antwort = ordner[i].filePath(QStringLiteral("datei"));
    pv::exportDatei(auswahl, nullptr, arten[i], {}, {}, {}, {});
    auswahl.antwort.clear();
    for (int j = 0; j < 4; ++j) pv::exportDatei(auswahl, nullptr, arten[j], {}, {}, {}, {});
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(auswahl.gestartetIn[auswahl.gestartetIn.size() - 4 + j], j <= i ? ordner[j].path() : QDir::tempPath())
          << "after kind " << i << ", kind " << j;
  }
  // A plain TEST has no fixture destructor, so the remembered folders are reset here.
  pv::ansichtenzustand() = pv::Ansichtenzustand{};
}

}  // namespace

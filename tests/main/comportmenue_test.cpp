// A USB serial adapter chosen in the COM-port menu, the whole way: a
// pseudo-terminal stands in for the adapter in the system's port list.
#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>

#include "acquisition/portpruefung.h"
#include "acquisition/seriellerport.h"
#include "acquisition/systemports.h"
#include "programm_mit_geraet.h"
#include "support/usbadapter.h"

namespace {

using pvtest::kAutomatisch;
using pvtest::warteBis;

class ComPortMenueTest : public pvtest::ProgrammMitGeraet {
 protected:
  void SetUp() override {
    ProgrammMitGeraet::SetUp();
    qunsetenv("PELVARON_COM3");
    pv::portlisteSetzen([this] { return ports; });
  }
  void TearDown() override {
    pv::portlisteSetzen({});
    ProgrammMitGeraet::TearDown();
  }

  // The FTDI adapter with its serial number, found as `pfad` at `usbPfad`.
  void einstecken(const QString& pfad, const QString& usbPfad) {
    pv::SystemPort brett;
    brett.pfad = QStringLiteral("/dev/ttyS0");
    ports = {brett, pvtest::ftdiAdapter(pfad, QStringLiteral("A6008isP"), usbPfad)};
  }

  // Connects, lets the instrument send one record through `geraet` and
  // disconnects.
  void empfangenUeber(pvtest::Pseudoterminal& geraet) {
    saetze.clear();
    ui().CommandPort->click();
    ASSERT_EQ(ui().CommandPort->text(), QStringLiteral("Trennen"));
    geraet.senden("DC -1.234 V\r");
    ASSERT_TRUE(warteBis([&] { return !saetze.isEmpty(); }));
    EXPECT_EQ(saetze, QList<QByteArray>{"DC -1.234 V\r"});
    ui().CommandPort->click();
  }

  std::vector<pv::SystemPort> ports;
};

TEST_F(ComPortMenueTest, AnAdapterIsChosenInTheMenuAndKeepsItsNumberInAnotherSocket) {
  starten(QStringLiteral("Fortlaufend"), kAutomatisch);
  einstecken(pty.slave(), QStringLiteral("1-1.2:1.0"));
  emit f().MComport->aboutToShow();  // plugged in while the program runs
  EXPECT_EQ(f().MCom[1]->text(), QStringLiteral("COM 1: /dev/ttyS0"));
  EXPECT_EQ(f().MCom[2]->text(), QStringLiteral("COM 2: %1 (FTDI FT232R USB UART)").arg(pty.slave()));
  EXPECT_EQ(f().MCom[3]->text(), QStringLiteral("COM 3"));
  f().MCom[2]->trigger();
  EXPECT_TRUE(f().MCom[2]->isChecked());
  empfangenUeber(pty);
  EXPECT_TRUE(u.lies(pv::kComPortDatei)
                  .startsWith("[COM-Ports]\r\nCOM2=0403:6001:A6008isP:1.0\r\nCOM2 Anschluss=1-1.2:1.0\r\n"));
  programm->ProgrammBeenden();
  EXPECT_TRUE(u.lies(QStringLiteral("Pelvaron.ini")).contains("\r\nSerielle Schnittstelle=2\r\n"));

  // Started again, with the adapter in another socket under another name,
  // and a new one that would come first if numbers were given afresh.
  programm.reset();
  SetUp();
  pvtest::Pseudoterminal anderesGeraet;
  ASSERT_TRUE(anderesGeraet.ok());
  einstecken(anderesGeraet.slave(), QStringLiteral("2-4:1.0"));
  pv::SystemPort neu;
  neu.pfad = QStringLiteral("/dev/ttyACM0");
  neu.usb = true;
  neu.vendorId = 0x03eb;
  neu.usbPfad = QStringLiteral("1-1.1:1.0");
  ports.push_back(neu);
  programm = std::make_unique<pv::Programm>(QStringList{QStringLiteral("pelvaron")}, QLocale(QLocale::German),
                                            [this] { ++beendet; });
  ASSERT_TRUE(programm->FormLaden());
  programm->verbindung().DatensatzAuswerten = [this](const QByteArray& s) { saetze << s; };
  EXPECT_TRUE(f().MCom[2]->isChecked());
  EXPECT_EQ(f().MCom[2]->text(), QStringLiteral("COM 2: %1 (FTDI FT232R USB UART)").arg(anderesGeraet.slave()));
  EXPECT_EQ(f().MCom[3]->text(), QStringLiteral("COM 3: /dev/ttyACM0"));
  empfangenUeber(anderesGeraet);

  // Unplugged: the number waits for it, and connecting says to plug it in,
  // as on a ttyS port with no UART behind it (whatever its device file),
  // and names the ports there are.
  ports = {neu};
  emit f().MComport->aboutToShow();
  EXPECT_EQ(f().MCom[2]->text(),
            QStringLiteral("COM 2: nicht angeschlossen (FTDI FT232R USB UART, Seriennummer A6008isP)"));
  u.meldungen.boxen.clear();
  pv::Portbefund fehlt(pv::PortUrsache::Fehlt);
  fehlt.vorhanden = QStringList{QStringLiteral("COM 3: /dev/ttyACM0")};
  for (int16_t nummer : {2, 1}) {
    f().MCom[nummer]->trigger();
    ui().CommandPort->click();
    EXPECT_EQ(ui().CommandPort->text(), QStringLiteral("Verbinden"));
    ASSERT_FALSE(u.meldungen.boxen.empty());
    EXPECT_EQ(u.meldungen.boxen.back().text.toStdString(),
              pv::portfehlerText(nummer, QStringLiteral("/dev/ttyS%1").arg(nummer - 1), fehlt).toStdString());
    EXPECT_EQ(u.meldungen.boxen.back().symbol, pv::Symbol::Ausruf);
  }
}

// With every number taken, a further adapter is listed greyed, with why,
// until a number is free for it.
TEST_F(ComPortMenueTest, AnAdapterWithoutANumberIsListedGreyed) {
  starten(QStringLiteral("Fortlaufend"), kAutomatisch);
  for (int i = 0; i <= 10; ++i) {
    ports.push_back(pvtest::ftdiAdapter(QStringLiteral("/dev/ttyUSB%1").arg(i), QStringLiteral("S%1").arg(i),
                                        QStringLiteral("1-%1:1.0").arg(i)));
  }
  const auto letzte = [&] { return f().MComport->actions().back(); };
  emit f().MComport->aboutToShow();
  EXPECT_EQ(f().MCom[10]->text(), QStringLiteral("COM 10: /dev/ttyUSB9 (FTDI FT232R USB UART, Seriennummer S9)"));
  EXPECT_EQ(letzte()->text(),
            QStringLiteral("/dev/ttyUSB10 (FTDI FT232R USB UART, Seriennummer S10) – alle COM-Nummern vergeben"));
  EXPECT_FALSE(letzte()->isEnabled());
  ports.pop_back();
  emit f().MComport->aboutToShow();
  EXPECT_EQ(letzte(), f().MCom[10]);
}

}  // namespace

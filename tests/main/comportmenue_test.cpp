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
  EXPECT_EQ(u.lies(pv::kComPortDatei), "[COM-Ports]\r\nCOM2=0403:6001:A6008isP:1.0\r\n");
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
  // as on a ttyS port with no UART behind it (whatever its device file).
  ports.clear();
  emit f().MComport->aboutToShow();
  EXPECT_EQ(f().MCom[2]->text(), QStringLiteral("COM 2: nicht angeschlossen (0403:6001:A6008isP:1.0)"));
  u.meldungen.boxen.clear();
  for (int16_t nummer : {2, 1}) {
    f().MCom[nummer]->trigger();
    ui().CommandPort->click();
    EXPECT_EQ(ui().CommandPort->text(), QStringLiteral("Verbinden"));
    ASSERT_FALSE(u.meldungen.boxen.empty());
    EXPECT_EQ(u.meldungen.boxen.back().text,
              pv::portfehlerText(nummer, QStringLiteral("/dev/ttyS%1").arg(nummer - 1),
                                 pv::Portbefund(pv::PortUrsache::Fehlt)));
    EXPECT_EQ(u.meldungen.boxen.back().symbol, pv::Symbol::Ausruf);
  }
}

}  // namespace

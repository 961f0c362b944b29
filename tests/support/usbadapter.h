#pragma once

#include "acquisition/comports.h"

namespace pvtest {

// An FTDI USB serial adapter as the system's port list gives it.
inline pv::SystemPort ftdiAdapter(const QString& pfad, const QString& seriennummer, const QString& usbPfad) {
  pv::SystemPort p;
  p.pfad = pfad;
  p.hersteller = QStringLiteral("FTDI");
  p.beschreibung = QStringLiteral("FT232R USB UART");
  p.usb = true;
  p.vendorId = 0x0403;
  p.productId = 0x6001;
  p.seriennummer = seriennummer;
  p.usbPfad = usbPfad;
  return p;
}

}  // namespace pvtest

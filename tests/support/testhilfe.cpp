/*
 * Test doubles and scoped guards for the program's global state. FakeMeldungen records every box
 * and hands out queued answers. Rettungsbasen, Programmumgebung and DeutschesGebietsschema each
 * swap a piece of global state (program folder, XDG_DATA_HOME, Tolvek state, C locale) in their
 * constructor and restore it in their destructor. kehrtZurueck runs a callback on its own thread;
 * if the callback is still blocked after 30 seconds, it keeps freeing opens on a FIFO until the
 * callback ends.
 */
#include "testhilfe.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <future>

#include "common/programmordner.h"
#include "common/tolvek.h"
#include "common/zahlen.h"

namespace pvtest {

pv::Antwort FakeMeldungen::zeigen(const QString& text, const QString& titel, pv::Knoepfe knoepfe,
                                  pv::Symbol symbol, pv::Antwort standard) {
  // The box is recorded first, so a test can see it even from inside waehrendBox.
  boxen.push_back({text, titel, knoepfe, symbol, standard});
  // With fensterverwaltung set, the active window gets a deactivate event while the box is up and
  // a posted activate event after it.
  QWidget* eltern = fensterverwaltung ? QApplication::activeWindow() : nullptr;
  if (eltern) {
    QEvent abgegeben(QEvent::WindowDeactivate);
    QApplication::sendEvent(eltern, &abgegeben);
  }
  if (waehrendBox) {
    // The callback is moved out and cleared before it runs, so it runs once, and a box it opens
    // does not run it again.
    auto aufruf = std::move(waehrendBox);
    waehrendBox = nullptr;
    aufruf();
  }
  if (eltern) QCoreApplication::postEvent(eltern, new QEvent(QEvent::WindowActivate));
  // With no answer queued, the box returns its default button.
  if (antworten.empty()) return standard;
  const pv::Antwort a = antworten.front();
  antworten.pop_front();
  return a;
}

Rettungsbasen::Rettungsbasen(const QStringList& basen) : vorher_(pv::Programmordner::rettungsbasen()) {
  pv::Programmordner::rettungsbasenSetzen(basen);
}

Rettungsbasen::~Rettungsbasen() { pv::Programmordner::rettungsbasenSetzen(vorher_); }

Programmumgebung::Programmumgebung()
    : vorher_(pv::Programmordner::pfad()),
      datenVorher_(qgetenv("XDG_DATA_HOME")),
      datenGesetzt_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
  pv::Programmordner::setzen(ordner_.path());
  qputenv("XDG_DATA_HOME", QFile::encodeName(daten_.path()));
  // The Tolvek state is reset and then pointed at this object's fakes; the destructor resets it
  // again so that no pointer to them outlives the object.
  Tolvek::zustand() = Tolvek::Zustand{};
  Tolvek::zustand().meldungen = &meldungen;
  Tolvek::zustand().eingaben = &eingaben;
  Tolvek::zustand().hauptfenster = &hauptfenster;
}

Programmumgebung::~Programmumgebung() {
  Tolvek::zustand() = Tolvek::Zustand{};
  pv::Programmordner::setzen(vorher_);
  // XDG_DATA_HOME is removed, not set empty, when it was unset before.
  if (datenGesetzt_) {
    qputenv("XDG_DATA_HOME", datenVorher_);
  } else {
    qunsetenv("XDG_DATA_HOME");
  }
}

QString Programmumgebung::pfad(const QString& name) const {
  return name.isEmpty() ? pv::Programmordner::pfad() : pv::Programmordner::datei(name);
}

void Programmumgebung::schreibe(const QString& name, const QByteArray& inhalt) const {
  QFile f(pfad(name));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(inhalt);
}

QByteArray Programmumgebung::lies(const QString& name) const {
  QFile f(pfad(name));
  // A missing or unreadable file reads as empty.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

DeutschesGebietsschema::DeutschesGebietsschema() : vorher_(std::setlocale(LC_ALL, nullptr)) {
  // gesetzt_ records whether de_DE.UTF-8 could be set; cZahlenFestlegen runs either way.
  gesetzt_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  pv::cZahlenFestlegen();
}

DeutschesGebietsschema::~DeutschesGebietsschema() { std::setlocale(LC_ALL, vorher_.c_str()); }

QString testdatei(const QString& name) {
  return QDir(QStringLiteral(PELVARON_TESTDATEN)).filePath(name);
}

bool kehrtZurueck(const std::function<void()>& tun, const QString& fifo) {
  auto lauf = std::async(std::launch::async, tun);
  // Returning within 30 seconds counts as success; otherwise the call is taken to be stuck opening
  // the FIFO.
  if (lauf.wait_for(std::chrono::seconds(30)) == std::future_status::ready) return true;
  // Every open of it that waits is freed, one after the other.
  const QByteArray name = QFile::encodeName(fifo);
  // Holding a read end frees writers waiting in open. Each round opens a writer to free a reader
  // waiting in open, and drains what was written so the pipe cannot fill; the loop checks every
  // 100 ms.
  const int lesen = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
  char puffer[4096];
  do {
    const int schreiben = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
    if (schreiben >= 0) ::close(schreiben);
    [[maybe_unused]] const ssize_t n = lesen >= 0 ? ::read(lesen, puffer, sizeof puffer) : 0;
  } while (lauf.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
  if (lesen >= 0) ::close(lesen);
  // False even though the call did end, because it ended only after the FIFO was worked on.
  return false;
}

}  // namespace pvtest

// Reading and appending: only regular files, never waiting for a FIFO, a
// bound on what is read, and the user's own files where only those count.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>
#include <tuple>
#include <gtest/gtest.h>

#include "common/cp1252.h"
#include "common/textdatei.h"
#include "common/dateizugriff.h"
#include "common/fehlerbehandlung.h"
#include "common/programmordner.h"
#include "support/fremdeablage.h"
#include "support/kleinesdateisystem.h"
#include "support/speicherdeckel.h"
#include "support/testhilfe.h"

namespace {

using pv::Dateifehler;
using pv::Herkunft;

TEST(Dateizugriff, AFifoOrAFolderIsNeitherReadNorAppendedToAndNeverWaitedFor) {
  QTemporaryDir ordner;
  const QString fifo = QDir(ordner.path()).filePath(QStringLiteral("fifo"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const Herkunft herkunft : {Herkunft::Benannt, Herkunft::Eigene, Herkunft::Fremde}) {
    for (const QString& pfad : {fifo, ordner.path()}) {
      SCOPED_TRACE(pfad.toStdString());
      Dateifehler gelesen = Dateifehler::Keiner, roh = Dateifehler::Keiner, angehaengt = Dateifehler::Keiner;
      QByteArray inhalt;
      char puffer[16];
      ssize_t n = 0;
      EXPECT_TRUE(pvtest::kehrtZurueck(
          [&] {
            pv::dateiLesen(pfad, inhalt, pv::kDateiHoechstens, herkunft, &gelesen);
            n = pv::dateiLesen(QFile::encodeName(pfad).constData(), puffer, sizeof puffer, herkunft, roh);
            angehaengt = pv::anhaengen(pfad, "x", herkunft);
          },
          fifo));
      EXPECT_EQ(gelesen, Dateifehler::KeineDatei);
      EXPECT_EQ(roh, Dateifehler::KeineDatei);
      EXPECT_EQ(n, -1);
      EXPECT_EQ(angehaengt, Dateifehler::KeineDatei);
    }
  }
  // Not even while a reader holds the FIFO open.
  const int leser = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(leser, 0);
  EXPECT_EQ(pv::anhaengen(fifo, "x", Herkunft::Benannt), Dateifehler::KeineDatei);
  char zeichen;
  EXPECT_LE(::read(leser, &zeichen, 1), 0);
  ::close(leser);
}

// The error log at a FIFO loses its line and holds nothing up.
TEST(Dateizugriff, AFifoAtTheErrorLogDoesNotHoldTheLogging) {
  pvtest::Programmumgebung u;
  const QString log = u.pfad(QStringLiteral("ErrLog.txt"));
  ASSERT_EQ(mkfifo(QFile::encodeName(log).constData(), 0600), 0);
  EXPECT_TRUE(pvtest::kehrtZurueck([] { Tolvek::FehlerProtokollieren(QStringLiteral("Test"), 5, QStringLiteral("x")); }, log));
}

// A file is read up to its bound and no further: one byte more is too
// large, also where the file is a huge sparse one; the system's files
// that tell no size are read whole.
TEST(Dateizugriff, AFileIsReadOnlyUpToItsBound) {
  QTemporaryDir ordner;
  const QString pfad = QDir(ordner.path()).filePath(QStringLiteral("datei"));
  const QByteArray name = QFile::encodeName(pfad);
  QFile datei(pfad);
  ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write("0123456789") == 10);
  datei.close();
  QByteArray inhalt;
  Dateifehler fehler = Dateifehler::Keiner;
  EXPECT_TRUE(pv::dateiLesen(pfad, inhalt, 10, Herkunft::Benannt, &fehler));
  EXPECT_EQ(inhalt, "0123456789");
  EXPECT_FALSE(pv::dateiLesen(pfad, inhalt, 9, Herkunft::Benannt, &fehler));
  EXPECT_EQ(fehler, Dateifehler::ZuGross);
  EXPECT_TRUE(inhalt.isEmpty());
  char puffer[10];
  EXPECT_EQ(pv::dateiLesen(name.constData(), puffer, 10, Herkunft::Benannt, fehler), 10);
  EXPECT_EQ(fehler, Dateifehler::Keiner);
  EXPECT_EQ(pv::dateiLesen(name.constData(), puffer, 9, Herkunft::Benannt, fehler), 9);
  EXPECT_EQ(fehler, Dateifehler::ZuGross);

  ASSERT_TRUE(QFile::resize(pfad, qint64(8) << 30));
  const pvtest::Speicherdeckel deckel;  // a read past the bound fails, and takes no more
  EXPECT_FALSE(pv::dateiLesen(pfad, inhalt));
  EXPECT_EQ(pv::dateiLesen(name.constData(), puffer, sizeof puffer, Herkunft::Fremde, fehler), 10);
  EXPECT_EQ(fehler, Dateifehler::ZuGross);

  EXPECT_TRUE(pv::dateiLesen(QStringLiteral("/proc/self/status"), inhalt));
  EXPECT_TRUE(inhalt.contains("\nPid:\t"));
}

// Where only the user's own files count, another user's file or link is
// neither read nor appended to, and is left as it was; the user's own
// file goes beside it.
TEST(Dateizugriff, OnlyTheUsersOwnFilesCountWhereTheyMust) {
  const passwd* niemand = getpwnam("nobody");
  if (geteuid() != 0 || !niemand) GTEST_SKIP() << "needs root and a user nobody to own a file";
  QTemporaryDir ordner;
  const QDir d(ordner.path());
  ASSERT_EQ(chmod(QFile::encodeName(d.path()).constData(), 01777), 0);
  const QString fremd = d.filePath(QStringLiteral("ErrLog.txt")), verweis = d.filePath(QStringLiteral("verweis"));
  QFile datei(fremd);
  ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write("ihres") == 5);
  datei.close();
  ASSERT_EQ(chmod(QFile::encodeName(fremd).constData(), 0666), 0);
  ASSERT_EQ(chown(QFile::encodeName(fremd).constData(), niemand->pw_uid, gid_t(-1)), 0);
  ASSERT_EQ(symlink("ErrLog.txt", QFile::encodeName(verweis).constData()), 0);
  ASSERT_EQ(lchown(QFile::encodeName(verweis).constData(), niemand->pw_uid, gid_t(-1)), 0);

  QByteArray inhalt;
  Dateifehler fehler = Dateifehler::Keiner;
  for (const QString& pfad : {fremd, verweis}) {
    SCOPED_TRACE(pfad.toStdString());
    EXPECT_FALSE(pv::dateiLesen(pfad, inhalt, pv::kDateiHoechstens, Herkunft::Eigene, &fehler));
    EXPECT_EQ(fehler, Dateifehler::Fremd);
    EXPECT_EQ(pv::anhaengen(pfad, "meins", Herkunft::Eigene), Dateifehler::Fremd);
    EXPECT_TRUE(pv::dateiLesen(pfad, inhalt) && inhalt == "ihres");
  }
  EXPECT_EQ(pv::eigenerDateiname(fremd), d.filePath(QStringLiteral("ErrLog-0.txt")));

  // The user's own links alone are followed: not on through another user's
  // link, even to a file of the user's own.
  const QString meine = d.filePath(QStringLiteral("meine.txt"));
  const QByteArray fremdeKette = QFile::encodeName(d.filePath(QStringLiteral("fremde Kette")));
  const QString kette = d.filePath(QStringLiteral("Kette")), eigen = d.filePath(QStringLiteral("eigen"));
  QFile m(meine);
  ASSERT_TRUE(m.open(QIODevice::WriteOnly) && m.write("meins") == 5);
  m.close();
  ASSERT_EQ(symlink("meine.txt", fremdeKette.constData()), 0);
  ASSERT_EQ(lchown(fremdeKette.constData(), niemand->pw_uid, gid_t(-1)), 0);
  ASSERT_EQ(symlink("fremde Kette", QFile::encodeName(kette).constData()), 0);
  ASSERT_EQ(symlink("meine.txt", QFile::encodeName(eigen).constData()), 0);
  EXPECT_FALSE(pv::dateiLesen(kette, inhalt, pv::kDateiHoechstens, Herkunft::Eigene, &fehler));
  EXPECT_EQ(fehler, Dateifehler::Fremd);
  EXPECT_EQ(pv::anhaengen(kette, "+Kette", Herkunft::Eigene), Dateifehler::Fremd);
  EXPECT_EQ(pv::anhaengen(eigen, "+eigen", Herkunft::Eigene), Dateifehler::Keiner);
  EXPECT_TRUE(pv::dateiLesen(meine, inhalt) && inhalt == "meins+eigen") << inhalt.toStdString();

  // The error log goes beside theirs, and stays there once it is made.
  pvtest::Programmumgebung u;
  pv::Programmordner::setzen(d.path());
  Tolvek::FehlerProtokollieren(QStringLiteral("Test"), 5, QStringLiteral("eins"));
  ASSERT_TRUE(QFile::remove(fremd));
  Tolvek::FehlerProtokollieren(QStringLiteral("Test"), 5, QStringLiteral("zwei"));
  EXPECT_FALSE(QFile::exists(fremd));
  ASSERT_TRUE(pv::dateiLesen(d.filePath(QStringLiteral("ErrLog-0.txt")), inhalt));
  EXPECT_TRUE(inhalt.contains("Fehler 5: eins\r\n") && inhalt.contains("Fehler 5: zwei\r\n")) << inhalt.toStdString();
  EXPECT_EQ(Tolvek::FehlerLogDatei(), d.filePath(QStringLiteral("ErrLog-0.txt")));
}

// A full disk fails an append with the system's reason and leaves the file
// as it was, a file the append made removed again. The error log that
// cannot take its line gives it to standard error, with the reason.
TEST(Dateizugriff, AFullDiskFailsAnAppendWithItsReasonAndChangesNothing) {
  pvtest::KleinesDateisystem klein;
  if (!klein.bereit()) GTEST_SKIP() << klein.grund().toStdString();
  const QString alt = klein.pfad(QStringLiteral("alt.txt")), neu = klein.pfad(QStringLiteral("neu.txt"));
  QFile datei(alt);
  ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write("alt") == 3);
  datei.close();
  klein.fuellen();
  const QByteArray viel(64 * 1024, 'x');
  for (const QString& pfad : {alt, neu}) {
    SCOPED_TRACE(pfad.toStdString());
    int grund = 0;
    EXPECT_EQ(pv::anhaengen(pfad, viel, Herkunft::Eigene, &grund), Dateifehler::Lesefehler);
    EXPECT_EQ(grund, ENOSPC);
  }
  QByteArray inhalt;
  EXPECT_TRUE(pv::dateiLesen(alt, inhalt) && inhalt == "alt") << inhalt.size();
  EXPECT_FALSE(QFile::exists(neu));

  pvtest::Programmumgebung u;
  pv::Programmordner::setzen(klein.pfad());
  testing::internal::CaptureStderr();
  Tolvek::FehlerProtokollieren(QStringLiteral("Test"), 5, QStringLiteral("voll ") + QString::fromLatin1(viel));
  const QString gesagt = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
  EXPECT_TRUE(gesagt.contains(QStringLiteral("Das Fehlerprotokoll %1 konnte nicht geschrieben werden "
                                             "(Kein Speicherplatz mehr auf dem Gerät): ")
                                  .arg(klein.pfad(QStringLiteral("ErrLog.txt")))))
      << gesagt.left(300).toStdString();
  EXPECT_TRUE(gesagt.contains(QStringLiteral("Fehler 5: voll xxx")));
}

}  // namespace

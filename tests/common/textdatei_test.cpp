// Files: atomic replacement, appends, links of other users, permissions,
// folder sync, new files under free names, a full disk.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <functional>
#include <tuple>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/cp1252.h"
#include "common/textdatei.h"
#include "support/alsniemand.h"
#include "support/kleinesdateisystem.h"
#include "support/testhilfe.h"

namespace {

TEST(Textdatei, ReplaceWritesAllOrNothingAndLinesEndInCrLf) {
  QTemporaryDir ordner;
  const QString pfad = QDir(ordner.path()).filePath(QStringLiteral("a.txt"));
  pv::CrLfText text;
  text.zeile(QStringLiteral("Größe")).zeile(QString());
  ASSERT_TRUE(pv::dateiErsetzen(pfad, text.bytes()));
  QByteArray gelesen;
  ASSERT_TRUE(pv::dateiLesen(pfad, gelesen));
  EXPECT_EQ(gelesen, QByteArray("Gr\xF6\xDF" "e\r\n\r\n"));
  ASSERT_TRUE(pv::dateiAnhaengen(pfad, "x"));
  ASSERT_TRUE(pv::dateiLesen(pfad, gelesen));
  EXPECT_TRUE(gelesen.endsWith("\r\n\r\nx"));
  // A target in a missing folder fails and creates nothing.
  EXPECT_FALSE(pv::dateiErsetzen(QDir(ordner.path()).filePath(QStringLiteral("fehlt/b.txt")), "x"));
  EXPECT_FALSE(pv::dateiLesen(QDir(ordner.path()).filePath(QStringLiteral("fehlt.txt")), gelesen));
  // No temporary files are left behind.
  EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
}

// A save is kept once the file is written: a folder whose file system has
// no folder sync, or that cannot be opened to be synced because this user
// may not read it, does not fail it and says nothing. Any other failure
// there (a wrong descriptor, no descriptor left) is told on standard error
// and logged as error 57: a file saved that may not survive a power loss.
// So after a replace, after a file another writer made takes its place, and
// after a new file takes a free name.
int oeffnenFehler = 0, syncFehler = 0;
TEST(Textdatei, AFolderThatCannotBeSyncedKeepsTheSave) {
  {
    pvtest::Programmumgebung u;
    pv::Dateisystemaufrufe aufrufe;
    aufrufe.ordnerOeffnen = [](const char* pfad) {
      return oeffnenFehler ? (errno = oeffnenFehler, -1) : ::open(pfad, O_RDONLY | O_DIRECTORY);
    };
    aufrufe.ordnerSync = [](int) { return errno = syncFehler, -1; };
    const pv::Dateisystemaufrufersatz ersatz(aufrufe);
    const struct {
      int oeffnen, sync;
      bool gesagt;
    } faelle[] = {{0, EINVAL, false}, {0, ENOTSUP, false}, {0, EBADF, true}, {0, EIO, true}, {EMFILE, 0, true}};
    const auto rettungsname = [](qint64 n) { return QStringLiteral("r%1").arg(n); };
    for (const auto& f : faelle) {
      std::tie(oeffnenFehler, syncFehler) = std::pair(f.oeffnen, f.sync);
      // Replaced, taken over from another writer, put under a free name.
      for (const char art : {'e', 'u', 'f'}) {
        const QByteArray inhalt = QByteArray::number(f.oeffnen + f.sync) + art;
        QFile::remove(u.pfad(QStringLiteral("ErrLog.txt")));
        QFile::remove(u.pfad(QStringLiteral("r1")));
        QFile zwischen(u.pfad(QStringLiteral("neu")));
        ASSERT_TRUE(zwischen.open(QIODevice::WriteOnly) && zwischen.write(inhalt) == inhalt.size());
        zwischen.close();
        QString pfad = u.pfad(QStringLiteral("a.txt"));
        testing::internal::CaptureStderr();
        if (art == 'f') {
          QFile::remove(zwischen.fileName());
          pfad = pv::dateiUnterFreiemNamen(u.pfad(), rettungsname, inhalt);
          EXPECT_EQ(pfad, u.pfad(QStringLiteral("r1")));
        } else {
          EXPECT_TRUE(art == 'u' ? pv::dateiUebernehmen(zwischen.fileName(), pfad) : pv::dateiErsetzen(pfad, inhalt));
        }
        const QString fehler = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
        const QString hinweis = QStringLiteral("Die Datei %1 wurde gespeichert").arg(pfad);
        SCOPED_TRACE(inhalt.toStdString());
        EXPECT_EQ(u.lies(QFileInfo(pfad).fileName()), inhalt);
        EXPECT_EQ(fehler.contains(QStringLiteral("Pelvaron: ") + hinweis), f.gesagt) << fehler.toStdString();
        EXPECT_EQ(pv::vonCp1252(u.lies(QStringLiteral("ErrLog.txt"))).contains(QStringLiteral("Fehler 57: ") + hinweis),
                  f.gesagt);
      }
    }
  }
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  QTemporaryDir ordner;
  const QString pfad = QDir(ordner.path()).filePath(QStringLiteral("alt.txt"));
  ASSERT_TRUE(pv::dateiErsetzen(pfad, "alt"));
  ASSERT_EQ(chmod(QFile::encodeName(pfad).constData(), 0666), 0);
  ASSERT_EQ(chmod(QFile::encodeName(ordner.path()).constData(), 0333), 0);
  testing::internal::CaptureStderr();
  const auto gespeichert = pvtest::alsNiemand([&] { return QString::number(pv::dateiErsetzen(pfad, "neu")); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(gespeichert.has_value()) << "could not become nobody";
  EXPECT_EQ(*gespeichert, QStringLiteral("1"));
  QByteArray gelesen;
  ASSERT_TRUE(pv::dateiLesen(pfad, gelesen));
  EXPECT_EQ(gelesen, "neu");
  EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("alt.txt")});
}

// The program's own files follow no link that another user planted and
// replace nothing of another user's, also as root: a replace at another
// user's link, file or FIFO, or at the user's own link that leads on to
// another user's, fails with EPERM and names it, its kind and its owner; an
// append fails too; all of it and what it leads to stay as they were. The
// user's own links and any link to a file the user named are written
// through.
TEST(Textdatei, NothingOfAnotherUsersIsFollowedOrReplaced) {
  const passwd* niemand = getpwnam("nobody");
  if (geteuid() != 0 || !niemand) GTEST_SKIP() << "needs root and a user nobody to make another user's link";
  pvtest::Programmumgebung u;  // the error log's lines go there
  const QDir d(u.pfad());
  const QString opfer = d.filePath(QStringLiteral("opfer.mes"));
  ASSERT_TRUE(pv::dateiErsetzen(opfer, "alt"));
  const auto fremd = [&](const char* name, uid_t besitzer, const std::function<int(const char*)>& anlegen) {
    const QByteArray pfad = QFile::encodeName(d.filePath(QString::fromUtf8(name)));
    EXPECT_EQ(anlegen(pfad.constData()), 0);
    EXPECT_EQ(lchown(pfad.constData(), besitzer, gid_t(-1)), 0);
    return QFile::decodeName(pfad);
  };
  const auto verweis = [&](const char* name, uid_t besitzer) {
    return fremd(name, besitzer, [&](const char* pfad) { return symlink(QFile::encodeName(opfer).constData(), pfad); });
  };
  const QString datei = fremd("ErrLog.txt", niemand->pw_uid, [](const char* pfad) {
    const int fd = ::open(pfad, O_WRONLY | O_CREAT | O_EXCL, 0644);
    return fd >= 0 && ::write(fd, "ihres", 5) == 5 && ::close(fd) == 0 ? 0 : -1;
  });
  const QString fifo = fremd("pvsave.tmp", niemand->pw_uid, [](const char* pfad) { return mkfifo(pfad, 0666); });
  const QString fremdeKette = verweis("fremde Kette", niemand->pw_uid);
  const QString kette = fremd("Kette", 0, [&](const char* pfad) { return symlink("fremde Kette", pfad); });
  const struct {
    QString pfad, gesagt;
  } faelle[] = {
      {verweis("Pelvaron.ini", niemand->pw_uid), QStringLiteral("Pelvaron.ini ist ein Verweis eines anderen Benutzers")},
      {kette, QStringLiteral("fremde Kette ist ein Verweis eines anderen Benutzers")},
      {datei, QStringLiteral("ErrLog.txt liegt eine Datei des Benutzers nobody; Pelvaron ersetzt nichts")},
      {fifo, QStringLiteral("pvsave.tmp liegt eine benannte Pipe (FIFO) des Benutzers nobody; Pelvaron ersetzt nichts")},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.pfad.toStdString());
    struct stat vorher {}, nachher {};
    ASSERT_EQ(lstat(QFile::encodeName(f.pfad).constData(), &vorher), 0);
    testing::internal::CaptureStderr();
    int grund = 0;
    EXPECT_FALSE(pv::dateiErsetzen(f.pfad, "neu", pv::Verweise::NurEigene, &grund));
    EXPECT_EQ(grund, EPERM);
    EXPECT_FALSE(pv::dateiAnhaengen(f.pfad, "neu", pv::Verweise::NurEigene));
    const QString gesagt = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(gesagt.contains(f.gesagt)) << gesagt.toStdString();
    ASSERT_EQ(lstat(QFile::encodeName(f.pfad).constData(), &nachher), 0);
    EXPECT_TRUE(nachher.st_ino == vorher.st_ino && nachher.st_size == vorher.st_size);
  }
  const auto inhalt = [](const QString& pfad) {
    QByteArray gelesen;
    pv::dateiLesen(pfad, gelesen);
    return gelesen;
  };
  EXPECT_EQ(inhalt(opfer), "alt");
  EXPECT_EQ(inhalt(datei), "ihres");
  EXPECT_TRUE(pv::dateiErsetzen(verweis("eigen", 0), "eigen", pv::Verweise::NurEigene));
  EXPECT_EQ(inhalt(opfer), "eigen");
  EXPECT_TRUE(pv::dateiErsetzen(verweis("gewaehlt", niemand->pw_uid), "gewaehlt"));
  EXPECT_EQ(inhalt(opfer), "gewaehlt");
}

// An ordinary user's own link that leads on to another user's link in a
// folder that anyone may write: the way stops at that link, which the folder
// keeps for its owner, so the write fails, and the line names that link.
TEST(Textdatei, AChainEndingAtAnotherUsersLinkInAStickyFolderIsRefused) {
  const passwd* niemand = getpwnam("nobody");
  if (geteuid() != 0 || !niemand) GTEST_SKIP() << "needs root and a user nobody to make another user's link";
  QTemporaryDir ordner;
  const QDir d(ordner.path());
  ASSERT_TRUE(d.mkdir(QStringLiteral("offen")));
  ASSERT_EQ(chmod(QFile::encodeName(d.path()).constData(), 01777), 0);
  ASSERT_EQ(chmod(QFile::encodeName(d.filePath(QStringLiteral("offen"))).constData(), 0777), 0);
  const QString opfer = d.filePath(QStringLiteral("offen/opfer.mes"));
  ASSERT_TRUE(pv::dateiErsetzen(opfer, "alt"));
  ASSERT_EQ(chmod(QFile::encodeName(opfer).constData(), 0666), 0);
  const QString fremd = d.filePath(QStringLiteral("fremd"));
  const QByteArray kette = QFile::encodeName(d.filePath(QStringLiteral("Pelvaron.ini")));
  ASSERT_EQ(symlink(QFile::encodeName(opfer).constData(), QFile::encodeName(fremd).constData()), 0);
  ASSERT_EQ(symlink(QFile::encodeName(fremd).constData(), kette.constData()), 0);
  ASSERT_EQ(lchown(kette.constData(), niemand->pw_uid, gid_t(-1)), 0);
  testing::internal::CaptureStderr();
  const auto geschrieben = pvtest::alsNiemand([&] {
    return QString::number(pv::dateiErsetzen(QFile::decodeName(kette), "neu", pv::Verweise::NurEigene));
  });
  const QString gesagt = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
  EXPECT_EQ(geschrieben, QStringLiteral("0"));
  EXPECT_TRUE(gesagt.contains(fremd + QStringLiteral(" ist ein Verweis eines anderen Benutzers"))) << gesagt.toStdString();
  QByteArray inhalt;
  EXPECT_TRUE(pv::dateiLesen(opfer, inhalt) && inhalt == "alt") << inhalt.toStdString();
  EXPECT_TRUE(QFileInfo(fremd).isSymLink());
}

// A replaced file keeps its permissions where this user owns it, with the
// user's own reading and writing added: a file the user could not read is
// saved as one the user can. One of
// another user's, planted in a folder that anyone may write, leaves them to
// no file of this user's: the new file gets a new file's. One this user may
// not write stays.
TEST(Textdatei, AReplacedFileKeepsThePermissionsOnlyOfTheUsersOwnFile) {
  const passwd* niemand = getpwnam("nobody");
  if (geteuid() != 0 || !niemand) GTEST_SKIP() << "needs root and a user nobody to own a file";
  QTemporaryDir ordner;
  ASSERT_EQ(chmod(QFile::encodeName(ordner.path()).constData(), 01777), 0);
  const mode_t maske = umask(022);
  const QString pfad = QDir(ordner.path()).filePath(QStringLiteral("pvsave.tmp"));
  const QByteArray name = QFile::encodeName(pfad);
  const auto uebernehmen = [](const QString& ziel) {
    const QString zwischen = ziel + QStringLiteral(".~1");
    QFile neu(zwischen);
    return neu.open(QIODevice::WriteOnly) && neu.write("neu") == 3 && (neu.close(), pv::dateiUebernehmen(zwischen, ziel));
  };
  const std::function<bool()> schreiber[] = {[&] { return pv::dateiErsetzen(pfad, "neu", pv::Verweise::NurEigene); },
                                             [&] { return pv::dateiErsetzen(pfad, "neu"); },
                                             [&] { return uebernehmen(pfad); }};
  const std::tuple<uid_t, mode_t, mode_t> faelle[] = {{geteuid(), 0640, 0640}, {geteuid(), 0, 0600}, {geteuid(), 0444, 0644}, {niemand->pw_uid, 0666, 0644}};
  for (const auto& [besitzer, vorher, nachher] : faelle) {
    // The program's own writer replaces no file of another user's at all.
    for (std::size_t i = besitzer == geteuid() ? 0 : 1; i < std::size(schreiber); ++i) {
      SCOPED_TRACE(testing::Message() << "writer " << i << ", mode " << std::oct << vorher);
      QFile::remove(pfad);
      const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      ASSERT_TRUE(fd >= 0 && fchmod(fd, vorher) == 0 && fchown(fd, besitzer, gid_t(-1)) == 0 && ::close(fd) == 0);
      EXPECT_TRUE(schreiber[i]());
      struct stat st {};
      ASSERT_EQ(lstat(name.constData(), &st), 0);
      EXPECT_EQ(st.st_uid, geteuid());
      EXPECT_EQ(st.st_mode & 07777, nachher);
    }
  }
  // A file this user may not write is not replaced, as an editor would not.
  const QString nurLesen = QDir(ordner.path()).filePath(QStringLiteral("nur lesen"));
  const auto ersetzt = pvtest::alsNiemand([&] {
    return QString::number(pv::dateiErsetzen(nurLesen, "alt") && QFile::setPermissions(nurLesen, QFile::ReadOwner) &&
                           (pv::dateiErsetzen(nurLesen, "neu") || uebernehmen(nurLesen)));
  });
  EXPECT_EQ(ersetzt, QStringLiteral("0"));
  QByteArray inhalt;
  EXPECT_TRUE(pv::dateiLesen(nurLesen, inhalt) && inhalt == "alt");
  umask(maske);
}

// A write through links lands where the system leads: "../x" counts from
// the folder the link really lies in, here one reached through a link.
TEST(Textdatei, AWriteThroughLinksLandsWhereTheSystemLeads) {
  QTemporaryDir ordner;
  const QDir d(ordner.path());
  ASSERT_TRUE(d.mkpath(QStringLiteral("c/d/a2")) && d.mkpath(QStringLiteral("c/d/b")) && d.mkpath(QStringLiteral("b")));
  ASSERT_EQ(symlink("c/d/a2", QFile::encodeName(d.filePath(QStringLiteral("a"))).constData()), 0);
  ASSERT_EQ(symlink("../b/x", QFile::encodeName(d.filePath(QStringLiteral("c/d/a2/l"))).constData()), 0);
  ASSERT_TRUE(pv::dateiErsetzen(d.filePath(QStringLiteral("a/l")), "neu"));
  EXPECT_TRUE(QFileInfo(d.filePath(QStringLiteral("c/d/a2/l"))).isSymLink());
  EXPECT_TRUE(QFile::exists(d.filePath(QStringLiteral("c/d/b/x"))));
  EXPECT_FALSE(QFile::exists(d.filePath(QStringLiteral("b/x"))));
}

// A new file under the first free name never replaces anything that bears
// a name, also on a file system that cannot rename without replacing, or
// that cannot make a second name for a file either; there is no last name.
int umbenennenFehler = 0, verknuepfenFehler = 0;
TEST(Textdatei, ANewFileUnderAFreeNameReplacesNothing) {
  pv::Dateisystemaufrufe aufrufe;
  aufrufe.umbenennenOhneErsetzen = [](const char* alt, const char* neu) {
    return umbenennenFehler ? (errno = umbenennenFehler, -1)
                            : ::renameat2(AT_FDCWD, alt, AT_FDCWD, neu, RENAME_NOREPLACE);
  };
  aufrufe.verknuepfen = [](const char* alt, const char* neu) {
    return verknuepfenFehler ? (errno = verknuepfenFehler, -1) : ::link(alt, neu);
  };
  const pv::Dateisystemaufrufersatz ersatz(aufrufe);
  const std::pair<int, int> faelle[] = {{0, 0}, {EINVAL, 0}, {EINVAL, EPERM}, {ENOSYS, ENOTSUP}};
  for (const auto& [umbenennen, verknuepfen] : faelle) {
    SCOPED_TRACE(testing::Message() << umbenennen << ' ' << verknuepfen);
    std::tie(umbenennenFehler, verknuepfenFehler) = std::pair(umbenennen, verknuepfen);
    QTemporaryDir ordner;
    const QDir d(ordner.path());
    const auto name = [](qint64 n) { return QStringLiteral("n%1").arg(n); };
    for (int n = 1; n <= 120; ++n) ASSERT_TRUE(pv::dateiErsetzen(d.filePath(name(n)), "alt"));
    ASSERT_TRUE(d.mkdir(name(121)));
    ASSERT_EQ(symlink("fehlt", QFile::encodeName(d.filePath(name(122))).constData()), 0);
    EXPECT_EQ(pv::dateiUnterFreiemNamen(d.path(), name, "neu"), d.filePath(name(123)));
    QByteArray inhalt, alle;
    for (int n = 1; n <= 120; ++n) alle += pv::dateiLesen(d.filePath(name(n)), inhalt) ? inhalt : "?";
    EXPECT_EQ(alle, QByteArray("alt").repeated(120));
    EXPECT_TRUE(pv::dateiLesen(d.filePath(name(123)), inhalt) && inhalt == "neu");
    EXPECT_FALSE(QFileInfo::exists(d.filePath(QStringLiteral("fehlt"))));
    EXPECT_EQ(d.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size(), 123);
  }
}

// On a filesystem that is really full, replacing and appending fail and
// leave the old file byte for byte, with contents that fit the file layer's
// 16 KiB write buffer (the disk is found full only when it is flushed) and
// with contents larger than it. The old file has room left in its last
// block, so an append gets part of the way.
TEST(Textdatei, AFullDiskFailsAndLeavesTheOldFileByteForByte) {
  struct Fall {
    const char* name;
    bool anhaengen;
    qsizetype neu;
    bool vorhanden = true;
  };
  const Fall faelle[] = {{"replace, fits the buffer", false, 3000},
                         {"replace, larger than the buffer", false, 40000},
                         {"append, fits the buffer", true, 6000},
                         {"append, larger than the buffer", true, 40000},
                         {"append to a missing file", true, 100, false}};
  QByteArray alt;
  for (int i = 0; i < 2132; ++i) alt += char('a' + i % 26);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    pvtest::KleinesDateisystem platte;
    if (!platte.bereit()) GTEST_SKIP() << platte.grund().toStdString();
    const QString pfad = platte.pfad(QStringLiteral("alt.txt"));
    if (f.vorhanden) {
      ASSERT_TRUE(pv::dateiErsetzen(pfad, alt));
    }
    platte.fuellen();
    const QByteArray neu(f.neu, 'n');
    EXPECT_FALSE(f.anhaengen ? pv::dateiAnhaengen(pfad, neu) : pv::dateiErsetzen(pfad, neu));
    QByteArray gelesen;
    EXPECT_EQ(pv::dateiLesen(pfad, gelesen), f.vorhanden);
    EXPECT_TRUE(gelesen == (f.vorhanden ? alt : QByteArray())) << "now " << gelesen.size() << " bytes";
    // Nothing else is left behind.
    QStringList erwartet{QStringLiteral(".fuellung")};
    if (f.vorhanden) erwartet << QStringLiteral("alt.txt");
    EXPECT_EQ(QDir(platte.pfad()).entryList(QDir::Files | QDir::Hidden, QDir::Name), erwartet);
  }
}

}  // namespace

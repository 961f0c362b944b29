#include "stummesdateisystem.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace pvtest {

StummesDateisystem::StummesDateisystem(const QString& ordner) : ordner_(ordner) {
  if (::geteuid() != 0) {
    grund_ = QStringLiteral("needs root to mount a FUSE file system that does not answer");
    return;
  }
  // Close-on-exec: a process the test starts must not hold the connection.
  const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    grund_ = QStringLiteral("needs /dev/fuse: ") + QString::fromLocal8Bit(std::strerror(errno));
    return;
  }
  const QByteArray optionen = "fd=" + QByteArray::number(fd) + ",rootmode=40000,user_id=0,group_id=0";
  if (::mount("pvtest", QFile::encodeName(ordner_).constData(), "fuse.pvtest", MS_NOSUID | MS_NODEV,
              optionen.constData()) != 0) {
    const int fehler = errno;
    ::close(fd);
    grund_ = QStringLiteral("needs the right to mount a FUSE file system: ") +
             QString::fromLocal8Bit(std::strerror(fehler));
    if (fehler != EPERM) ADD_FAILURE() << grund_.toStdString();
    return;
  }
  verbindung_ = fd;
}

StummesDateisystem::~StummesDateisystem() {
  if (verbindung_ < 0) return;
  // Closing the daemon's end aborts the connection: every call that waits
  // fails with ENOTCONN, and the mount can go.
  ::close(verbindung_);
  ::umount2(QFile::encodeName(ordner_).constData(), MNT_DETACH);
}

}  // namespace pvtest

#pragma once

#include <QString>

namespace pvtest {

// A file system that no longer answers, as a network folder whose server
// is gone: a FUSE file system mounted on `ordner` whose daemon never
// replies, so that every access below it (a lookup, an open, an unlink)
// waits until the process ends. Only the mount point itself and what was
// open before stay reachable. Taken away again afterwards: the connection
// is aborted (the waiting calls fail) and the mount detached, which brings
// back what lay in the folder before. Only root may mount; otherwise
// bereit() is false and the test skips with grund().
class StummesDateisystem {
 public:
  explicit StummesDateisystem(const QString& ordner);
  ~StummesDateisystem();
  StummesDateisystem(const StummesDateisystem&) = delete;
  StummesDateisystem& operator=(const StummesDateisystem&) = delete;

  bool bereit() const { return verbindung_ >= 0; }
  const QString& grund() const { return grund_; }

 private:
  QString ordner_;
  QString grund_;
  int verbindung_ = -1;  // the daemon's end of /dev/fuse
};

}  // namespace pvtest

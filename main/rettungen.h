#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace pv {

// Rescued values the start tells the user of. An end from outside (a
// signal, the session's end, the display gone) saves a recording's values
// that were not saved: as the safety file in the folder of the copy's
// saves, or as "pvsave-N.tmp" in a fallback folder (sicherheitsdateiAblegen).
// Nobody may see the line on standard error that names the file, so the
// next start tells of each such file once, in a box.

// A rescue found: the file, when it was written (its modification time),
// and the number of values its header gives; none where that cannot be read.
struct Gerettet {
  QString datei;
  QDateTime zeit;
  std::optional<int32_t> werte;
};

// Marks the safety file `datei`, just written by an end from outside, as a
// rescue: a file ".pvsave.gerettet" beside it names that very file (its
// inode and modification time). The safety file that a recording's own end
// writes later is another file, and no rescue. Nothing is said when it fails.
void alsRettungVermerken(const QString& datei);

class Rettungsmeldung {
 public:
  // `sicherungsordner`: folders whose safety file counts where it is marked
  // as a rescue; `rettungsorte`: folders whose "pvsave-N.tmp" all count;
  // `gemeldetListe`: the file that remembers the rescues told of.
  Rettungsmeldung(QStringList sicherungsordner, QStringList rettungsorte, QString gemeldetListe);

  // Every rescue there is now, the newest first.
  QList<Gerettet> alle() const;
  // Those of `alle` not told of yet.
  QList<Gerettet> neue(const QList<Gerettet>& alle) const;
  // Remembers `alle` as told of; rescues gone since are forgotten. False
  // when the list could not be written, with the system's error number in
  // `fehler` where given.
  bool gemeldet(const QList<Gerettet>& alle, int* fehler = nullptr) const;

  // The box: how many values were rescued, when and where, and whether the
  // newest file is to be opened now.
  static QString text(const QList<Gerettet>& neue);

 private:
  QStringList sicherungsordner_;
  QStringList rettungsorte_;
  QString gemeldetListe_;
};

// At the start: tells of the rescues not told of yet in the program folder,
// the folder of this copy's saves, every further copy's folder of this
// user's (eigeneKopieOrdner) and every folder of rescued values, in one box,
// and hands the newest to `oeffnen` where the user wants it opened. The
// list of those told of lies in the program folder under a name of this
// user's own (eigenerDateiname), or in the application data folder where
// the program folder takes no file; where it cannot be written, the error
// log says so, and the next start tells of them again.
void neueRettungenMelden(const std::function<void(const QString&)>& oeffnen);

// Whether `datei` holds rescued values, not a measurement the user saved:
// a rescue's name, the safety file's, or a file in a folder of rescued
// values (Programmordner::rettungsorte). Such a file is opened without a
// file name of its own: it counts as not saved until the user saves it.
bool istRettung(const QString& datei);

}  // namespace pv

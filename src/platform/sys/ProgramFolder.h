#pragma once
#include <QString>

namespace sys {
// The folder "beside the program": VQSTORE_HOME when set, else the folder of
// the executable. Connection file, logs and outputs live here.
QString programFolder();
// programFolder() joined with a file name.
QString besideProgram(const QString& fileName);
// Finds a file in the program folder without regard to the case of its name;
// returns the path of the existing file, or the path with the given name.
QString findBesideProgram(const QString& fileName);
// Where outputs the user opens or mails go (Report.pdf): the program folder
// when it can be written, else the user's own data folder of the program.
QString outputFolder();
// outputFolder() joined with a file name.
QString besideOutputs(const QString& fileName);
}

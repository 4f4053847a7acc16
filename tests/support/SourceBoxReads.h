#pragma once
// Where the program's sources read a zuTextBox as a number: value(),
// keptValue(), controls::figureIn, the report width readers, or a helper of
// the program the box is handed to (a function or a lambda that reads its
// box parameter so). Each read with whether the box is a figure box in its
// file (set numeric, listed in a width panel, or made by a maker that sets
// it so). Read from the text of the sources, comments and messages aside.
#include <QSet>
#include <QString>

#include <set>
#include <vector>

namespace vqtest {

struct BoxRead {
    QString file;   // under the root
    QString box;    // the box's name in the code (its object name)
    bool figureBox = false;
    QString code;
};

// Every read under root (a src folder); gettersSeen gets the figure-box
// getters of figureGetters() that were met.
std::vector<BoxRead> boxReads(const QString& root, std::set<QString>* gettersSeen = nullptr);

// Getters of boxes made figure boxes where the getter cannot show it, each
// with its reason (the caller checks each is still met).
const std::vector<std::pair<QString, const char*>>& figureGetters();

// The names of the boxes the program reads as numbers, figure boxes or not.
QSet<QString> boxesReadAsNumbers(const QString& root);

// The program's source folder, as the test executables are built from it.
QString sourceRoot(const char* testSourceDir);

// The text of a source with its comments dropped and its string literals emptied.
QString withoutComments(QString s);

} // namespace vqtest

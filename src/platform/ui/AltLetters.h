#pragma once
// Alt letters by construction: a push button or a menu entry whose caption
// has none is given the first letter of its caption that no other control
// of its window (or entry of its menu) answers to, word starts first. The
// caption reads the same; the letter is only underlined.
#include <QChar>
#include <QList>

class QString;

class QAction;
class QWidget;

namespace ui {

// The letter a caption answers to (upper case), or a null QChar; "&&" is a
// plain ampersand.
QChar altLetterOf(const QString& caption);

// An exit command's caption: Exit (or Exit with more words) or Close,
// whatever its letter.
bool isExitCaption(const QString& caption);

// The caption of w that may carry an Alt letter: a button's text, a label's
// with a buddy, a group box's title; empty for anything else.
QString letterCaptionOf(const QWidget* w);

// The push buttons of window that have no Alt letter get one; never a
// letter another control takes, nor X in a window with an exit command
// (Alt+X presses it there, whatever its own letter). Not a checkable button, nor one whose
// caption is data that code reads back (marked with markCaptionAsData).
void giveAltLetters(QWidget* window);
// Marks a button whose caption is data (a service, a room): it keeps its text.
void markCaptionAsData(QWidget* button);
// The visible entries of one menu (or menu bar) that have none get one.
void giveAltLetters(const QList<QAction*>& entries);

} // namespace ui

#pragma once
// Remembered filter values and grid column widths of forms, kept in the
// table tagmemo (tagname varchar(kTagMemoKeyWidth), tagtype char(1), tagval
// varchar(kTagMemoValueWidth)), shared by every user and computer.
//
// A control's key is form name "_" control name, plus "_" index for a
// control that carries an "index" property (the place of a control array).
// A grid column's key is the grid's tag, a backquote and the column index.
// Widths are in twips (a FlexGrid's ColWidth; 15 per pixel for other tables).
//
// None of these shows an error: a failing control or grid is written to the
// error log and the others go on. A value longer than tagval or a key
// longer than tagname is not stored: it would come back cut, so the row
// stored before stays as it was; the error log says so once a run for each
// such key, not at every save.
#include <QString>
#include <QStringList>

class QWidget;

namespace common {

// The longest key of a window that remembers its values has 37 characters
// (frmcancelationReport_zuCanceledAmount), the longest any window makes 43:
// room for names a third longer again.
inline constexpr int kTagMemoKeyWidth = 60;
inline constexpr int kTagMemoValueWidth = 30;

// Stores the value of every text, date, combo, check and option control.
void saveFormTags(QWidget* form);
// Puts stored values back: only controls whose name begins with prefix
// (without regard to case; blank: all); check boxes and option buttons only
// when choices is true. A stored blank (or a clear check box) is not applied.
void loadFormTags(QWidget* form, const QString& prefix = {}, bool choices = false);
// Stores / restores the column widths of the form's tagged grids.
void saveGridWidths(QWidget* form);
void loadGridWidths(QWidget* form);

// A control whose value lives only while its window is open: saveFormTags
// leaves it out.
void keepOnlyWhileOpen(QWidget* control);

// The key of a control's row (empty for a control without a name).
QString formTagKey(const QWidget* form, const QWidget* control);
// Every key saveFormTags and saveGridWidths write for the form.
QStringList rememberedKeys(QWidget* form);
// Writes "text: key" to the error log the first time this run meets that
// text for key; false (and nothing written) every later time.
bool logOnceForKey(const QString& key, const QString& text);

} // namespace common

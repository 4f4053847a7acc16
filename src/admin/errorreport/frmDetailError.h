#pragma once
// The error details window: the error text and the statements last sent to
// the database; F5 saves the error report and, when sending has been set up,
// shows what goes and sends it.
#include "platform/ui/VqForm.h"

#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
namespace ui { class FlexGrid; }

class frmDetailError : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmDetailError(QWidget* parent = nullptr);

    QString errmsg;
    QString formname;
    QPointer<QWidget> errform;

    void fillQueryGrid();
    // The report: saved as Error.xml, then sent when an address is set and
    // the user agrees; the window closes in every case.
    void upload();
    // The record the upload saves (and sends).
    QString errorRecord() const;

    QLabel* Label1 = nullptr;
    QPlainTextEdit* txtErrorText = nullptr;
    QTabWidget* SSTab1 = nullptr;
    ui::FlexGrid* fg1 = nullptr;
    QPlainTextEdit* txtedit = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void loadOnce() override;

private:
    void showCell();
};

namespace errorreport {
// Opens the error details window modally on the error text and the failing
// window (none when null).
void showErrorDetails(const QString& text, const QString& unused = {}, QWidget* form = nullptr);
// Registers common.showErrorDetails for the folders below.
void registerErrorReport();
} // namespace errorreport

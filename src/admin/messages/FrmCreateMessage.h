#pragma once
// "Create Message": edits a message template's heading (an e-mail's
// subject) and body, with placeholders such as "<<PatientName>>" copied in
// from two tag lists. It only edits the texts. F2 is OK, F8 Cancel; the
// caller reads quite and the two texts after the modal call.
#include "controls/richtext/frmRichtxt.h"
#include "platform/ui/VqForm.h"

#include <optional>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui { class FlexGrid; }

class FrmCreateMessage : public ui::VqForm {
    Q_OBJECT
public:
    explicit FrmCreateMessage(QWidget* parent = nullptr);

    QString MessageString;
    std::optional<std::vector<controls::clsRTFcaption>> colldetcap;
    QString SubjectString;
    std::optional<std::vector<controls::clsRTFcaption>> subcolldetcap;
    bool quite = false;

    QPlainTextEdit* txtmainsub = nullptr;
    ui::FlexGrid* fg2 = nullptr;
    QLineEdit* txtsubject = nullptr;
    QPushButton* cmdcopySubject = nullptr;
    QPlainTextEdit* txtMainMesssage = nullptr;
    ui::FlexGrid* Fg1 = nullptr;
    QLineEdit* TxtSubMeassage = nullptr;
    QPushButton* cmdcopy = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* Cmdcancel = nullptr;

    void fgload();
    void addGrid1_capDet(const QString& gridvalue, const QString& gridCaption);
    void cmdcopy_Click();
    void cmdcopySubject_Click();
    void CmdOk_Click();
    void Cmdcancel_Click();

    // The predefined tags: caption and placeholder.
    static const std::vector<std::pair<QString, QString>>& predefinedTags();

protected:
    void loadOnce() override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    void showPlaceholder(ui::FlexGrid* grid, QLineEdit* box);
};

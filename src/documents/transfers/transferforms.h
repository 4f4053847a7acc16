#pragma once
// The windows of store transfers: the issue and receive forms around the
// transfer control, the approval form of pending transfers, and the form of
// posted issues to another store.
#include "documents/storedocs/windownames.h"
#include "platform/ui/VqForm.h"

class QPushButton;
class QLabel;
class QWidget;

namespace ui { class FlexGrid; }
namespace storedocs { class DocFrame; }
namespace approval { class ucApprovalAuthorization; }

namespace transfers {

class ucIssueStore;

// frmissuestore (tc SI) and frmRecFromstore (tc RS).
class frmIssueStoreHost : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString tc MEMBER tc)
public:
    explicit frmIssueStoreHost(bool receive, QWidget* parent = nullptr);
    QString tc;

    void Form_Load();
    void setctrlEnable(bool val, bool editval);
    void browseMode();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    ucIssueStore* control() const { return ucIssueStore1; }
    bool isBrowsing() const;

protected:
    void showEvent(QShowEvent* e) override;
    // An open entry is not dropped without a word (Esc, the close box: the frame asks).
    bool formKeyDown(QKeyEvent* event) override;

private:
    bool m_loaded = false;
    storedocs::DocFrame* m_frame;
    ucIssueStore* ucIssueStore1;
    QWidget* fraBrowse;
    QWidget* fraEntry;
    QPushButton* CMDEdit;
};

// frmIssueStoreApproval: pending transfers of one code, the chosen one shown
// read-only beside the approval control.
class frmIssueStoreApproval : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString tc MEMBER tc)
    Q_PROPERTY(bool unloadform MEMBER unloadform)
public:
    explicit frmIssueStoreApproval(QWidget* parent = nullptr);
    QString tc;
    bool unloadform = false;

    void Form_Load();
    void loadUnApprovalgrid();
    void loadDataUnApprovalgrid();
    void loadApprovedAuthorition(const QString& number);
    void choose(int row);
    ui::FlexGrid* list() const { return fg1; }
    ucIssueStore* control() const { return ucIssueStore1; }
    approval::ucApprovalAuthorization* approvalControl() const { return ucApprovalAuthorization1; }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool m_loaded = false;
    ui::FlexGrid* fg1;
    ucIssueStore* ucIssueStore1;
    approval::ucApprovalAuthorization* ucApprovalAuthorization1;
};

// frmStoreRI: posted issues to another store.
class frmStoreRI : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString tc MEMBER tc)
    Q_PROPERTY(QString billno MEMBER billno)
public:
    explicit frmStoreRI(QWidget* parent = nullptr);
    QString tc = QStringLiteral("SI");
    QString billno;

    void Form_Load();
    void cmdAdd_Click();
    bool cmdEdit_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void saveprint_Click();
    void cmdCancelBill_Click();
    bool isEntry() const;
    ucIssueStore* control() const { return ucIssueStore1; }

protected:
    void showEvent(QShowEvent* e) override;
    // An open entry is not dropped without a word (Esc, the close box: the frame asks).
    bool formKeyDown(QKeyEvent* event) override;

private:
    void setEntry(bool on);
    bool m_loaded = false;
    storedocs::DocFrame* m_frame;
    ucIssueStore* ucIssueStore1;
    QWidget* Frame2;
    QWidget* Frame3;
    QLabel* statuslabel;
    QPushButton* cmdCancelBill;
    QPushButton* cmdsetting;
};

// The transfer windows by every name they go by (storedocs/windownames.h),
// and their registration from it.
const QList<storedocs::WindowName>& transferWindows();
void registerTransfers();

} // namespace transfers

#pragma once
// The issue register: issues to and receipts from departments, by date,
// item or department, with its column layout per transaction code.
#include "reports/registers/RegisterWindow.h"
#include "session/windownames.h"

#include <memory>

class ISSUEREG : public registers::RegisterWindow, public session::KindShown {
    Q_OBJECT
public:
    explicit ISSUEREG(QWidget* parent = nullptr);
    // DI or DR, set before the window first shows.
    void setKind(const QString& tc) { xxtc = tc; }
    QString shownKind() const override { return xxtc; }

    QLineEdit* txtfdept;
    QLineEdit* txttdept;
    QCheckBox* chkdept;
    QLineEdit* xtc;
    QRadioButton* opDate;
    QRadioButton* opitem;
    QRadioButton* optdept;
    QRadioButton* Opparitem;
    QRadioButton* Opitparty;

    void refform() override;
    void printregister(int mode) override;
    void gridload();
    void loadgridsettings();
    int getcolcap(int colno) const;
    void cmdsettings_Click();
    void cmdLoad_Click();

    // The register shown: what has been read so far while the rest arrives.
    const registers::IssueResult& lastRun() const { return m_run ? m_run->result() : m_none; }

protected:
    void load() override;
    PartRead partRead() const override;
    std::function<void(db::Connection&)> restRead() const override;
    bool pending() const override;
    void showPart() override;
    void showTotals() override;

private:
    registers::IssueView view() const;
    void fillpursalegrid();
    std::shared_ptr<registers::IssueRegisterRun> m_run;
    registers::IssueResult m_none;
    int m_shown = 0;         // rows of the run in the grid
    int m_shownUpdates = 0;   // rows of run.updatedRows drawn again
    int m_shownWidths = 0;   // column widths of the run set so far
};

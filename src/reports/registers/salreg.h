#pragma once
// The store register: the posted documents of one transaction code in one
// store, grouped by one of nine views, with its column layouts and print.
#include "reports/registers/RegisterWindow.h"
#include "session/windownames.h"

#include <memory>
#include <optional>

class QComboBox;

class salreg : public registers::RegisterWindow, public session::KindShown {
    Q_OBJECT
public:
    explicit salreg(QWidget* parent = nullptr);
    // The transaction code the register lists, set before the window first shows.
    void setKind(const QString& tc) { xxtc = tc; }
    QString shownKind() const override { return xxtc; }

    QString headfootcode;
    QLineEdit* Txtfparty;
    QLineEdit* Txttparty;
    QCheckBox* Chkparty;
    QComboBox* cmborder;
    QComboBox* cmbAmtwords;
    QComboBox* cmbSummary;
    QComboBox* Combo1;

    void refform() override;
    void printregister(int mode) override;
    void gridload();
    void pursalegridload();
    void adjustgrid();
    void readjustGrid();
    void loadgridsettings();
    void cmdsettings_Click();
    void cmdLoad_Click();
    void Command1_Click();

    // The register shown: what has been read so far while the rest arrives.
    const registers::StoreResult& lastRun() const { return m_run ? m_run->result() : m_none; }

protected:
    void load() override;
    bool formKeyDown(QKeyEvent* event) override;
    PartRead partRead() const override;
    std::function<void(db::Connection&)> restRead() const override;
    bool pending() const override;
    void showPart() override;
    void showTotals() override;

private:
    registers::StoreParams params() const;
    std::shared_ptr<registers::StoreRegisterRun> m_run;
    registers::StoreResult m_none;
    int m_shown = 0;   // rows of the run in the grid
    int m_shownUpdates = 0;   // rows of run.updatedRows drawn again
    // The group captions a print of this run left (a summary print clears them).
    std::optional<QString> m_grpcap, m_secondgrpcap;
};

#pragma once
// Extra header and footer lines of one report, kept per report code in the
// table cstheadfoot. Opened modeless by the report forms with F7.
#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace reports {

class frmheadfoot : public QDialog {
    Q_OBJECT
public:
    explicit frmheadfoot(QWidget* parent = nullptr);

    QString code;

    // Reads the row of `code` into the boxes (showEvent does it too).
    void loadRow();
    // Saves the boxes as the row of `code`; false (and a message) when refused.
    bool save();

    QTabWidget* SSTab1 = nullptr;
    std::array<QLineEdit*, 12> Txthead{};
    std::array<QLineEdit*, 12> Txtfoot{};
    QPushButton* Command1 = nullptr;   // &Ok
    QPushButton* Command2 = nullptr;   // &Cancel

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_loaded = false;
};

}  // namespace reports

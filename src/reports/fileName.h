#pragma once
// The printer-ready dialog shown before a text print goes to a dot-matrix
// printer: copies, pages, 12-inch page length, and print or save to a file.
// It prints nothing itself; its creator reads the choices after it closes.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace reports {

class fileName : public QDialog {
    Q_OBJECT
public:
    explicit fileName(QWidget* parent = nullptr);

    bool printall = true;
    qint16 stpageno = 0;
    qint16 enpageno = 0;
    bool askconfirm = false;
    bool sypg12inch = false;
    bool syconfirmpr = false;
    bool alternatefile = false;
    qint16 noOfCopies = 0;
    QString filname;

    void showPrinterLabel();

    QLabel* Label8 = nullptr;
    QPushButton* cmdSetPrinter = nullptr;
    QGroupBox* Frame1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QCheckBox* chkenablepagelen = nullptr;
    QCheckBox* chkconfirmpage = nullptr;
    QCheckBox* chkprinall = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* tpagefrom = nullptr;
    QLineEdit* tpageto = nullptr;
    QPushButton* Command4 = nullptr;   // &OK
    QPushButton* Command5 = nullptr;   // &Cancel
    QPushButton* Command2 = nullptr;   // &Save to file
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command3 = nullptr;   // &Ok of the file-name entry

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showFileEntry();
    void refillFileName();
};

}  // namespace reports

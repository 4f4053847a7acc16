#pragma once
// Asks which database to open and writes the connection file. Shown modally
// through ui::dialogs().showModal; it closes itself after a successful Save,
// and a window closed without Save writes nothing.
#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmConnectionStrSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmConnectionStrSettings(QWidget* parent = nullptr);

    // Name of the file that Save writes in the program folder.
    QString FILNM;

    // The line Save would write (without the line end), for the current
    // choices; ignores the advanced box.
    QString buildLine() const;

    // Fills the boxes from a connection file's text, so that settings that
    // failed can be corrected. A line the boxes cannot give back goes into
    // the advanced box when it is one short line; anything else leaves the
    // defaults.
    void loadLine(const QString& text);
    // Shows why the form is open again above the buttons (hidden when empty).
    void showProblem(const QString& text);

    // Kind options.
    QRadioButton* optaccess = nullptr;
    QRadioButton* optSQL = nullptr;
    QRadioButton* optOracle = nullptr;
    QRadioButton* optSQLite = nullptr;
    QRadioButton* optPgSQL = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;

    QGroupBox* frmAccess = nullptr;
    QLineEdit* txtAccessPath = nullptr;
    QPushButton* cmdAccessPath = nullptr;

    QGroupBox* frmSQL = nullptr;
    QLineEdit* txtSQLServerName = nullptr;
    QLineEdit* txtSQLDatabaseName = nullptr;
    QRadioButton* optNetBios = nullptr;
    QRadioButton* optTCP = nullptr;

    QGroupBox* frmOracle = nullptr;
    QLineEdit* txtServiceName = nullptr;
    QLineEdit* tOracleUser = nullptr;
    QPushButton* Command2 = nullptr;

    QGroupBox* frmSQLite = nullptr;
    QLineEdit* txtSQLitePath = nullptr;
    QPushButton* cmdSQLitePath = nullptr;

    QGroupBox* frmPgSQL = nullptr;
    QLineEdit* txtPgServer = nullptr;
    QLineEdit* txtPgPort = nullptr;
    QLineEdit* txtPgDatabase = nullptr;

    QGroupBox* frameadvanced = nullptr;
    QLineEdit* txtconnstr = nullptr;
    QPushButton* cmdHide = nullptr;

    QLabel* lblProblem = nullptr;
    QPushButton* CMDADVANCED = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    // Raised and active when shown, with the keys in the chosen kind's first box.
    void showEvent(QShowEvent* event) override;

private:
    void chooseKind(QRadioButton* option);
    void chooseAccessFile();
    void chooseSQLiteFile();
    void changeOracleUser();
    void save();
};

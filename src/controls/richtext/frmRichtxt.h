#pragma once
// The rich-text editor: one RTF value edited with character and paragraph
// formatting, find and replace, special characters, blank-space commands,
// the spell check against the shared spelling list, RTF files and printing.
// OK hands the edited RTF back in txtrtf ("" when the box holds no visible
// text); Exit and Esc leave txtrtf as the opener set it.
//
// Opened by name (common::showRichTextEditor): the opener sets the
// properties txtrtf, det1..det12, detcap1..detcap12, TESTCODE and
// showDetails, then the caption, which loads the form.
#include "platform/ui/VqForm.h"

#include <QPointer>
#include <optional>
#include <QStringList>
#include <array>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QToolBar;

namespace controls {

class zuTextBox;

// A further detail of the details panel.
struct clsRTFcaption {
    QString Det;      // RTF
    QString Detcap;
};

class frmRichtxt : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString txtrtf MEMBER txtrtf)
    Q_PROPERTY(QString TESTCODE MEMBER TESTCODE)
public:
    explicit frmRichtxt(QWidget* parent = nullptr);

    QString txtrtf;
    double maxwid = 10920;
    QString TESTCODE;
    bool detcapvisible = false;
    std::array<QString, 12> det;
    std::array<QString, 12> detcap;
    std::vector<clsRTFcaption> colldetcap;

    // Runs once: fills the lists, puts txtrtf into the box, makes sure the
    // spelling list exists. Setting the caption runs it too.
    void load();
    bool isLoaded() const { return m_loaded; }
    void PRINTTXT();
    static QString plainTextOf(const QString& rtfText);
    void showSelectedDetail();

    // The commands, as the toolbar and the keys reach them.
    void toolbarCommand(const QString& tag);
    void ok();
    void findNext();
    void replace();
    void insertSpecial(int index);
    void copyDetail();
    // Blank count of F2 and F4: "No. of Spaces", or 5 when not 1 to 9.
    int blankCount() const;

    QToolBar* Toolbar1 = nullptr;
    QTextEdit* RTB1 = nullptr;
    QComboBox* fontcombo = nullptr;
    QComboBox* sizecombo = nullptr;
    QLineEdit* txtfind = nullptr;
    QLineEdit* txtreplace = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdreplace = nullptr;
    QCheckBox* Check1 = nullptr;   // Match Case
    QCheckBox* Check2 = nullptr;   // Find whole word only
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdspecial = nullptr;
    QGroupBox* frmTab = nullptr;
    zuTextBox* zuspaces = nullptr;
    QGroupBox* frmAdvance = nullptr;
    QGroupBox* frmDetails = nullptr;
    QTableWidget* fg1 = nullptr;
    QTextEdit* Detailtxt = nullptr;
    QGroupBox* frmUpdate = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QAction* action(const QString& tag) const;

protected:
    bool formKeyDown(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildSpecialPanel();
    void fillDetails();
    void selectionChanged();
    void newFile();
    void openFile();
    void saveFile();
    bool saveTo(const QString& path);
    std::optional<QString> askSaveName();
    void replaceSelectionWithBlanks(bool indent);
    void copySelection(bool cut);
    void paste();

    bool m_loaded = false;
    bool m_loading = false;
    bool m_firstActivation = true;
    bool m_boldOn = false, m_italicOn = false, m_underOn = false;
};

// The small sibling: one RTF value with a font and a colour dialog.
class frmrichtbox : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString textrtf MEMBER textrtf)
public:
    explicit frmrichtbox(QWidget* parent = nullptr);
    QString textrtf;
    void load();
    void okcomm();
    void hfont();
    void hcolor();
    QTextEdit* RichTextBox1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_loaded = false;
    QColor m_lastColor = Qt::black;
};

// Registers frmRichtxt and frmrichtbox by name.
void registerRichText();

}  // namespace controls

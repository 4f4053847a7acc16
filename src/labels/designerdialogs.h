#pragma once
// The dialogs of the label designer: the sheet (newadd), the data query
// (newdata), a text element (newmini), a field element (newfield) and the
// alignment of a draft-template field (frmalign). They work on the
// designer's working copy of the layout; nothing here writes the stored
// layout.
#include "labels/layout.h"
#include "platform/ui/VqForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
namespace controls { class zuTextBox; }

namespace labels {

// The designer's working copy: the sheet rows and element rows being edited.
struct WorkingCopy {
    QList<LabelSheet> sheets;
    QList<QPair<QString, LabelElement>> elements;   // (mcode, element)

    LabelSheet* sheet(const QString& code);
    LabelElement* element(const QString& mcode, const QString& code);
    void removeElement(const QString& mcode, const QString& code);
    QList<LabelElement> elementsOf(const QString& mcode) const;
};

class newadd : public ui::VqForm {
    Q_OBJECT
public:
    explicit newadd(WorkingCopy& work, QWidget* parent = nullptr);

    QString lcode;            // editing: the sheet's code; after a save, the code saved
    QString labeldraftSett;   // passed through to the sheet

    QLabel* Label11;
    QLineEdit* lmcode;
    QLineEdit* lmname;
    controls::zuTextBox* ltopmargin;
    controls::zuTextBox* lsidemargin;
    controls::zuTextBox* lhorzpitch;
    controls::zuTextBox* lvertpitch;
    controls::zuTextBox* lwidth;
    controls::zuTextBox* lheight;
    controls::zuTextBox* lnbacross;
    controls::zuTextBox* lNbDown;
    controls::zuTextBox* zunumlabel;
    QCheckBox* chkDraft;
    QComboBox* cmbfont;
    QPushButton* savecomm;
    QPushButton* exitcomm;

    // Shows the sheet of lcode (editing).
    void upformdata();
    void editing();   // hides the code: the open layout keeps its code

protected:
    bool formKeyDown(QKeyEvent* e) override;

private:
    void save();
    WorkingCopy& m_work;
};

class newdata : public ui::VqForm {
    Q_OBJECT
public:
    explicit newdata(WorkingCopy& work, QWidget* parent = nullptr);
    QString mcode;
    QComboBox* Combo1;
    QLabel* Label2;
    QPlainTextEdit* lquery;
    QPushButton* Command1;
    QPushButton* Command2;
    // The table the query was made of (empty for a typed query).
    QString chosenTable;

protected:
    bool formKeyDown(QKeyEvent* e) override;

private:
    void exitAndWrite();
    WorkingCopy& m_work;
};

// Shared by the text and field element dialogs.
class elementDialog : public ui::VqForm {
    Q_OBJECT
public:
    QString code;
    QString mcode;
    double MAINLABWID = 5000;   // label size in twips
    double MAINLABHT = 5000;

    QLineEdit* lcaption;
    controls::zuTextBox* ltop;
    controls::zuTextBox* lleft;
    controls::zuTextBox* lwidth;
    controls::zuTextBox* lheight;
    controls::zuTextBox* tnochar;
    QLineEdit* ftext;
    QPushButton* exitcomm;
    // The geometry handed back by the save, inches.
    double outTop = 0, outLeft = 0, outWidth = 0, outHeight = 0;
    bool saved = false;

protected:
    elementDialog(WorkingCopy& work, const QString& captionLabel, const QString& blankMessage, QWidget* parent);
    bool formKeyDown(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    virtual void load() = 0;
    virtual void save() = 0;
    void fillGeometry(const LabelElement& e);
    void takeGeometry(LabelElement& e);
    WorkingCopy& m_work;

private:
    bool m_loaded = false;
};

class newmini : public elementDialog {
    Q_OBJECT
public:
    explicit newmini(WorkingCopy& work, QWidget* parent = nullptr);
    QString mtype = QStringLiteral("L");
    QString mcap;

protected:
    void load() override;
    void save() override;
};

class newfield : public elementDialog {
    Q_OBJECT
public:
    explicit newfield(WorkingCopy& work, QWidget* parent = nullptr);
    QString fcap;

protected:
    void load() override;
    void save() override;
};

class frmalign : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmalign(QWidget* parent = nullptr);
    QString cval;
    QLineEdit* Text1;
    controls::zuTextBox* zulen;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QPushButton* Command1;
    QPushButton* Command2;

    // The field expression with its caption and padded width.
    static QString transform(const QString& cval, const QString& caption, double length, int alignment);

protected:
    void showEvent(QShowEvent* e) override;
    bool formKeyDown(QKeyEvent* e) override;
};

} // namespace labels

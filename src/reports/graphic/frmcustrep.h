#pragma once
// The report styles window ("customize your report"): five named styles,
// or each option by hand under "Custom", with a small sample page; Ok
// stores the options as the one style row every graphic report reads.
#include "platform/ui/VqForm.h"

#include <QStringList>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace graphic {

class frmcustrep : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmcustrep(QWidget* parent = nullptr);

    void setstandard();
    void setdiffren();
    void settabular();
    void setprofessional();
    void setcustom();
    void changefont(const QString& name);
    void dispsetting(bool enabled);

    // Shown state of a frame line: 0 top, 1 left, 2 bottom, 3 right.
    bool frameLine(int which) const;

private:
    void applyStyle(int index);
    void syncSamples();
    void toggleFrame(int which);
    void restoreDefault();
    void save();

    QComboBox* Combo1;
    QComboBox* Combo2;
    QCheckBox* chkvline;
    QCheckBox* chkhline;
    QCheckBox* Chkhglight;
    QCheckBox* Chkdiff;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;
    QLineEdit* text1;
    QLineEdit* text2;
    QLineEdit* text3;
    QLineEdit* text4;
    QPushButton* Cmdok;
    QPushButton* Cmdcancel;
    QPushButton* Cmdrestore;
    QFrame* sample;
    std::vector<QLabel*> sampleLabels;
    std::vector<QWidget*> vLines, hLines, highlights, stripes;
    QWidget* frameLines[4] = {};   // top, left, bottom, right
    std::vector<QWidget*> optionControls;
};

}  // namespace graphic

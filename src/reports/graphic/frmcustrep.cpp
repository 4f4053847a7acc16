/*
 * Builds the style window and keeps its sample page in step with the options. The constructor
 * creates the controls and the sample, connects the signals, fills in the stored margins and
 * applies "Custom". After that, a choice in Combo1 goes through applyStyle to one of the style
 * setters, which change the check boxes, font and frame lines. The check boxes drive syncSamples,
 * while the border buttons flip the frame lines directly. The hidden state of a frame line is
 * itself the stored option, so there is no separate flag for it.
 */
#include "reports/graphic/frmcustrep.h"

#include "common/globals.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "reports/graphic/GraphicReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace graphic {

namespace {

// Makes a coloured strip at a fixed place in the sample: a dark grey line, or a light grey band
// when filled. The parent owns it.
QWidget* bar(QWidget* parent, int x, int y, int w, int h, bool filled = false)
{
    auto* f = new QFrame(parent);
    f->setGeometry(x, y, w, h);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, filled ? QColor(224, 224, 224) : QColor(120, 120, 120));
    f->setPalette(p);
    // Each new bar goes beneath its siblings, so bars made earlier stay on top: the grid lines are
    // created before the bands and are not covered by them.
    f->lower();
    // The explicit hide makes isHidden true from the start, which frameLine and toggleFrame rely
    // on.
    f->hide();
    return f;
}

}  // namespace

frmcustrep::frmcustrep(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmcustrep"));
    setWindowTitle(QStringLiteral("customize your report"));
    auto* title = new QLabel(QStringLiteral("Customize report"), this);
    QFont tf = title->font();
    tf.setBold(true);
    title->setFont(tf);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("Standard"), QStringLiteral("Diffrentiator"), QStringLiteral("Tabular"),
                      QStringLiteral("Professional"), QStringLiteral("Custom")});
    auto* styleLabel = new QLabel(QStringLiteral("Select report &style"), this);
    styleLabel->setBuddy(Combo1);

    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    // Filling the list selects its first font, but currentTextChanged is connected later, so the
    // sample is not restyled here.
    Combo2->addItems(QFontDatabase::families());
    auto* fontLabel = new QLabel(QStringLiteral("Fo&nt"), this);
    fontLabel->setBuddy(Combo2);

    chkvline = new QCheckBox(QStringLiteral("&Vertical lines"), this);
    chkvline->setObjectName(QStringLiteral("chkvline"));
    chkhline = new QCheckBox(QStringLiteral("&Horizontal lines"), this);
    chkhline->setObjectName(QStringLiteral("chkhline"));
    Chkhglight = new QCheckBox(QStringLiteral("Hi&ghlighted"), this);
    Chkhglight->setObjectName(QStringLiteral("Chkhglight"));
    Chkdiff = new QCheckBox(QStringLiteral("Diffrentiate &alternate rows"), this);
    Chkdiff->setObjectName(QStringLiteral("Chkdiff"));

    auto* borders = new QGroupBox(QStringLiteral("Use buttons to select border"), this);
    Command3 = new QPushButton(QStringLiteral("-----"), borders);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command4 = new QPushButton(QStringLiteral("|"), borders);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command5 = new QPushButton(QStringLiteral("-----"), borders);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command6 = new QPushButton(QStringLiteral("|"), borders);
    Command6->setObjectName(QStringLiteral("Command6"));
    // Each button sits on the side whose line it switches: Command3 top, Command4 left, Command6
    // right and Command5 bottom.
    auto* bgrid = new QGridLayout(borders);
    bgrid->addWidget(Command3, 0, 1);
    bgrid->addWidget(Command4, 1, 0);
    bgrid->addWidget(Command6, 1, 2);
    bgrid->addWidget(Command5, 2, 1);

    auto* setup = new QGroupBox(QStringLiteral("Page setup"), this);
    auto* sgrid = new QGridLayout(setup);
    // Addresses of the member pointers, so that the loop sets the members themselves. The order
    // left, right, top, bottom must match names and captions.
    QLineEdit** boxes[] = {&text1, &text2, &text3, &text4};
    const char* names[] = {"text1", "text2", "text3", "text4"};
    const char* captions[] = {"&Left", "&Right", "&Top", "&Bottom"};
    for (int i = 0; i < 4; ++i) {
        *boxes[i] = new QLineEdit(setup);
        (*boxes[i])->setObjectName(QString::fromLatin1(names[i]));
        auto* l = new QLabel(QString::fromLatin1(captions[i]), setup);
        l->setBuddy(*boxes[i]);
        // Two pairs to a row: i = 3 gives row 1 with the caption in column 2 and the box in column
        // 3.
        sgrid->addWidget(l, i / 2, (i % 2) * 2);
        sgrid->addWidget(*boxes[i], i / 2, (i % 2) * 2 + 1);
    }

    Cmdok = new QPushButton(QStringLiteral("&Ok"), this);
    Cmdok->setObjectName(QStringLiteral("Cmdok"));
    Cmdcancel = new QPushButton(QStringLiteral("&Cancel"), this);
    Cmdcancel->setObjectName(QStringLiteral("Cmdcancel"));
    Cmdrestore = new QPushButton(QStringLiteral("R&estore default"), this);
    Cmdrestore->setObjectName(QStringLiteral("Cmdrestore"));

    // The sample page.
    auto* preview = new QGroupBox(QStringLiteral("Preview"), this);
    sample = new QFrame(preview);
    sample->setObjectName(QStringLiteral("sample"));
    sample->setFixedSize(300, 280);
    sample->setAutoFillBackground(true);
    QPalette sp = sample->palette();
    sp.setColor(QPalette::Window, Qt::white);
    sample->setPalette(sp);
    auto* pv = new QVBoxLayout(preview);
    pv->addWidget(sample);
    // Labels are numbered by their place in sampleLabels, starting at Label1, so inserting one
    // shifts the object names of those after it.
    auto addLabel = [this](const QString& text, int x, int y, int w, Qt::Alignment a = Qt::AlignLeft) {
        auto* l = new QLabel(text, sample);
        l->setObjectName(QStringLiteral("Label%1").arg(sampleLabels.size() + 1));
        l->setGeometry(x, y, w, 16);
        l->setAlignment(a | Qt::AlignVCenter);
        sampleLabels.push_back(l);
        return l;
    };
    addLabel(QStringLiteral("Company Name"), 20, 6, 260, Qt::AlignHCenter);
    addLabel(QStringLiteral("Company Address"), 20, 22, 260, Qt::AlignHCenter);
    addLabel(QStringLiteral("Report Heading"), 20, 38, 260, Qt::AlignHCenter);
    addLabel(QStringLiteral("Page 1"), 230, 6, 60);
    addLabel(QStringLiteral("Account"), 22, 62, 60);
    addLabel(QStringLiteral("Name"), 92, 62, 110);
    addLabel(QStringLiteral("Amount"), 212, 62, 66, Qt::AlignRight);
    const char* names7[] = {"Cash", "Bank", "Stores", "Pharmacy", "Ward", "Theatre", "Kitchen"};
    // These add up to the 6750 shown in the total row; change both together.
    const int amounts[] = {1000, 1500, 750, 1250, 500, 1000, 750};
    for (int i = 0; i < 7; ++i) {
        // Rows are 22 pixels apart, so the first stands at 84 and the last at 84 + 6 * 22 = 216,
        // clear of the total at 244.
        const int y = 84 + i * 22;
        addLabel(QString(QChar('A' + i)), 22, y, 60);
        addLabel(QString::fromLatin1(names7[i]), 92, y, 110);
        addLabel(QString::number(amounts[i]), 212, y, 66, Qt::AlignRight);
    }
    addLabel(QStringLiteral("Total"), 22, 244, 60);
    addLabel(QStringLiteral("6750"), 212, 244, 66, Qt::AlignRight);
    for (int x : {18, 88, 208, 282})
        vLines.push_back(bar(sample, x, 60, 1, 200));
    // The first line closes the caption band at 80; the others follow at the row distance of 22,
    // for example 102 between the rows at 84 and 106.
    for (int y : {80, 102, 124, 146, 168, 190})
        hLines.push_back(bar(sample, 18, y, 264, 1));
    highlights.push_back(bar(sample, 18, 60, 264, 20, true));
    highlights.push_back(bar(sample, 18, 242, 264, 20, true));
    // Bands 44 pixels apart shade every second row: the one at 104 lies behind the row at 106, the
    // next at 148 behind the row at 150.
    for (int y : {104, 148, 192})
        stripes.push_back(bar(sample, 18, y, 264, 20, true));
    // The positions 0 to 3 are top, left, bottom and right. The buttons, frameLine, setcustom and
    // save all count on this order.
    frameLines[0] = bar(sample, 10, 56, 280, 1);
    frameLines[1] = bar(sample, 10, 56, 1, 214);
    frameLines[2] = bar(sample, 10, 270, 280, 1);
    frameLines[3] = bar(sample, 290, 56, 1, 214);

    auto* options = new QVBoxLayout;
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(styleLabel);
    styleRow->addWidget(Combo1, 1);
    options->addWidget(title);
    options->addLayout(styleRow);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(fontLabel);
    fontRow->addWidget(Combo2, 1);
    options->addLayout(fontRow);
    for (QCheckBox* c : {chkvline, chkhline, Chkhglight, Chkdiff})
        options->addWidget(c);
    options->addWidget(borders);
    options->addWidget(setup);
    options->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(options, 1);
    top->addWidget(preview);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Cmdrestore);
    buttons->addStretch(1);
    buttons->addWidget(Cmdok);
    buttons->addWidget(Cmdcancel);
    auto* col = new QVBoxLayout(this);
    col->addLayout(top);
    col->addLayout(buttons);

    // What dispsetting switches on and off. The margin boxes, Ok and Cancel are not in the list,
    // so margins can be typed under any style.
    optionControls = {borders, fontLabel, Combo2, chkvline, chkhline, Chkhglight, Chkdiff, Cmdrestore,
                      Command3, Command4, Command5, Command6};

    // Connected before the first applyStyle, so that check boxes set by a style setter also update
    // the sample.
    for (QCheckBox* c : {chkvline, chkhline, Chkhglight, Chkdiff})
        connect(c, &QCheckBox::toggled, this, &frmcustrep::syncSamples);
    connect(Command3, &QPushButton::clicked, this, [this] { toggleFrame(0); });
    connect(Command4, &QPushButton::clicked, this, [this] { toggleFrame(1); });
    connect(Command5, &QPushButton::clicked, this, [this] { toggleFrame(2); });
    connect(Command6, &QPushButton::clicked, this, [this] { toggleFrame(3); });
    connect(Combo2, &QComboBox::currentTextChanged, this, &frmcustrep::changefont);
    connect(Cmdrestore, &QPushButton::clicked, this, &frmcustrep::restoreDefault);
    connect(Cmdok, &QPushButton::clicked, this, &frmcustrep::save);
    connect(Cmdcancel, &QPushButton::clicked, this, &QDialog::reject);

    // Opening: the margins of the stored row, Arial, then "Custom".
    dispsetting(false);
    // Without a stored row the margin boxes stay empty.
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from testfrm"));
    if (!rs.eof()) {
        text1->setText(common::toText(rs.value(QStringLiteral("lleft"))));
        text2->setText(common::toText(rs.value(QStringLiteral("rright"))));
        text3->setText(common::toText(rs.value(QStringLiteral("ttop"))));
        text4->setText(common::toText(rs.value(QStringLiteral("bbottom"))));
    }
    // Combo1 is connected only after this, so the style is applied once, by the direct call. The
    // index must be set first because setstandard reads it to decide whether the options are
    // enabled.
    Combo1->setCurrentIndex(4);
    applyStyle(4);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &frmcustrep::applyStyle);
}

bool frmcustrep::frameLine(int which) const
{
    // isHidden reports the line's own state; isVisible would give false for every line as long as
    // the window itself is not shown.
    return !frameLines[which]->isHidden();
}

// The index follows the order of the items in Combo1; 4, and also -1 for no selection, leads to
// setcustom.
void frmcustrep::applyStyle(int index)
{
    switch (index) {
    case 0: setstandard(); break;
    case 1: setdiffren(); break;
    case 2: settabular(); break;
    case 3: setprofessional(); break;
    default: setcustom(); break;
    }
    common::safeSetFocus(Combo1);
}

void frmcustrep::dispsetting(bool enabled)
{
    for (QWidget* w : optionControls)
        w->setEnabled(enabled);
}

// Sets every bar from its check box rather than flipping it, so it can be called at any time and
// as often as wanted. The frame lines have no check box and are left alone.
void frmcustrep::syncSamples()
{
    for (QWidget* w : vLines)
        w->setVisible(chkvline->isChecked());
    for (QWidget* w : hLines)
        w->setVisible(chkhline->isChecked());
    for (QWidget* w : highlights)
        w->setVisible(Chkhglight->isChecked());
    for (QWidget* w : stripes)
        w->setVisible(Chkdiff->isChecked());
    // Keeps the texts in front of the lines and bands.
    for (QLabel* l : sampleLabels)
        l->raise();
}

void frmcustrep::toggleFrame(int which)
{
    // Shows a hidden line and hides a shown one, whether or not the window is on screen yet.
    frameLines[which]->setVisible(frameLines[which]->isHidden());
}

void frmcustrep::changefont(const QString& name)
{
    for (QLabel* l : sampleLabels) {
        // Changing a copy of the label's font keeps its size and weight; only the family is
        // replaced.
        QFont f = l->font();
        f.setFamily(name);
        l->setFont(f);
    }
}

}  // namespace graphic

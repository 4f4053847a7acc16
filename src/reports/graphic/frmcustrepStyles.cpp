// The report styles the customising window offers, its own custom style,
// the default restored and the style saved for the report.
#include "reports/graphic/frmcustrep.h"

#include "common/globals.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FigureBox.h"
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

// The base of all styles: the other setters call it first and then switch on what they add. It
// clears the frame, the font and the check boxes but leaves the margins as they are.
void frmcustrep::setstandard()
{
    // The options can be changed by hand only while Combo1 stands on "Custom", the item at index
    // 4.
    dispsetting(Combo1->currentIndex() == 4);
    for (QWidget* w : frameLines)
        w->hide();
    changefont(QStringLiteral("arial"));
    for (int i = 0; i < Combo2->count(); ++i)
        if (Combo2->itemText(i).trimmed().toUpper() == QLatin1String("ARIAL")) {
            // The sample already has the font, so the combo box is moved without sending it
            // through changefont again.
            const QSignalBlocker quiet(Combo2);
            Combo2->setCurrentIndex(i);
            break;
        }
    for (QCheckBox* c : {chkvline, chkhline, Chkhglight, Chkdiff})
        c->setChecked(false);
    // Needed for the case where no check box changed: setChecked then sends no toggled signal.
    syncSamples();
}

void frmcustrep::setdiffren()
{
    setstandard();
    // setstandard has just cleared the box, so this is a real change and its toggled signal
    // redraws the stripes.
    Chkdiff->setChecked(true);
}

void frmcustrep::settabular()
{
    setstandard();
    chkvline->setChecked(true);
    chkhline->setChecked(true);
}

void frmcustrep::setprofessional()
{
    setstandard();
    chkvline->setChecked(true);
    chkhline->setChecked(true);
    Chkhglight->setChecked(true);
    // Must come after setstandard, which hides the frame.
    for (QWidget* w : frameLines)
        w->show();
}

// Starts from the standard look and lays the stored row over it, margins included, so margins
// typed but not saved are replaced when a row exists.
void frmcustrep::setcustom()
{
    dispsetting(true);
    setstandard();
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from testfrm"));
    // With no stored row the standard look stays, with the margin boxes untouched.
    if (rs.eof())
        return;
    // The same test as in loadStyle: a capital Y and nothing else is true.
    auto yes = [&rs](const char* c) {
        return common::toText(rs.value(QString::fromLatin1(c)), QString()) == QLatin1String("Y");
    };
    text1->setText(common::toText(rs.value(QStringLiteral("lleft"))));
    text2->setText(common::toText(rs.value(QStringLiteral("rright"))));
    text3->setText(common::toText(rs.value(QStringLiteral("ttop"))));
    text4->setText(common::toText(rs.value(QStringLiteral("bbottom"))));
    chkhline->setChecked(yes("hchk"));
    chkvline->setChecked(yes("vchk"));
    Chkhglight->setChecked(yes("hghlight"));
    Chkdiff->setChecked(yes("diffl"));
    // The frame lines have no check boxes, so the stored values go straight to their visibility.
    frameLines[1]->setVisible(yes("lbline"));
    frameLines[3]->setVisible(yes("rbline"));
    frameLines[0]->setVisible(yes("tbline"));
    frameLines[2]->setVisible(yes("bbline"));
    const QString font = common::toText(rs.value(QStringLiteral("ffont")), QString());
    changefont(font);
    // The stored name must match a list entry exactly, case included; otherwise findText gives -1
    // and the selection is not moved.
    const int i = Combo2->findText(font, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) {
        const QSignalBlocker quiet(Combo2);
        Combo2->setCurrentIndex(i);
    }
    syncSamples();
}

// Changes the window only; the stored row stays until Ok. Combo1 is not moved, so the options
// remain open to editing.
void frmcustrep::restoreDefault()
{
    if (ui::dialogs().msgBox(QStringLiteral("Are you sure you want to restore default settings"), ui::MsgButtons::YesNo,
                             ui::MsgIcon::Question)
        != ui::MsgResult::Yes)
        return;
    setstandard();
    for (QLineEdit* b : {text1, text2, text3, text4})
        b->setText(QStringLiteral("0"));
}

// Checks all margins before touching the database, then replaces the style row and closes the
// window. A failure at either stage leaves the window open with its entries.
void frmcustrep::save()
{
    QVariant margins[4];
    QLineEdit* boxes[] = {text1, text2, text3, text4};
    for (int i = 0; i < 4; ++i) {
        const QString t = boxes[i]->text().trimmed();
        // An empty box leaves its margin as an invalid QVariant, not as 0.
        if (t.isEmpty())
            continue;
        const auto v = ui::typedFigure(t);
        if (!v) {
            ui::dialogs().msgBox(QStringLiteral("The margins must be numbers."), ui::MsgButtons::OK,
                                 ui::MsgIcon::Exclamation);
            common::safeSetFocus(boxes[i]);
            boxes[i]->selectAll();
            return;
        }
        margins[i] = *v;
    }
    auto yn = [](bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); };
    // The order must follow the column list of the insert. The frame lines therefore go 1, 0, 3,
    // 2, for left, top, right and bottom.
    const QVariantList values = {yn(chkvline->isChecked()),  yn(chkhline->isChecked()),
                                 yn(Chkdiff->isChecked()),   yn(Chkhglight->isChecked()),
                                 Combo2->currentText(),      Combo1->currentText(),
                                 margins[0], margins[1], margins[2], margins[3],
                                 yn(frameLine(1)), yn(frameLine(0)), yn(frameLine(3)), yn(frameLine(2))};
    // Kept outside the block so that the message box opens only after the transaction object is
    // gone, not while it waits for the user.
    QString failure;
    {
        // The old style goes only together with the new one coming in.
        db::Connection& c = *gDbConnection;
        db::Transaction tx(c);
        try {
            c.execute(QStringLiteral("delete from testfrm"));
            c.execute(QStringLiteral("insert into testfrm (vchk, hchk, diffl, hghlight, ffont, repstyl, lleft, rright, "
                                     "ttop, bbottom, lbline, tbline, rbline, bbline) "
                                     "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                      values);
            tx.commit();
        } catch (const vb::Error& e) {
            failure = e.description();
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        }
    }
    if (!failure.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("The report style was not saved. ") + failure, ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        return;
    }
    accept();
}

}  // namespace graphic

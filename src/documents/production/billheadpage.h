#pragma once
// The bill heads of a production form's second page, shared by the
// production window (issues to and receipts from factory) and the forms set
// up by transaction code (department and job-work kinds): the rows built
// from billhduse and billhdma for the code, the formula of an amount head,
// the discount, rounding and net amounts, and the head rows the save takes.
// What differs between the windows (box names, widths, number boxes, the
// rounding of a percentage, the text of a number) is the look passed in.
#include "billing/billdoc.h"
#include "billing/billrecords.h"

#include <QList>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace ui { class VqForm; }

namespace production {

struct HeadLook {
    // Boxes named by their place on the page (lbbhead1_1, Txbhead1_1,
    // zubhead1_1, ...), else by the head's code (Txbhead1_DISC, zubhead1_DISC,
    // zubheadp_DISC for the percentage).
    bool numberedNames = false;
    int textWidth = 3000;           // twips of a text head's box
    bool numberBoxes = false;       // amount boxes take numbers only
    // A percentage head that does not round to whole units keeps the
    // currency's hundredths (else the figure as worked out).
    bool centsRound = false;
    bool chainTabs = false;         // Tab walks the boxes in the page's order
    // The text an amount box shows for a number.
    QString (*text)(double) = nullptr;
    // Text heads' boxes give their text as a number to the save too.
    bool textHeadAmounts = false;
};

struct HeadHooks {
    std::function<void(QLineEdit*)> amountGotFocus;
    std::function<void(QLineEdit*)> amountLostFocus;
    // Runs a check routine of the form by name (a text head's when and valid).
    std::function<bool(const QString&)> routine;
};

class BillHeadPage {
public:
    explicit BillHeadPage(HeadLook look) : m_look(look) {}

    billing::BillHeads heads;

    // The heads of tc on page (what an earlier call built goes first).
    void build(ui::VqForm& form, QWidget* page, const QString& tc, const HeadHooks& hooks);

    // An amount box's number; the percentage box's number.
    static double amount(const billing::billhd& h);
    static double percent(const billing::billhd& h);
    // A formula over XAMT (xamt) and the heads' amounts, as text.
    QString evalformula(const QString& formula, double xamt) const;
    // The head's formula worked out, its percentage applied.
    double workedOut(const billing::billhd& h, double xamt) const;
    // Puts the worked-out figure of a head with a formula into its box;
    // false for a head without one.
    bool workOut(billing::billhd& h, double xamt);
    void workOutAll(double xamt);
    // The gross less the discount head into tamt.
    void showDiscount(double gross, double xamt, QLineEdit* tamt);
    // The net (heads added on the debit side, taken on the credit side, the
    // RO head rounding it to whole units) into tnet, the heads worked out.
    double showNet(double gross, double xamt, QLineEdit* tamt, QLineEdit* tnet);

    // The stored head rows of a document into the boxes of its heads.
    void show(const QList<billing::BillHeadRow>& stored);
    // The head rows as the save takes them.
    QList<billing::BillHeadRow> rows() const;
    // Every box back to nothing (percentages to 0).
    void clear();
    // Where the page starts: the first head's percentage or value box.
    QWidget* firstBox() const;

private:
    HeadLook m_look;
    QList<QWidget*> m_made;
};

} // namespace production

/*
 * Asks how a text print is to go out and closes with the answer left in public members for the
 * creator to read. The constructor builds the widgets, sets their starting values and only then
 * wires the buttons. OK accepts at once with alternatefile set; the file route swaps the main
 * buttons for a name entry through showFileEntry(), whose own Ok stores filname before accepting.
 * refillFileName() puts a default name into a blank entry, both when focus leaves it and when that
 * Ok is clicked.
 */
#include "reports/fileName.h"

#include "controls/zuTextBox.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/Named.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

namespace {
using ui::named;
}  // namespace

fileName::fileName(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fileName"));
    setWindowTitle(QStringLiteral("Make sure Printer is Ready"));
    auto* top = new QVBoxLayout(this);

    auto* Label4 = named(new QLabel(QStringLiteral("Draft Printing"), this), "Label4");
    auto* Label5 = named(new QLabel(QStringLiteral("What This : This option will make printing speed faster on Dot Matrix "
                                                   "printer . This option is compatible with Dot matrix printer only."),
                                    this),
                         "Label5");
    Label5->setWordWrap(true);
    top->addWidget(Label4);
    top->addWidget(Label5);

    auto* printerRow = new QHBoxLayout;
    Label8 = named(new QLabel(QStringLiteral("Current Printer:"), this), "Label8");
    // Alt+S is "Save to file"'s.
    cmdSetPrinter = named(new QPushButton(QStringLiteral("Set &Printer"), this), "cmdSetPrinter");
    printerRow->addWidget(Label8, 1);
    printerRow->addWidget(cmdSetPrinter);
    top->addLayout(printerRow);

    Frame1 = named(new QGroupBox(QStringLiteral("Printing Options"), this), "Frame1");
    auto* options = new QGridLayout(Frame1);
    Combo1 = named(new QComboBox(Frame1), "Combo1");
    for (int i = 1; i <= 9; ++i)
        Combo1->addItem(QString::number(i));
    // The list offers 1 to 9; being editable, it also takes a larger count typed by hand.
    Combo1->setEditable(true);
    options->addWidget(named(new QLabel(QStringLiteral("No. of Copies"), Frame1), "Label7"), 0, 0);
    options->addWidget(Combo1, 0, 1);
    chkenablepagelen = named(new QCheckBox(QStringLiteral("Enable PageLength to 12 inches"), Frame1), "chkenablepagelen");
    chkconfirmpage = named(new QCheckBox(QStringLiteral("Confirm after Each Page"), Frame1), "chkconfirmpage");
    chkprinall = named(new QCheckBox(QStringLiteral("Print All Pages"), Frame1), "chkprinall");
    options->addWidget(chkenablepagelen, 1, 0, 1, 2);
    options->addWidget(chkconfirmpage, 2, 0, 1, 2);
    options->addWidget(chkprinall, 3, 0, 1, 2);
    Frame2 = named(new QGroupBox(QStringLiteral("Pages"), Frame1), "Frame2");
    auto* pages = new QHBoxLayout(Frame2);
    // Page numbers are whole figures: a refused text prints no other pages.
    for (QLineEdit** page : {&tpagefrom, &tpageto}) {
        // The local keeps the zuTextBox type, because setNumeric() is not reachable through the
        // class's QLineEdit pointers. Both members are null until this loop fills them, so naming
        // and layout have to follow it.
        auto* b = new controls::zuTextBox(Frame2);
        b->setNumeric(true, 0, false);
        *page = b;
    }
    named(tpagefrom, "tpagefrom");
    named(tpageto, "tpageto");
    pages->addWidget(new QLabel(QStringLiteral("from"), Frame2));
    pages->addWidget(tpagefrom);
    pages->addWidget(new QLabel(QStringLiteral("to"), Frame2));
    pages->addWidget(tpageto);
    options->addWidget(Frame2, 4, 0, 1, 2);
    top->addWidget(Frame1);

    top->addWidget(named(new QLabel(QStringLiteral("START PRINTING  ?"), this), "Label6"));
    auto* buttons = new QHBoxLayout;
    Command4 = named(new QPushButton(QStringLiteral("&OK"), this), "Command4");
    Command5 = named(new QPushButton(QStringLiteral("&Cancel"), this), "Command5");
    Command2 = named(new QPushButton(QStringLiteral("&Save to file"), this), "Command2");
    buttons->addWidget(Command4);
    buttons->addWidget(Command5);
    buttons->addWidget(Command2);
    top->addLayout(buttons);

    auto* entry = new QHBoxLayout;
    Label1 = named(new QLabel(QStringLiteral("Enter Filename :"), this), "Label1");
    Text1 = named(new QLineEdit(this), "Text1");
    Command3 = named(new QPushButton(QStringLiteral("&Ok"), this), "Command3");
    entry->addWidget(Label1);
    entry->addWidget(Text1, 1);
    entry->addWidget(Command3);
    top->addLayout(entry);
    // The name entry stays hidden until showFileEntry(), and the page range until Print All Pages
    // is unticked.
    Label1->hide();
    Text1->hide();
    Command3->hide();
    Frame2->hide();
    Text1->installEventFilter(this);

    // Loading.
    // Wide enough for its whole caption beside the window manager's buttons.
    setMinimumWidth(std::max(minimumSizeHint().width(), fontMetrics().horizontalAdvance(windowTitle()) * 3 / 2 + 160));
    Combo1->setCurrentText(QStringLiteral("1"));
    // Set before the toggled handler is connected, so the starting tick runs no handler.
    chkprinall->setChecked(true);
    sypg12inch = svc::isYes(svc::tuningValue(QStringLiteral("sypg12inch"), QStringLiteral("N")));
    chkenablepagelen->setChecked(sypg12inch);
    showPrinterLabel();

    connect(Command4, &QPushButton::clicked, this, [this] {
        alternatefile = true;
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { showFileEntry(); });
    connect(Command5, &QPushButton::clicked, this, [this] {
        showFileEntry();
        Text1->setText(QStringLiteral("report.txt"));
    });
    // Enter in the entry gets here through click(), which moves no focus and so raises no
    // FocusOut. The refill is therefore called directly instead of being left to eventFilter().
    connect(Command3, &QPushButton::clicked, this, [this] {
        refillFileName();   // pressing the button takes the focus from the entry
        filname = Text1->text().isEmpty() ? QStringLiteral("lpt1") : Text1->text();
        accept();
    });
    connect(chkprinall, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            Frame2->show();
    });
    connect(cmdSetPrinter, &QPushButton::clicked, this, [this] {
        // Starts the print dialog on the printer already chosen, or on QPrinter's own default when
        // none is. Declining the dialog leaves the current name as it was.
        QPrinter printer;
        if (!currentPrinterName().isEmpty())
            printer.setPrinterName(currentPrinterName());
        if (ui::dialogs().printDialog(&printer))
            setCurrentPrinterName(printer.printerName());
        showPrinterLabel();
    });
}

void fileName::showPrinterLabel()
{
    Label8->setText(QStringLiteral("Current Printer :") + currentPrinterName());
}

// Turns the dialog into a file-name prompt without closing it. The first three buttons go, so
// Command3 is the one that accepts from here on.
void fileName::showFileEntry()
{
    Command5->hide();
    Command4->hide();
    Command2->hide();
    Label1->show();
    Text1->show();
    Command3->show();
    // Comes after show(), since a hidden widget cannot hold the focus, and keyPressEvent() looks
    // for the focus in Text1 to treat Enter as Ok.
    Text1->setFocus();
}

// A name of blanks alone counts as empty and is replaced; any other text stays exactly as typed,
// outer blanks included.
void fileName::refillFileName()
{
    if (Text1->text().trimmed().isEmpty())
        Text1->setText(QStringLiteral("report.txt"));
}

// Only watches Text1. The event still goes on to the base class, because returning true here would
// keep the line edit from handling its own loss of focus.
bool fileName::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::FocusOut)
        refillFileName();
    return QDialog::eventFilter(watched, event);
}

void fileName::keyPressEvent(QKeyEvent* event)
{
    // Enter in the file-name box takes the name, as its Ok does.
    if (ui::isEnterKey(event) && Text1->isVisible() && focusWidget() == Text1) {
        Command3->click();
        return;
    }
    if (ui::isEnterKey(event)) {
        // Enter presses the focused button or else moves to the next field. It must not reach
        // QDialog, which would click a default button: Enter in Combo1 would then close the dialog
        // instead of moving on.
        if (!ui::clickFocusedButton(this))
            focusNextChild();
        return;
    }
    // Other keys keep their QDialog meaning, such as Escape rejecting.
    QDialog::keyPressEvent(event);
}

}  // namespace reports

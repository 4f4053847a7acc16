/*
 * Builds a modeless window of four stacked labels and lets a long-running caller paint it by hand,
 * since the event loop gets no turn while that work holds the thread.
 */
#include "controls/msgform.h"

#include "platform/ui/Registry.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace common {

msgform::msgform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("msgform"));
    setWindowTitle(QStringLiteral("Working...."));
    setModal(false);
    auto* lay = new QVBoxLayout(this);
    auto make = [&](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(360);
        lay->addWidget(l);
        return l;
    };
    Label1 = make("Label1");
    Label2 = make("Label2");
    Label3 = make("Label3");
    lblftrcap = make("lblftrcap");
}

// Overwrites Label1, so a caller with its own text there has to write it after the first show or
// call this beforehand.
void msgform::load()
{
    m_loaded = true;
    Label1->setText(QStringLiteral("Importing Table ") + tName.toUpper() + QStringLiteral("..."));
    lblftrcap->hide();
    if (!ftrcaption.trimmed().isEmpty()) {
        lblftrcap->setText(ftrcaption);
        lblftrcap->show();
    }
}

void msgform::showEvent(QShowEvent* e)
{
    if (!m_loaded)
        load();
    QDialog::showEvent(e);
}

void msgform::refresh()
{
    repaint();
    // User input stays queued, so a click cannot start other work in the middle of the caller's.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void registerMsgForm()
{
    ui::formRegistry().add(QStringLiteral("msgform"), [](QWidget* parent) { return new msgform(parent); });
}

} // namespace common

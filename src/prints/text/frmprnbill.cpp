/*
 * Builds a "~"-separated list of the layouts a document type has, and lets the user pick one in a
 * modal window of up to three buttons. chooseMainLayout calls layoutFormats first and opens the
 * window through chooseFormat only for two or more layouts. The pressed button leaves its code in
 * billformat, which chooseFormat returns; an empty code means that no button was pressed, and
 * chooseMainLayout turns it into nullopt.
 */
#include "prints/text/frmprnbill.h"

#include "common/text.h"
#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <cmath>

namespace textprint {

frmprnbill::frmprnbill(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmprnbill"));
    setWindowTitle(QStringLiteral("Printing Bill......"));
    auto* lay = new QHBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        b->hide();
        // The tag is read at the click, so the connection can be made here before loadFormats has
        // given the button its code.
        connect(b, &QPushButton::clicked, this, [this, b] {
            billformat = b->property("tag").toString();
            accept();
        });
        lay->addWidget(b);
        m_buttons[i] = b;
    }
}

void frmprnbill::loadFormats()
{
    m_loaded = true;
    const int count = int(std::nearbyint(common::toDouble(common::getToken(2, formatstring, QStringLiteral("~")))));
    if (count == 0) {
        billformat.clear();
        return;
    }
    for (int i = 0; i < 3; ++i) {
        // Button i takes tokens 3 + 2i and 4 + 2i, so the third reads 7 and 8. Buttons past the
        // count stay hidden, and a count above three still fills only three.
        if (count < i + 1)
            break;
        m_buttons[i]->setProperty("tag", common::getToken(3 + 2 * i, formatstring, QStringLiteral("~")));
        m_buttons[i]->setText(common::getToken(4 + 2 * i, formatstring, QStringLiteral("~")));
        m_buttons[i]->show();
    }
}

void frmprnbill::showEvent(QShowEvent* e)
{
    // chooseFormat has already loaded the list when the window shows, and m_loaded stops a second
    // load.
    if (!m_loaded)
        loadFormats();
    QDialog::showEvent(e);
}

QString chooseFormat(const QString& formatList, const QString& caption)
{
    frmprnbill w;
    w.formatstring = formatList;
    w.loadFormats();
    w.setWindowTitle(caption);
    ui::dialogs().showModal(&w);
    return w.billformat;
}

QString layoutFormats(DocKind kind, const QString& tc)
{
    const QString t = tc.trimmed().toUpper();
    if (t == QLatin1String("CS") || (kind == DocKind::PurchaseBill && t == QLatin1String("PR")))
        return QString();
    const QStringList codes = {kind == DocKind::Order ? QStringLiteral("O") : QStringLiteral("01"), QStringLiteral("02")};
    QStringList pairs;
    for (const QString& code : codes) {
        const QVariant present = gDbConnection->scalar(QStringLiteral("select count(*) from storepageset where code = ?"),
                                                       {code});
        if (common::toDouble(present) < 1)
            continue;
        // A caption holding the list's separator would break the list.
        QString caption = common::toText(gDbConnection->scalar(
                                             QStringLiteral("select INVOICEAS from storepageset where code = ?"), {code}))
                              .trimmed()
                              .replace(QLatin1Char('~'), QLatin1Char('-'));
        pairs << code << (caption.isEmpty() ? QStringLiteral("Layout ") + code : code + QStringLiteral(": ") + caption);
    }
    if (pairs.isEmpty())
        return QString();
    // pairs alternates code and caption, so four entries mean a count of 2.
    return QStringLiteral("Print Layouts~%1~").arg(pairs.size() / 2) + pairs.join(QLatin1Char('~'));
}

std::optional<bool> chooseMainLayout(DocKind kind, const QString& tc)
{
    const QString list = layoutFormats(kind, tc);
    const int count = list.isEmpty() ? 0 : common::getToken(2, list, QStringLiteral("~")).toInt();
    // A lone "02" gives false and a lone main layout true; an empty list also gives true, so the
    // print goes ahead.
    if (count < 2)
        // One layout (or none: the print says which settings are missing).
        return count == 1 ? common::getToken(3, list, QStringLiteral("~")) != QLatin1String("02") : true;
    const QString code = chooseFormat(list, QStringLiteral("Printing Bill"));
    if (code.isEmpty())
        return std::nullopt;
    return code != QLatin1String("02");
}

void registerFormatChooser()
{
    ui::callbackRegistry().add(QStringLiteral("frmprnbill.choose"), [](const QVariantList& args) -> QVariant {
        return chooseFormat(args.value(0).toString(), args.value(1).toString());
    });
}

}  // namespace textprint

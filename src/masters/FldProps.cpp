/*
 * Fills the collections that describe a form's fields and columns, and keeps the description
 * beside a coded field up to date. The add functions append one entry at a time, and
 * addFieldSpec() works out each field's line from the entry before it, so the order of the calls
 * decides the layout. refreshDecrip() looks up the name for the current code and fits the label to
 * it.
 */
#include "masters/FldProps.h"

#include "common/globals.h"
#include "common/utility.h"
#include "common/dataaccess.h"
#include "common/text.h"
#include "platform/db/Recordset.h"

#include <QLabel>

namespace masters {

void txprops::refreshDecrip()
{
    QString desc;
    // A blank code skips the query and, like a code that is not found, empties the label.
    if (!currval.trimmed().isEmpty()) {
        db::Recordset rs;
        // Must come before the query, because the table name goes into the SQL text, where
        // escaping as done for the code would not help.
        common::checkIdentifier(mtable);
        common::openRecordset(rs, QStringLiteral("select name from ") + mtable + QStringLiteral(" where code = '") +
                                      common::sqlEscape(currval) + QStringLiteral("'"),
                              db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        if (!rs.eof())
            desc = common::toText(rs.value(QStringLiteral("name")), QString()).trimmed();
        rs.close();
    }
    if (auto* label = qobject_cast<QLabel*>(descrpcont.data())) {
        QFont f = label->font();
        f.setBold(false);
        label->setFont(f);
        label->setText(desc);
        // The label keeps its place in twips in a property, and the pixels are worked out from it
        // at 15 to one: left 1500 becomes 100. Since pixels are never converted back, rounding
        // does not add up over repeated calls. A height below 15 twips would give 0, hence the
        // minimum of 1.
        QRect r = label->property("twips").toRect();
        r.setWidth(captionWidth(desc));
        label->setProperty("twips", r);
        label->setGeometry(r.left() / 15, r.top() / 15, r.width() / 15, qMax(1, r.height() / 15));
    }
}

} // namespace masters

namespace common {

void addFieldSpec(masters::FldCollection& coll, const QString& caption, const QString& fldName, bool key,
                  bool visible, const QString& mtable, const QString& cvalid, int topp, int lft, const QString& tip,
                  int helpid, const QString& cvalidate, const QString& cwhen, bool sameLine, bool iscombo,
                  const QString& comboqry, const QString& fontName, bool iseditable, const QString& dblclickfunction,
                  bool isCheckBox, bool isRTF, int customWidth, bool isColorBox, int specifiedheight, int iFontSize)
{
    masters::FldProps f;
    f.caption = caption;
    f.FLDNAME = fldName;
    f.key = key;
    f.visible = visible;
    f.mtable = mtable;
    f.cvalid = cvalid;
    f.topp = topp;
    f.lft = lft;
    f.tip = tip;
    f.helpid = helpid;
    f.cvalidate = cvalidate;
    f.cwhen = cwhen;
    f.iscombo = iscombo;
    f.comboqry = comboqry;
    f.FONTNAME = fontName;
    f.iseditable = iseditable;
    f.dblclickfunction = dblclickfunction;
    f.isCheckBox = isCheckBox;
    f.isRTF = isRTF;
    f.CustomWidth = customWidth;
    f.isColorBox = isColorBox;
    f.specifiedheight = specifiedheight;
    f.iFontSize = iFontSize;

    // Keys are the running numbers "0", "1", "2", and the previous field is found by count minus
    // one. This holds only as long as fields are appended and none is removed.
    const qsizetype n = coll.count();
    const QString key0 = QString::number(n);
    if (n == 0) {
        f.lasttop = 1;
    } else {
        const masters::FldProps& prev = coll.item(QString::number(n - 1));
        // lasttop counts lines: a first field, a second, a third on the same line and a fourth get
        // 1, 2, 2 and 3. A field on the same line also has the topp it was given replaced, here by
        // 2; the first field ignores sameLine.
        if (sameLine) {
            f.topp = prev.lasttop;
            f.lasttop = prev.lasttop;
        } else {
            f.lasttop = prev.lasttop + 1;
        }
    }
    coll.add(std::move(f), key0);
}

void addColumnCaption(masters::RsCollection& coll, const QString& column, const QString& caption)
{
    masters::rsSpec s;
    s.rscol = column;
    s.rscap = caption.isEmpty() ? column : caption;
    coll.add(std::move(s), QString::number(coll.count()));
}

void addTextFieldProps(masters::TxCollection& coll, const db::Recordset& rs, const QString& caption,
                       const QString& column)
{
    // Size and type come from the recordset, so it must already be open and contain the column.
    const db::FieldInfo& fi = rs.fieldInfo(column);
    masters::txprops t;
    t.caption = caption;
    t.csource = column;
    t.lenc = fi.definedSize;
    t.datatype = int(fi.type);
    coll.add(std::move(t));
}

} // namespace common

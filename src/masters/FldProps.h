#pragma once
// Field descriptors of the generic master form. A master is a list of these,
// built by its launcher; the form (dbformgrid) builds its screen from them.
//  - FldProps: one field as the launcher describes it (common::addFieldSpec).
//  - txprops:  one field of the running form (also a plain column descriptor,
//              common::addTextFieldProps).
//  - gridcols: one column of the optional detail grid.
//  - rsSpec:   one column of the list query (common::addColumnCaption).
// Collections are keyed "0", "1", ... in the order of addition.
#include "platform/vb/Collection.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace db { class Recordset; }

namespace masters {

struct FldProps {
    int CustomWidth = 0;          // twips; drop-down width when above 0
    bool isColorBox = false;
    int specifiedheight = 0;      // twips; caption label height (wraps) when above 0
    int iFontSize = 0;            // used when above 8
    bool isRTF = false;
    QString dblclickfunction;     // used by the multi-record update form only
    bool iseditable = false;      // used by the multi-record update form only
    QString comboqry;             // first column fills the drop-down
    bool isCheckBox = false;
    bool iscombo = false;
    int lasttop = 0;              // row of the field, kept by addFieldSpec
    QString cvalidate;            // validate callback; "name{parameter" allowed
    QString cwhen;                // callback on getting the focus
    int topp = 0;                 // explicit row (1 = first); 0 = next row
    int lft = 0;                  // twips; left of the caption of an explicit field
    QString tip;
    int helpid = 0;
    QString cvalid;               // callback on losing the focus
    QString mtable;               // master table whose name describes the code
    bool visible = false;
    bool key = false;             // part of the record key: disabled on Edit
    QString FLDNAME;              // the table column
    QString caption;
    QString FONTNAME;
};

class txprops {
public:
    int CustomWidth = 0;
    bool isColorBox = false;
    int specifiedheight = 0;
    int iFontSize = 0;
    bool isRTF = false;
    bool isCheckBox = false;
    QString comboqry;
    bool iscombo = false;
    QString cvalidate;
    QString cwhen;
    QString tip;
    int helpid = 0;
    int topp = 0;
    int lft = 0;
    QString cvalid;
    QString currval;              // code shown when the record was last displayed
    QString mtable;
    QPointer<QWidget> descrpcont; // description label of a field with mtable
    bool key = false;
    QPointer<QWidget> cont;       // the field's input control
    QString caption;
    QString FONTNAME;
    int Sno = 0;                  // index among the controls of its kind, from 1
    int datatype = 0;             // ADO type code of the column
    QString csource;              // the column
    int lenc = 0;                 // defined size; 0 for long text in the master form

    // Looks currval up in mtable (code -> name) and shows the name in descrpcont.
    // A database error passes to the caller.
    void refreshDecrip();
};

struct gridcols {
    QString colCaption;
    int colSize = 0;
    QString colValid;
    QString colValidate;
    int typ = 0;
    QString comboquery;
    bool colenable = false;
    void setGrid(const QString& xcap, int xsize, bool xenable)
    {
        colCaption = xcap;
        colSize = xsize;
        colenable = xenable;
    }
};

struct rsSpec {
    QString rscol;
    QString rscap;
};

using FldCollection = vb::CollectionOf<FldProps>;
using TxCollection = vb::CollectionOf<txprops>;
using GridCollection = vb::CollectionOf<gridcols>;
using RsCollection = vb::CollectionOf<rsSpec>;

// The twips-per-character width rule of labels (125 twips a character).
inline int captionWidth(const QString& text) { return 125 * int(text.size()); }

} // namespace masters

namespace common {

// Appends one field descriptor under the next key ("0", "1", ...), keeping
// lasttop: a sameLine field takes the row of the field before it.
void addFieldSpec(masters::FldCollection& coll, const QString& caption, const QString& fldName, bool key,
                  bool visible, const QString& mtable = {}, const QString& cvalid = {}, int topp = 0, int lft = 0,
                  const QString& tip = {}, int helpid = 0, const QString& cvalidate = {}, const QString& cwhen = {},
                  bool sameLine = false, bool iscombo = false, const QString& comboqry = {},
                  const QString& fontName = QStringLiteral("Arial"), bool iseditable = true,
                  const QString& dblclickfunction = {}, bool isCheckBox = false, bool isRTF = false,
                  int customWidth = 0, bool isColorBox = false, int specifiedheight = 0, int iFontSize = -1);

// Appends one list-query column under the next key; an empty caption stores the column.
void addColumnCaption(masters::RsCollection& coll, const QString& column, const QString& caption = {});

// Appends (without key) a plain column descriptor: caption, csource, lenc = the
// column's defined size in rs, datatype = its ADO type. Throws when rs has no such column.
void addTextFieldProps(masters::TxCollection& coll, const db::Recordset& rs, const QString& caption,
                       const QString& column);

} // namespace common

#pragma once
// The simple issue window: a numbered issue of items to an account with
// item, batch and quantity lines; browse, add, edit, delete.
#include "documents/storedocs/simpleissue.h"
#include "platform/ui/VqForm.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;

namespace ui { class FlexGrid; }
namespace controls { class zuTextBox; }

namespace storedocs {

class DocFrame;

class frmissue : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString tc MEMBER tc)
    Q_PROPERTY(QString ri MEMBER ri)
public:
    explicit frmissue(QWidget* parent = nullptr);

    QString tc = QStringLiteral("HI");
    QString ri = QStringLiteral("I");

    void Form_Load();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdOK_Click();
    void cmdList_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void MoveData(bool before);
    void LoadData();
    // The quantity check of a line; false keeps the entry in the editor.
    bool checkQuantity(int row, double qty);
    // F6: marks or unmarks the current row.
    void markRow();
    ui::FlexGrid* grid() const { return fg1; }
    bool isEntryMode() const { return m_entry; }

protected:
    void showEvent(QShowEvent* e) override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    void gridload();
    void blank();
    void setEntry(bool on);
    void showFirst();
    void editorBack();
    void save();

    bool m_loaded = false;
    bool m_entry = false;
    bool m_newEntry = false;
    QString m_prev;
    QString m_warnMode;
    bool m_reorder = false;

    QLineEdit* TxtSno;
    QLineEdit* txtissue;
    QLabel* LBLNAME;
    QDateEdit* zud1;
    QLineEdit* txtorder;
    ui::FlexGrid* fg1;
    QLineEdit* txtgrid;
    controls::zuTextBox* zuTgrid;
    DocFrame* m_frame = nullptr;
    QWidget* browse;
    QWidget* entry;
};

} // namespace storedocs

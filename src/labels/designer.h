#pragma once
// The label designer: one layout at a time, its sheet (label size, labels
// across and down, margins, data query, draft settings) and the elements
// drawn on one label, shown at 1440 twips to the inch. The window edits its
// own working copy; Save writes it to the stored layout in one transaction.
#include "labels/designerdialogs.h"
#include "platform/ui/VqForm.h"

#include <QHash>
#include <QLabel>
#include <QPointer>

class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QGroupBox;

namespace labels {

// One element on the canvas: a press selects or unselects it, a drag
// moves it; with the focus, Space selects, Enter opens its dialog and the
// arrow keys move it by a twentieth of an inch.
class ElementLabel : public QLabel {
    Q_OBJECT
public:
    ElementLabel(ElementKind kind, const QString& code, QWidget* parent);
    ElementKind kind;
    QString code;
    void setSelected(bool on);

signals:
    void pressed(ElementLabel* self);
    void opened(ElementLabel* self);
    void moved(ElementLabel* self, QPoint to);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QPoint m_offset;
    bool m_dragging = false;
};

class newlab : public ui::VqForm {
    Q_OBJECT
public:
    explicit newlab(QWidget* parent = nullptr);

    QString mastcode;     // code of the current sheet
    QString lcode;
    QString smcode;       // the current element
    QString labtabname;   // the data table whose fields the field grid lists
    double sheetWidth = 5000;    // twips
    double sheetHeight = 5000;
    QPoint insertion;            // twips

    QPushButton *newcomm, *opencomm, *datacomm, *settcomm, *textcomm, *fieldcomm;
    QPushButton *algleftcomm, *altopcomm, *msizecomm, *delcomm, *savecomm, *exitcomm, *wizcomm;
    QWidget* Frame2;             // the canvas
    QScrollArea* canvasArea;
    QTableWidget* fg1 = nullptr; // fields of the data table
    QGroupBox* framedraft;
    QPlainTextEdit* txtMulti;

    WorkingCopy& working() { return m_work; }
    QList<ElementLabel*> elements() const;
    ElementLabel* elementByCode(const QString& code) const;

    // Lists the fields of the data table and places the chosen ones.
    void showlabelsingrid(const QStringList& chosen = {});
    void loadmlabel();

protected:
    bool formKeyDown(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void newcomm_Click();
    void opencomm_Click();
    void datacomm_Click();
    void settcomm_Click();
    void textcomm_Click();
    void fieldcomm_Click();
    void align(int what);
    void delcomm_Click();
    void savecomm_Click();
    void exitcomm_Click();
    void wizcomm_Click();
    void placeField(int row, bool barcode);
    void placeAtInsertion(ElementKind kind, int widthTwips, const QString& caption);
    ElementLabel* addElement(ElementKind kind, const LabelElement& e, const QString& caption);
    void elementPressed(ElementLabel* el);
    void elementOpened(ElementLabel* el);
    void elementMoved(ElementLabel* el, QPoint to);
    void clearCanvas();
    QString timeCode() const;
    QString nextListCode();
    LabelElement* row(const QString& code) { return m_work.element(mastcode, code); }

    WorkingCopy m_work;
    QHash<QString, bool> m_selected;   // by element code in capitals
    int m_listCode = 0;
    int m_placeY = 100;
};

} // namespace labels

#pragma once
// The print format chooser: up to three buttons, one per format of a
// "~"-separated list (title~count~code~caption~code~caption~code~caption).
#include "prints/text/storedocprint.h"

#include <QDialog>
#include <optional>

class QPushButton;

namespace textprint {

class frmprnbill : public QDialog {
public:
    explicit frmprnbill(QWidget* parent = nullptr);

    QString billformat;     // the chosen code; empty until a button is pressed
    QString formatstring;   // set by the caller before the window shows

    // Sets the buttons from formatstring (the window does it when it shows).
    void loadFormats();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QPushButton* m_buttons[3];
    bool m_loaded = false;
};

// Shows the chooser for a format list with the caller's caption, through
// the dialog service; the chosen code, "" when the window was closed
// without a choice or the list counts no format.
QString chooseFormat(const QString& formatList, const QString& caption);

// The print layouts of a document type as a format list: the main layout
// ("O" for orders, "01" for goods receipts and purchase bills) and the
// second layout "02", each when its layout row exists, captioned by the
// layout's document caption. Cash sales and purchase returns have one
// layout of their own and list nothing.
QString layoutFormats(DocKind kind, const QString& tc);

// Which layout a Print or Preview of the document uses: true for the main
// layout, false for the second. The chooser is shown only when the type has
// both; nullopt when the user closed it without a choice.
std::optional<bool> chooseMainLayout(DocKind kind, const QString& tc);

// The chooser as a callback by name for the forms below the prints:
// "frmprnbill.choose" (format list, caption) gives the chosen code.
void registerFormatChooser();

}  // namespace textprint
